// The names navcomplex gives the host: its three gauges (the Linkage lists
// them in this order) and the named variables its instruments register or
// share. The instruments and the Linkage take their names and units from here,
// and so does zenta-check's panel check, so a panel is checked against the
// names and units the module really uses.
#pragma once

#include <cstddef>

#include "gaugekit/VariableUnits.h"

namespace navcomplex {

constexpr const char kKs8GaugeName[] = "KS-8";
constexpr const char kDissGaugeName[] = "DISS-013";
constexpr const char kAnuGaugeName[] = "ANU";
constexpr const char* kGaugeNames[] = {kKs8GaugeName, kDissGaugeName, kAnuGaugeName};

// Named variables, by instrument (some are shared by two), each with the
// unit the instrument that writes it keeps it in. The instruments read and
// write them in these units or, where they say so, in another unit of the
// same kind.
inline constexpr gaugekit::VariableUnit kKs8Power{"KS8 Power Source Line", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8ModeSelector{"KS8 Mode Selector", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8CourseSelector{"KS8 Course Selector", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8HemisphereSwitch{"KS8 Hemisphere Switch", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8GyroUnitSwitch{"KS8 GyroUnit Switch", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8LatitudeSelector{"KS8 Latitude Selector", &gaugekit::kDegree};
inline constexpr gaugekit::VariableUnit kKs8CoordButton{"KS8 Coord Button", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kKs8PrimaryCourse{"KS8 Primary Course Signal", &gaugekit::kDegree};
inline constexpr gaugekit::VariableUnit kKs8SecondaryCourse{"KS8 Secondary Course Signal", &gaugekit::kDegree};
inline constexpr gaugekit::VariableUnit kDissPower{"DISS Power Source Line", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kDissSignalGood{"DISS Signal Good", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kDissGroundSpeed{"DISS Wspeed", &gaugekit::kFeetPerSecond};
inline constexpr gaugekit::VariableUnit kDissDriftAngle{"DISS Drift Angle", &gaugekit::kRadian};
inline constexpr gaugekit::VariableUnit kNasModeSwitch{"NAS1 Mode Switch", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kNasCountersSwitch{"NAS1 Counters Switch", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kNasMapAngle{"NAS1 Map Angle", &gaugekit::kDegree};
inline constexpr gaugekit::VariableUnit kNasSauMode{"NAS1 SAU mode", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kNasLbuController{"NAS1 LBU Controller", &gaugekit::kKilometer};
inline constexpr gaugekit::VariableUnit kNasVprevReset{"NAS1 ANU Vprev reset", &gaugekit::kNumber};
inline constexpr gaugekit::VariableUnit kNasWindAngle{"NAS1 WC NavWind Angle", &gaugekit::kRadian};
inline constexpr gaugekit::VariableUnit kNasWindSpeed{"NAS1 WC NavWind Speed", &gaugekit::kMetersPerSecond};
inline constexpr gaugekit::VariableUnit kNasS{"NAS1 S coordinate", &gaugekit::kMeters};
inline constexpr gaugekit::VariableUnit kNasV{"NAS1 V coordinate", &gaugekit::kMeters};
inline constexpr gaugekit::VariableUnit kAnuCourseSignal{"ANU Course Signal", &gaugekit::kDegree};

inline constexpr const gaugekit::VariableUnit* kNamedVariables[] = {
    &kKs8Power,        &kKs8ModeSelector,  &kKs8CourseSelector,  &kKs8HemisphereSwitch, &kKs8GyroUnitSwitch,
    &kKs8LatitudeSelector, &kKs8CoordButton, &kKs8PrimaryCourse, &kKs8SecondaryCourse,  &kDissPower,
    &kDissSignalGood,  &kDissGroundSpeed,  &kDissDriftAngle,     &kNasModeSwitch,       &kNasCountersSwitch,
    &kNasMapAngle,     &kNasSauMode,       &kNasLbuController,   &kNasVprevReset,       &kNasWindAngle,
    &kNasWindSpeed,    &kNasS,             &kNasV,               &kAnuCourseSignal,
};
inline constexpr auto kNamedVariableNames = gaugekit::NamesOf(kNamedVariables);

}  // namespace navcomplex
