// The base of the traffic screens: owns the traffic source, keeps the
// settings the drawable hands it on every draw, projects each vehicle onto
// the display around the user, draws the first `display limit` drawable
// vehicles in two passes (pads beneath, symbols over them, earlier vehicles
// on top) and picks the vehicle nearest the mouse as the tool-tip vehicle.
//
// Design units: the display is `design width` x `design height` units with
// the user at the centre, y downwards; a vehicle at the display range lies
// half the smaller design dimension from the centre. Nothing is clipped to
// the range; the device context cuts off what falls outside it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Canvas.h"
#include "trafficscope/TrafficData.h"
#include "trafficscope/VehicleRecord.h"

namespace trafficscope {

// Detail mask bits per category.
enum DetailBit : uint32_t {
  kDetailDot = 1,
  kDetailOutline = 2,  // radar: ring and track line
  kDetailFilled = 4,
  kDetailFirstLabel = 8,  // relative altitude (TCAS: and trend arrow)
  kDetailSecondLabel = 16,  // identifier
};

constexpr int kFontFamilyChars = 255;
constexpr int kLabelChars = 100;

// 0xRRGGBB scaled by brightness (clamped to 0..255), as opaque ARGB:
// each channel c becomes trunc(c * b / 255).
uint32_t ScaleColour(uint32_t rgb, int32_t brightness);

// Where a vehicle is drawn and with what labels.
struct VehiclePlacement {
  float x;
  float y;
  wchar_t firstLabel[kLabelChars + 1];   // "%+03d" hundreds of feet relative
  wchar_t secondLabel[kLabelChars + 1];  // the identifier
};

class GdiPlusRadar {
 public:
  GdiPlusRadar();
  GdiPlusRadar(const GdiPlusRadar&) = delete;
  GdiPlusRadar& operator=(const GdiPlusRadar&) = delete;

  // Draws one vehicle at (x, y), design units from the centre.
  virtual void DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* vehicle, double headingDeg,
                           uint32_t argb, const wchar_t* firstLabel, const wchar_t* secondLabel) = 0;
  // Draws the dark pads beneath one vehicle's symbol and labels.
  virtual void DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* vehicle,
                               const wchar_t* firstLabel, const wchar_t* secondLabel) = 0;
  virtual ~GdiPlusRadar();

  // Fractions of the gauge's width and height.
  void SetMousePosition(double relX, double relY);
  // Colours 0xRRGGBB (top byte ignored) of Other, Listed, MaxAlert, MinAlert.
  void SetColours(int32_t brightness, uint32_t other, uint32_t listed, uint32_t max, uint32_t min);
  // Detail masks by category, pad flag, font family (null keeps the current
  // one; cut at 255 characters), display limit.
  void SetDetail(uint32_t other, uint32_t listed, uint32_t max, uint32_t min, int32_t pads, const char* font,
                 int32_t displayLimit);
  // Pixel size, pixels per design unit, centre in design units, display
  // range in nm, fixed resolution (design size = pixel size), symbol size.
  void SetGeometry(int32_t widthPx, int32_t heightPx, double scaleX, double scaleY, double centreX, double centreY,
                   double rangeNm, int32_t fixedResolution, double symbolSize);
  // Both forwarded to the traffic source; without one nothing happens (0).
  void SetTrafficWindows(const TrafficWindows& windows);
  int32_t UpdateTraffic(int32_t limit, double radiusNm, const AlertThresholds& thresholds);

  // Draws the display on `deviceContext`; false without one or when no
  // drawing surface can be made on it (the tool-tip state is then untouched).
  bool Render(void* deviceContext, double headingDeg, int32_t antiAlias);

  const VehicleRecord& TooltipRecord() const { return m_tooltip; }
  // Null without a traffic source.
  const VehicleRecord* SelectedRecord() const { return m_traffic ? &m_traffic->SelectedRecord() : nullptr; }
  TrafficData* Traffic() { return m_traffic.get(); }

  // Projection of one vehicle for heading `headingDeg`, with its labels.
  VehiclePlacement Place(const VehicleRecord& vehicle, double headingDeg) const;

  uint32_t Colour(int category) const { return m_colours[category]; }
  double RangeScale() const { return m_rangeScale; }
  int32_t DrawnCount() const { return m_drawnCount; }
  int32_t HighestDrawnIndex() const { return m_highestDrawn; }

 protected:
  platform::CanvasFont Font() const { return platform::CanvasFont{m_fontFamily, 2.25f * m_symbolSize}; }
  bool CanDraw(const VehicleRecord* vehicle, const wchar_t* first, const wchar_t* second) const {
    return m_graphics && vehicle != nullptr && first != nullptr && second != nullptr;
  }

  std::unique_ptr<platform::Canvas> m_graphics;
  float m_symbolSize = 1.0f;

 private:
  void DrawTraffic(double headingDeg);
  // Category to list slot (0 Other .. 3 MinAlert), or -1 for one not drawn.
  static int Slot(int32_t category);
  void TestTooltip(float x, float y, const VehicleRecord& vehicle);

  wchar_t m_fontFamily[kFontFamilyChars + 1];
  uintptr_t m_startupToken = 0;
  double m_mouseRelX = 0.0;
  double m_mouseRelY = 0.0;
  double m_bestTooltip = -1.0;
  std::unique_ptr<TrafficData> m_traffic;
  VehicleRecord m_tooltip;
  uint32_t m_colours[4] = {0xFFF0F0F0, 0xFF00FF00, 0xFFFFFF00, 0xFFFF0000};
  uint32_t m_details[4] = {3, 3, 3, 3};
  int32_t m_pads = 0;
  double m_rangeScale = 0.3;
  float m_designWidth = 100.0f;
  float m_designHeight = 100.0f;
  float m_transformScaleX = 1.0f;
  float m_transformScaleY = 1.0f;
  float m_centreX = 0.0f;
  float m_centreY = 0.0f;
  int32_t m_displayLimit = 100;
  int32_t m_drawnCount = 0;
  int32_t m_highestDrawn = 0;
};

}  // namespace trafficscope
