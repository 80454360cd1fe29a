// The names navcomplex gives the host: its three gauges (the Linkage lists
// them in this order) and the named variables its instruments register or
// share. The instruments and the Linkage take their names from here, and so
// does zenta-check's panel check, so a panel is checked against the names
// the module really uses.
#pragma once

#include <cstddef>

namespace navcomplex {

constexpr const char kKs8GaugeName[] = "KS-8";
constexpr const char kDissGaugeName[] = "DISS-013";
constexpr const char kAnuGaugeName[] = "ANU";
constexpr const char* kGaugeNames[] = {kKs8GaugeName, kDissGaugeName, kAnuGaugeName};

// Named variables, by instrument (some are shared by two).
constexpr const char kKs8Power[] = "KS8 Power Source Line";
constexpr const char kKs8ModeSelector[] = "KS8 Mode Selector";
constexpr const char kKs8CourseSelector[] = "KS8 Course Selector";
constexpr const char kKs8HemisphereSwitch[] = "KS8 Hemisphere Switch";
constexpr const char kKs8GyroUnitSwitch[] = "KS8 GyroUnit Switch";
constexpr const char kKs8LatitudeSelector[] = "KS8 Latitude Selector";
constexpr const char kKs8CoordButton[] = "KS8 Coord Button";
constexpr const char kKs8PrimaryCourse[] = "KS8 Primary Course Signal";
constexpr const char kKs8SecondaryCourse[] = "KS8 Secondary Course Signal";
constexpr const char kDissPower[] = "DISS Power Source Line";
constexpr const char kDissSignalGood[] = "DISS Signal Good";
constexpr const char kDissGroundSpeed[] = "DISS Wspeed";
constexpr const char kDissDriftAngle[] = "DISS Drift Angle";
constexpr const char kNasModeSwitch[] = "NAS1 Mode Switch";
constexpr const char kNasCountersSwitch[] = "NAS1 Counters Switch";
constexpr const char kNasMapAngle[] = "NAS1 Map Angle";
constexpr const char kNasSauMode[] = "NAS1 SAU mode";
constexpr const char kNasLbuController[] = "NAS1 LBU Controller";
constexpr const char kNasVprevReset[] = "NAS1 ANU Vprev reset";
constexpr const char kNasWindAngle[] = "NAS1 WC NavWind Angle";
constexpr const char kNasWindSpeed[] = "NAS1 WC NavWind Speed";
constexpr const char kNasS[] = "NAS1 S coordinate";
constexpr const char kNasV[] = "NAS1 V coordinate";
constexpr const char kAnuCourseSignal[] = "ANU Course Signal";

constexpr const char* kNamedVariableNames[] = {
    kKs8Power,        kKs8ModeSelector,  kKs8CourseSelector,  kKs8HemisphereSwitch, kKs8GyroUnitSwitch,
    kKs8LatitudeSelector, kKs8CoordButton, kKs8PrimaryCourse, kKs8SecondaryCourse,  kDissPower,
    kDissSignalGood,  kDissGroundSpeed,  kDissDriftAngle,     kNasModeSwitch,       kNasCountersSwitch,
    kNasMapAngle,     kNasSauMode,       kNasLbuController,   kNasVprevReset,       kNasWindAngle,
    kNasWindSpeed,    kNasS,             kNasV,               kAnuCourseSignal,
};

}  // namespace navcomplex
