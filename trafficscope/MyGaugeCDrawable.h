// The custom-drawn traffic element. The host makes it through a gauge
// callback and calls Update every frame and Draw when the panel paints.
// Update asks the screen for a traffic refresh at most once per 18 TICK18
// ticks (about once a second) and marks the picture for redraw; Draw reads
// the panel's parameters, applies them to the screen and renders when the
// picture is marked or range or brightness changed. Reference counted; the
// gauge callback it was made by must outlive it.
#pragma once

#include <cstdint>
#include <memory>

#include "host/CCallbacks.h"
#include "host/GaugeFormats.h"
#include "trafficscope/DisplayDefaults.h"
#include "trafficscope/DrawableParameters.h"
#include "trafficscope/GdiPlusRadar.h"
#include "trafficscope/RefCounted.h"

namespace trafficscope {

class MyGaugeCCallback;

constexpr int32_t kTicksPerRefresh = 18;

// The Release that brings the count to 0 deletes the screen (its traffic
// source and graphics) with the drawable.
class MyGaugeCDrawable : public RefCounted<MyGaugeCDrawable, host::IGaugeCDrawable> {
 public:
  uint32_t HOST_THISCALL GetFlags() override { return 1; }
  void HOST_THISCALL Update() override;
  void HOST_THISCALL Show(bool) override {}
  // True when the screen was rendered. `size` is in pixels.
  bool HOST_THISCALL Draw(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size,
                          void* deviceContext, void* image) override;
  bool HOST_THISCALL SetupDraw(host::PIXPOINT, void*, void*) override { return false; }
  bool HOST_THISCALL GetDraw(host::IGaugeCDrawableDrawParameters*) override { return false; }

  // The kind's defaults (its DisplayDefaults table); a null output is skipped.
  // Windows: ids 20..25 (Other min height, above, below; Listed range, above, below).
  virtual void HOST_THISCALL WindowDefaults(double* otherMinRAlt, double* otherAbove, double* otherBelow,
                                            double* listedRange, double* listedAbove, double* listedBelow) = 0;
  // Colours, 0xRRGGBB: Other, Listed, MaxAlert, MinAlert.
  virtual void HOST_THISCALL ColourDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min);
  // Detail masks: Other, Listed, MaxAlert, MinAlert.
  virtual void HOST_THISCALL DetailDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min);

  virtual ~MyGaugeCDrawable();

  GdiPlusRadar* Screen() { return m_screen.get(); }
  double MaxVehAct() const { return m_maxVehAct; }
  double MaxRangeNm() const { return m_maxRangeNm; }
  bool RedrawPending() const { return m_redraw != 0; }

 protected:
  // `defaults`: the kind's table, which outlives every drawable.
  MyGaugeCDrawable(MyGaugeCCallback* gauge, const DisplayDefaults& defaults);
  // The table's windows into the outputs given.
  void PutWindows(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                  double* listedAbove, double* listedBelow) const;

  // The bodies of Update and Draw, which run them guarded: nothing thrown
  // reaches the host.
  void Refresh();
  bool Paint(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size, void* deviceContext);

  const DisplayDefaults& m_defaults;
  double m_maxVehAct;
  double m_maxRangeNm;
  std::unique_ptr<GdiPlusRadar> m_screen;
  MyGaugeCCallback* m_gauge;
  int32_t m_lastBrightness = 255;
  double m_lastRangeNm = 0.0;
  int32_t m_redraw = 0;
  bool m_capLogged = false;  // "MaxVehAct" above the cap said once
  host::MODULE_VAR m_tick18{};
  // The tick of the last refresh (of construction before the first). Kept
  // apart from the record, whose previous value lookup_var may overwrite
  // every frame.
  double m_refreshTick = 0.0;
};

class RadarCDrawable final : public MyGaugeCDrawable {
 public:
  explicit RadarCDrawable(MyGaugeCCallback* gauge);
  void HOST_THISCALL WindowDefaults(double*, double*, double*, double*, double*, double*) override;
};

class TCASCDrawable final : public MyGaugeCDrawable {
 public:
  explicit TCASCDrawable(MyGaugeCCallback* gauge);
  void HOST_THISCALL WindowDefaults(double*, double*, double*, double*, double*, double*) override;
};

}  // namespace trafficscope
