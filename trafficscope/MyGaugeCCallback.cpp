/*
 * Keeps one traffic element's property values between the host, which reads and writes them by
 * numeric id, and the drawables, which read the settings and hand vehicle data back. Settings
 * written by the host are picked up by a drawable's next Refresh or Paint. Results flow the other
 * way: after rendering, Paint calls HandOver, and the getters then answer from the copied records.
 * Tool-tip and selected values are therefore as old as the last hand-over, however often the host
 * asks.
 */
#include "trafficscope/MyGaugeCCallback.h"

#include <cmath>
#include <cstring>
#include <new>

#include "gaugekit/NamedVar.h"
#include "host/HostEntry.h"
#include "trafficscope/DrawableParameters.h"
#include "trafficscope/MyGaugeCDrawable.h"
#include "trafficscope/MyPanelCCallback.h"
#include "trafficscope/TrafficProperties.h"

namespace trafficscope {

MyGaugeCCallback::MyGaugeCCallback() {
  // Zeroed records have empty identifiers, so before the first HandOver the string getters answer
  // empty strings and the vehicle numbers read 0.
  std::memset(m_tooltipText, 0, sizeof(m_tooltipText));
  std::memset(&m_tooltip, 0, sizeof(m_tooltip));
  std::memset(&m_selected, 0, sizeof(m_selected));
}

void* MyGaugeCCallback::QueryInterface(const char* name) {
  // The cast fixes which address goes into the void*: the receiver must cast it back to this same
  // interface type.
  return AnswerTrafficMap(static_cast<host::IGaugeCCallback*>(this), name);
}

bool MyGaugeCCallback::GetPropertyValueString(int32_t id, const char** value) {
  if (value == nullptr) return false;
  // HandOver overwrites these buffers in place, so a caller that keeps a pointer sees its text
  // change.
  switch (id) {
    case kPropToolTip: *value = m_tooltipText; return true;
    case kPropToolTipId: *value = m_tooltip.atcId; return true;
    case kPropSelectedId: *value = m_selected.atcId; return true;
    default: return false;
  }
}

bool MyGaugeCCallback::GetPropertyValueDouble(int32_t id, double* value) {
  if (value == nullptr) return false;
  // An unknown id leaves *value as the caller had it; integer members such as the brightness widen
  // to double.
  switch (id) {
    case kPropRange: *value = m_rangeNm; return true;
    case kPropBrightness: *value = m_brightness; return true;
    case kPropMouseRelPosX: *value = m_mouseRelX; return true;
    case kPropMouseRelPosY: *value = m_mouseRelY; return true;
    case kPropSelected: *value = m_selected.category; return true;
    case kPropTimeMaxListedVeh: *value = m_thresholds.timeMaxSec; return true;
    case kPropTimeMinListedVeh: *value = m_thresholds.timeMinSec; return true;
    case kPropDistMaxListedVeh: *value = m_thresholds.distMaxNm; return true;
    case kPropDistMinListedVeh: *value = m_thresholds.distMinNm; return true;
    case kPropAltMaxListedVeh: *value = m_thresholds.altMaxFt; return true;
    case kPropAltMinListedVeh: *value = m_thresholds.altMinFt; return true;
    case kPropToolTipAlt: *value = m_tooltip.altitudeFt; return true;
    case kPropToolTipDist: *value = m_tooltip.distanceNm; return true;
    case kPropToolTipBrg: *value = m_tooltip.bearingDeg; return true;
    case kPropToolTipAltDiff: *value = m_tooltip.altitudeDiffFt; return true;
    case kPropToolTipTrackAngle: *value = m_tooltip.trackDeg; return true;
    case kPropToolTipGroundSpeed: *value = m_tooltip.groundSpeedKt; return true;
    case kPropSelectedAlt: *value = m_selected.altitudeFt; return true;
    case kPropSelectedDist: *value = m_selected.distanceNm; return true;
    case kPropSelectedBrg: *value = m_selected.bearingDeg; return true;
    case kPropSelectedAltDiff: *value = m_selected.altitudeDiffFt; return true;
    case kPropSelectedTrackAngle: *value = m_selected.trackDeg; return true;
    case kPropSelectedGroundSpeed: *value = m_selected.groundSpeedKt; return true;
    case kPropToolTipRadAlt: *value = m_tooltip.heightAboveGroundFt; return true;
    case kPropSelectedRadAlt: *value = m_selected.heightAboveGroundFt; return true;
    default: return false;
  }
}

bool MyGaugeCCallback::SetPropertyValueDouble(int32_t id, double value) {
  // Tool-tip and selected ids, readable above, fall to the default here because HandOver supplies
  // their values.
  switch (id) {
    case kPropRange: m_rangeNm = value; return true;
    case kPropBrightness: m_brightness = gaugekit::TruncateToInt32(value); return true;
    case kPropMouseRelPosX: m_mouseRelX = value; return true;
    case kPropMouseRelPosY: m_mouseRelY = value; return true;
    case kPropTimeMaxListedVeh: m_thresholds.timeMaxSec = value; return true;
    case kPropTimeMinListedVeh: m_thresholds.timeMinSec = value; return true;
    case kPropDistMaxListedVeh: m_thresholds.distMaxNm = value; return true;
    case kPropDistMinListedVeh: m_thresholds.distMinNm = value; return true;
    case kPropAltMaxListedVeh: m_thresholds.altMaxFt = value; return true;
    case kPropAltMinListedVeh: m_thresholds.altMinFt = value; return true;
    default: return false;
  }
}

host::IGaugeCDrawable* MyGaugeCCallback::CreateGaugeCDrawable(int32_t id,
                                                             const host::IGaugeCDrawableCreateParameters* parameters) {
  return host::HostEntryOr<host::IGaugeCDrawable*>(nullptr, [&]() -> host::IGaugeCDrawable* {
    // Done before the id is looked at, so the parameters are declared even when no drawable
    // results.
    if (parameters != nullptr) DeclareDrawableParameters(*parameters);
    switch (id) {
      // The drawable starts with a reference count of 1 for the caller. A failed allocation gives
      // null, the same answer as an unknown id.
      case kPropRadar: return new (std::nothrow) RadarCDrawable(this);
      case kPropTcas: return new (std::nothrow) TCASCDrawable(this);
      default: return nullptr;
    }
  });
}

void MyGaugeCCallback::HandOver(const VehicleRecord& tooltip, const VehicleRecord* selected) {
  m_tooltip = tooltip;
  // Must follow the copy, since the text is built from the stored record; a record with an empty
  // identifier leaves the text empty.
  FormatTooltip(m_tooltip, m_tooltipText);
  // With no selected vehicle the previous selection stays readable.
  if (selected != nullptr) m_selected = *selected;
}

}  // namespace trafficscope
