// The gauge callback of one traffic element: it keeps the element's
// properties (range, brightness, mouse position, alert thresholds, the
// tool-tip and selected vehicles) and makes its drawables. Reference
// counted; the drawables it makes hold a plain pointer to it, so the host
// must release them before it.
#pragma once

#include <cstdint>

#include "host/CCallbacks.h"
#include "trafficscope/RefCounted.h"
#include "trafficscope/TooltipText.h"
#include "trafficscope/TrafficMath.h"
#include "trafficscope/VehicleRecord.h"

namespace trafficscope {

class MyGaugeCCallback final : public RefCounted<MyGaugeCCallback, host::IGaugeCCallback> {
 public:
  MyGaugeCCallback();

  void* HOST_THISCALL QueryInterface(const char* name) override;
  void HOST_THISCALL Update() override {}
  // ToolTip, ToolTipId, SelectedId: pointers into this object, valid while it lives.
  bool HOST_THISCALL GetPropertyValueString(int32_t id, const char** value) override;
  bool HOST_THISCALL GetPropertyValueDouble(int32_t id, double* value) override;
  bool HOST_THISCALL SetPropertyValueString(int32_t, const char*) override { return false; }
  // Range, brightness (truncated toward zero), mouse position and the six
  // thresholds are writable; every other id answers false.
  bool HOST_THISCALL SetPropertyValueDouble(int32_t id, double value) override;
  // Declares the drawable parameters to `parameters` (when given), then makes
  // a radar (id 0) or TCAS (id 1) drawable bound to this callback; else null.
  host::IGaugeCDrawable* HOST_THISCALL CreateGaugeCDrawable(
      int32_t id, const host::IGaugeCDrawableCreateParameters* parameters) override;

  // The draw's hand-over: copies both vehicles and rewrites the tool-tip text.
  void HandOver(const VehicleRecord& tooltip, const VehicleRecord* selected);

  double RangeNm() const { return m_rangeNm; }
  int32_t Brightness() const { return m_brightness; }
  double MouseRelX() const { return m_mouseRelX; }
  double MouseRelY() const { return m_mouseRelY; }
  const AlertThresholds& Thresholds() const { return m_thresholds; }
 private:
  friend class RefCounted<MyGaugeCCallback, host::IGaugeCCallback>;
  ~MyGaugeCCallback() = default;

  char m_tooltipText[kTooltipChars + 1];
  VehicleRecord m_tooltip;
  VehicleRecord m_selected;
  double m_rangeNm = 15.0;
  int32_t m_brightness = 255;
  double m_mouseRelX = 0.0;
  double m_mouseRelY = 0.0;
  AlertThresholds m_thresholds;
};

}  // namespace trafficscope
