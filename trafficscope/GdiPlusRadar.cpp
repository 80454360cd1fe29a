/*
 * Turns the stored settings and the traffic list into one drawn frame. The setters only fill
 * members, which persist between draws, so they must run before the Render that should use them.
 * Render prepares a canvas in design units and calls DrawTraffic, which projects records with
 * Place, leaves the shapes to the derived class's virtual methods and offers each drawn vehicle to
 * TestTooltip.
 */
#include "trafficscope/GdiPlusRadar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "platform/TextCodePage.h"
#include "trafficscope/TooltipText.h"
#include "trafficscope/TrafficMath.h"

namespace trafficscope {

// Alpha is forced to opaque whatever the top byte of rgb holds. At brightness 128 a channel of
// 0xF0 gives 240 * 128 / 255 = 120, so 0xF0F0F0 becomes 0xFF787878.
uint32_t ScaleColour(uint32_t rgb, int32_t brightness) {
  const uint32_t b = static_cast<uint32_t>(std::clamp<int32_t>(brightness, 0, 255));
  const uint32_t r = ((rgb >> 16) & 0xFF) * b / 255;
  const uint32_t g = ((rgb >> 8) & 0xFF) * b / 255;
  const uint32_t bl = (rgb & 0xFF) * b / 255;
  return 0xFF000000u | (r << 16) | (g << 8) | bl;
}

GdiPlusRadar::GdiPlusRadar() {
  std::memset(&m_tooltip, 0, sizeof(m_tooltip));
  std::wcscpy(m_fontFamily, L"Arial");
  m_traffic.reset(new (std::nothrow) TrafficData());
  m_startupToken = platform::StartGraphics();
}

GdiPlusRadar::~GdiPlusRadar() {
  m_traffic.reset();
  // The canvas has to go before StopGraphics; left to the member destructors, which run after this
  // body, it would outlive the graphics library.
  m_graphics.reset();
  if (m_startupToken != 0) platform::StopGraphics(m_startupToken);
}

void GdiPlusRadar::SetMousePosition(double relX, double relY) {
  m_mouseRelX = relX;
  m_mouseRelY = relY;
}

void GdiPlusRadar::SetColours(int32_t brightness, uint32_t other, uint32_t listed, uint32_t max, uint32_t min) {
  m_colours[0] = ScaleColour(other, brightness);
  m_colours[1] = ScaleColour(listed, brightness);
  m_colours[2] = ScaleColour(max, brightness);
  m_colours[3] = ScaleColour(min, brightness);
}

void GdiPlusRadar::SetDetail(uint32_t other, uint32_t listed, uint32_t max, uint32_t min, int32_t pads,
                             const char* font, int32_t displayLimit) {
  // A zero mask hides its category, whose vehicles then use up none of the display limit.
  m_details[0] = other;
  m_details[1] = listed;
  m_details[2] = max;
  m_details[3] = min;
  m_pads = pads;
  m_displayLimit = displayLimit;
  if (font == nullptr) return;
  // The panel's text is in the ANSI code page (a Russian panel's in 1251):
  // converted, not widened byte for byte; a longer name is cut at the
  // family buffer. A name that cannot be converted keeps the family it had.
  wchar_t family[kFontFamilyChars + 1];
  if (platform::AnsiToWide(font, kFontFamilyChars, family, kFontFamilyChars + 1)) {
    std::wcscpy(m_fontFamily, family);
  }
}

void GdiPlusRadar::SetGeometry(int32_t widthPx, int32_t heightPx, double scaleX, double scaleY, double centreX,
                               double centreY, double rangeNm, int32_t fixedResolution, double symbolSize) {
  if (fixedResolution != 0) {
    m_centreX = static_cast<float>(scaleX * centreX);
    m_centreY = static_cast<float>(scaleY * centreY);
    m_transformScaleX = 1.0f;
    m_transformScaleY = 1.0f;
    m_designWidth = static_cast<float>(widthPx);
    m_designHeight = static_cast<float>(heightPx);
  } else {
    m_transformScaleX = static_cast<float>(scaleX);
    m_transformScaleY = static_cast<float>(scaleY);
    m_designWidth = static_cast<float>(widthPx / scaleX);
    m_designHeight = static_cast<float>(heightPx / scaleY);
    m_centreX = static_cast<float>(centreX);
    m_centreY = static_cast<float>(centreY);
  }
  // Nautical miles per design unit. With 400 x 400 pixels, scale 2 and range 20, the design size
  // is 200 and the result 40 / 200 = 0.2, so 20 nm lies 100 units out; in fixed resolution the
  // size stays 400 and the result is 0.1.
  m_rangeScale = 2.0f * static_cast<float>(rangeNm) / std::min(m_designWidth, m_designHeight);
  m_symbolSize = static_cast<float>(symbolSize);
}

void GdiPlusRadar::SetTrafficWindows(const TrafficWindows& windows) {
  if (m_traffic) m_traffic->SetTrafficWindows(windows);
}

int32_t GdiPlusRadar::UpdateTraffic(int32_t limit, double radiusNm, const AlertThresholds& thresholds) {
  if (!m_traffic) return 0;
  return m_traffic->UpdateTraffic(limit, radiusNm, thresholds);
}

bool GdiPlusRadar::Render(void* deviceContext, double headingDeg, int32_t antiAlias) {
  if (deviceContext == nullptr) return false;
  // Reset separately so that the old canvas is gone before the new one is made; a single reset
  // would create the new one first.
  m_graphics.reset();
  m_graphics.reset(platform::Canvas::Create(deviceContext));
  if (!m_graphics) return false;
  m_graphics->ScaleWorld(m_transformScaleX, m_transformScaleY);
  if (antiAlias != 0) m_graphics->SetAntiAlias();
  // Filled before the origin moves to the user, because the rectangle starts at the display's
  // corner.
  m_graphics->FillRectangle(0xFF000000u, platform::CanvasRect{0.0f, 0.0f, m_designWidth, m_designHeight});
  m_graphics->TranslateWorld(m_centreX, m_centreY);
  m_bestTooltip = -1.0;
  std::memset(&m_tooltip, 0, sizeof(m_tooltip));
  DrawTraffic(headingDeg);
  return true;
}

int GdiPlusRadar::Slot(int32_t category) {
  return (category >= kOther && category <= kMinAlert) ? category - kOther : -1;
}

VehiclePlacement GdiPlusRadar::Place(const VehicleRecord& v, double headingDeg) const {
  VehiclePlacement p;
  const float r = static_cast<float>((v.bearingDeg - headingDeg) / kDegPerRad);
  const float d = static_cast<float>(v.distanceNm);
  const float scale = static_cast<float>(m_rangeScale);
  // Up is the heading and y grows downwards, hence the minus on the cosine. At 0.2 nm per unit, a
  // vehicle 10 nm away bearing 90 lands at about (50, 0) for heading 0 and (0, -50) for heading
  // 90.
  p.x = std::sin(r) * d / scale;
  p.y = -std::cos(r) * d / scale;
  std::swprintf(p.firstLabel, kLabelChars + 1, L"%+03d", HundredsOfFeet(v.altitudeDiffFt));
  // The host's identifier is ANSI text ("ПРОБА-12" in code page 1251).
  static_assert(kAtcIdChars <= kLabelChars, "one byte makes at most one UTF-16 unit");
  platform::AnsiToWide(v.atcId, kAtcIdChars, p.secondLabel, kLabelChars + 1);
  return p;
}

void GdiPlusRadar::DrawTraffic(double headingDeg) {
  if (!m_traffic || m_traffic->Vehicles() == nullptr) return;
  const VehicleRecord* list = m_traffic->Vehicles();
  const int32_t n = m_traffic->VehicleCount();
  m_drawnCount = 0;
  m_highestDrawn = 0;
  // The first record is the user's own aircraft and is never drawn.
  for (int32_t i = 1; i < n; ++i) {
    const int slot = Slot(list[i].category);
    if (slot < 0 || m_details[slot] == 0 || m_drawnCount >= m_displayLimit) continue;
    ++m_drawnCount;
    m_highestDrawn = std::max(m_highestDrawn, i);
    if (m_pads != 0) {
      const VehiclePlacement p = Place(list[i], headingDeg);
      DrawVehiclePads(p.x, p.y, m_details[slot], &list[i], p.firstLabel, p.secondLabel);
    }
  }
  // Walks back from the last vehicle counted above, so lower indices are painted last. The limit
  // needs no second test: every drawable record up to m_highestDrawn was counted. With limit 2 and
  // records 2, 3 and 4 drawable, this draws 3, then 2.
  for (int32_t i = std::min(m_highestDrawn, n - 1); i >= 1; --i) {
    const int slot = Slot(list[i].category);
    if (slot < 0 || m_details[slot] == 0) continue;
    const VehiclePlacement p = Place(list[i], headingDeg);
    DrawVehicle(p.x, p.y, m_details[slot], &list[i], headingDeg, m_colours[slot], p.firstLabel, p.secondLabel);
    TestTooltip(p.x, p.y, list[i]);
  }
}

void GdiPlusRadar::TestTooltip(float x, float y, const VehicleRecord& vehicle) {
  // The mouse fraction is turned into units from the user: at width 200 and centre 100, 0.75 gives
  // 50. A vehicle qualifies within three symbol sizes, and on equal distances the one tested first
  // stays.
  const double dx = x - (m_designWidth * m_mouseRelX - m_centreX);
  const double dy = y - (m_designHeight * m_mouseRelY - m_centreY);
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d <= 3.0 * m_symbolSize && (m_bestTooltip < 0.0 || d < m_bestTooltip)) {
    m_bestTooltip = d;
    m_tooltip = vehicle;
  }
}

}  // namespace trafficscope
