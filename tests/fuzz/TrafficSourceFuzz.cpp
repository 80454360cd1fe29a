// libFuzzer target for the traffic source: trafficscope's TrafficData reading
// vehicles through a traffic-information interface whose every answer is
// the fuzzer's (FuzzTrafficHost.h). Over a few refreshes, a second apart, the
// list must hold no more vehicles than the limit asked, and every identifier
// kept (listed and selected) must be terminated within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/FuzzTrafficHost.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/TrafficData.h"

namespace {

void RequireTerminated(const trafficscope::VehicleRecord& r) {
  fuzzhost::Require(std::memchr(r.atcId, '\0', sizeof(r.atcId)) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::Bytes in(data, size);
  fuzzhost::Panels panels(ImportTable, in);
  trafficscope::TrafficData source;
  int32_t mostAsked = 0;  // a refresh that changes nothing keeps the list of an earlier one
  for (int refresh = 0; refresh < 4 && !in.Empty(); ++refresh) {
    // The limits a panel's "MaxVehAct" gives, up to a few times real traffic.
    const int32_t limit = static_cast<int32_t>(in.Byte() % 4 == 0 ? in.U32() % 4096 : in.Byte()) - 2;
    // Each field in its own statement: the fuzz input is read in field order.
    trafficscope::TrafficWindows windows;
    windows.otherMinRAltFt = in.Number();
    windows.otherAboveFt = in.Number();
    windows.otherBelowFt = in.Number();
    windows.listedRangeNm = in.Number();
    windows.listedAboveFt = in.Number();
    windows.listedBelowFt = in.Number();
    source.SetTrafficWindows(windows);
    const double radiusNm = in.Number();
    trafficscope::AlertThresholds thresholds;
    thresholds.timeMaxSec = in.Number();
    thresholds.timeMinSec = in.Number();
    thresholds.distMaxNm = in.Number();
    thresholds.distMinNm = in.Number();
    thresholds.altMaxFt = in.Number();
    thresholds.altMinFt = in.Number();
    source.UpdateTraffic(limit, radiusNm, thresholds);
    if (limit > mostAsked) mostAsked = limit;
    fuzzhost::Require(source.VehicleCount() >= 0 && source.VehicleCount() <= mostAsked);
    for (int32_t i = 0; i < source.VehicleCount(); ++i) RequireTerminated(source.Vehicles()[i]);
    RequireTerminated(source.SelectedRecord());
    panels.Advance(in.Byte() % 4 == 0 ? in.Number() : 1.0);
  }
  return 0;
}
