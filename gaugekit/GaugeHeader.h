// Builders of the two structures a module exports per gauge: its header
// (GAUGEHDR) and its one static-image element. Both are constexpr, so a
// module's gauges are constant-initialised data the host can read before any
// module code has run. Every field not set here is zero or null, as the host
// expects of a module.
#pragma once

#include <cstdint>

#include "gaugekit/GaugeRoutines.h"
#include "host/GaugeFormats.h"

namespace gaugekit {

// `elements` points at the variable that holds the gauge's first element;
// `version` is the header version the module declares (e.g. 900).
constexpr host::GAUGEHDR MakeGaugeHeader(uint32_t version, const char* name, void** elements,
                                         const GaugeRoutines& routines, host::GaugeCallback callback,
                                         uint32_t sizeXMm) {
  host::GAUGEHDR gauge{};
  gauge.gauge_header_version = version;
  gauge.gauge_name = name;
  gauge.elements_list = elements;
  gauge.query_routine = routines.query;
  gauge.install_routine = routines.install;
  gauge.initialize_routine = routines.initialize;
  gauge.update_routine = routines.update;
  gauge.generate_routine = routines.generate;
  gauge.draw_routine = routines.draw;
  gauge.kill_routine = routines.kill;
  gauge.size_x_mm = sizeXMm;
  gauge.gauge_callback = callback;
  return gauge;
}

// A static image of bitmap `resourceId` at the gauge's origin, with no
// children; the host fills the rest when it loads the gauge.
constexpr host::StaticImageElement MakeStaticImage(int32_t resourceId, uint32_t imageFlags, host::GAUGEHDR* gauge) {
  return {0, resourceId, {0, 0}, {0, 0}, {0, 0}, gauge, nullptr, nullptr, nullptr, imageFlags, 0, nullptr, {}};
}

}  // namespace gaugekit
