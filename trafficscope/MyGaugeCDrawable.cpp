/*
 * Links the host's frame and paint calls to a screen that draws traffic. Refresh paces the traffic
 * queries by TICK18 and hands the callback's alert thresholds to the screen; Paint gathers the
 * kind's defaults, the callback's properties and the panel's parameters, passes them on and
 * renders only when the picture is marked. The two share m_redraw, which either may set and Paint
 * clears, and the limits m_maxVehAct and m_maxRangeNm, which Paint reads from the panel and the
 * next Refresh uses. The derived constructors supply the screen, and the derived classes the
 * defaults.
 */
#include "trafficscope/MyGaugeCDrawable.h"

#include <cmath>
#include <new>

#include "host/HostEntry.h"
#include "host/Tokens.h"
#include "platform/Log.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/RadarScreen.h"
#include "trafficscope/TCASScreen.h"
#include "trafficscope/TrafficData.h"
#include "trafficscope/TrafficLink.h"

namespace trafficscope {
namespace {

void Put(double* out, double value) {
  if (out != nullptr) *out = value;
}
void Put(int32_t* out, int32_t value) {
  if (out != nullptr) *out = value;
}

// Paint divides by the result, so zero, negative, infinite and NaN scales all become 1.0.
double UsableScale(double scale) { return (std::isfinite(scale) && scale > 0.0) ? scale : 1.0; }

}  // namespace

// The refresh clock starts at the present tick, so the first refresh comes a full interval after
// construction. m_screen is still empty here; the derived constructor fills it.
MyGaugeCDrawable::MyGaugeCDrawable(MyGaugeCCallback* gauge) : m_gauge(gauge) {
  StartToken(m_tick18, host::TICK18);
  m_refreshTick = gaugekit::TokenValue(m_tick18);
}

MyGaugeCDrawable::~MyGaugeCDrawable() = default;

uint32_t MyGaugeCDrawable::AddRef() { return static_cast<uint32_t>(++m_references); }

uint32_t MyGaugeCDrawable::Release() {
  // Kept in a local because the member is gone once the object has deleted itself.
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

void MyGaugeCDrawable::Update() {
  host::HostEntry([this] { Refresh(); });
}

void MyGaugeCDrawable::Refresh() {
  TrafficLink().RefreshToken(m_tick18);
  if (!m_screen || m_gauge == nullptr) return;
  const double now = gaugekit::TokenValue(m_tick18);
  // A NaN tick would make the interval test below false and let a refresh through on every call.
  if (!std::isfinite(now)) return;
  // TICK18 gone back (a restarted host clock): count from where it is now.
  if (!(now >= m_refreshTick)) m_refreshTick = now;
  // With the last refresh at tick 100, ticks up to 117 return here and 118 goes on. After the
  // clock has gone back, m_refreshTick equals now, so a full interval passes first.
  if (m_refreshTick + kTicksPerRefresh > now) return;
  m_redraw = 1;
  m_screen->UpdateTraffic(TruncateToInt(m_maxVehAct), m_maxRangeNm, m_gauge->TimeMaxSec(), m_gauge->TimeMinSec(),
                          m_gauge->DistMaxNm(), m_gauge->DistMinNm(), m_gauge->AltMaxFt(), m_gauge->AltMinFt());
  m_refreshTick = now;
}

bool MyGaugeCDrawable::Draw(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size,
                            void* deviceContext, void*) {
  return host::HostEntryOr(false, [&] { return Paint(parameters, size, deviceContext); });
}

bool MyGaugeCDrawable::Paint(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size,
                             void* deviceContext) {
  DrawSettings s;
  double centreX = size.x / 2;
  double centreY = size.y / 2;
  // Order matters from here on: the kind's defaults come first, then the callback's range and
  // brightness, then the panel's parameters, so that a later source overrides an earlier one.
  WindowDefaults(&s.windows[0], &s.windows[1], &s.windows[2], &s.windows[3], &s.windows[4], &s.windows[5]);
  ColourDefaults(&s.colours[0], &s.colours[1], &s.colours[2], &s.colours[3]);
  DetailDefaults(&s.details[0], &s.details[1], &s.details[2], &s.details[3]);
  if (parameters == nullptr) return false;
  // A host that answers no usable scale gets pixels as design units, rather
  // than a display of infinities.
  const double scaleX = UsableScale(parameters->GetXScale());
  const double scaleY = UsableScale(parameters->GetYScale());
  // Pixels become design units: a panel 400 pixels wide at scale 2 has its centre at 200 pixels,
  // which is 100 units.
  s.centreX = centreX / scaleX;
  s.centreY = centreY / scaleY;
  if (m_gauge == nullptr) return false;
  s.rangeNm = m_gauge->RangeNm();
  s.brightness = m_gauge->Brightness();

  const host::IGaugeCDrawableDrawParameters& p = *parameters;
  p.GetParameterDouble(kParamRange, &s.rangeNm);
  p.GetParameterDouble(kParamHeading, &s.headingDeg);
  p.GetParameterInt(kParamBrightness, &s.brightness);
  // Relies on the four colour ids being consecutive and in the order of ColourDefaults: Other,
  // Listed, MaxAlert, MinAlert. The detail and window loops below lean on the same kind of
  // numbering.
  for (int i = 0; i < 4; ++i) p.GetParameterInt(kParamOthersColor + i, &s.colours[i]);
  p.GetParameterInt(kParamAntiAlias, &s.antiAlias);
  p.GetParameterDouble(kParamCenterX, &s.centreX);
  p.GetParameterDouble(kParamCenterY, &s.centreY);
  p.GetParameterDouble(kParamSymbolSize, &s.symbolSize);
  for (int i = 0; i < 4; ++i) p.GetParameterInt(kParamOtherDetail + i, &s.details[i]);
  p.GetParameterInt(kParamFixedResolution, &s.fixedResolution);
  p.GetParameterInt(kParamPadSymbols, &s.padSymbols);
  p.GetParameterString(kParamFont, &s.font);
  // These two go into members, not into the settings of this draw, because Refresh needs them
  // later; a changed value reaches the traffic query at the next refresh.
  p.GetParameterDouble(kParamMaxRange, &m_maxRangeNm);
  p.GetParameterDouble(kParamMaxVehAct, &m_maxVehAct);
  // Refresh truncates the number, so a fraction above the cap still asks for just the cap; the
  // warning starts one whole vehicle higher.
  if (!m_capLogged && m_maxVehAct >= kMaxVehicleLimit + 1.0) {
    m_capLogged = true;
    platform::Log("warning: \"MaxVehAct\" %g asks for more vehicles than one refresh takes; held to %d",
                  m_maxVehAct, static_cast<int>(kMaxVehicleLimit));
  }
  for (int i = 0; i < 6; ++i) p.GetParameterDouble(kParamOtherMinRAlt + i, &s.windows[i]);
  // The default display count is rounded half up, so 12.5 gives 13. It must be set after
  // "MaxVehAct" is read and before "MaxVehDisplay" can replace it.
  s.maxVehDisplay = TruncateToInt(std::floor(m_maxVehAct + 0.5));
  p.GetParameterInt(kParamMaxVehDisplay, &s.maxVehDisplay);

  // A new brightness or range is painted at once; a change in another parameter shows when the
  // next refresh marks the picture.
  if (s.brightness != m_lastBrightness || s.rangeNm != m_lastRangeNm) m_redraw = 1;
  m_lastBrightness = s.brightness;
  m_lastRangeNm = s.rangeNm;
  if (!m_screen) return false;

  GdiPlusRadar& screen = *m_screen;
  // The settings are applied before the redraw test, so the screen holds the current ones even
  // when this draw paints nothing.
  screen.SetMousePosition(m_gauge->MouseRelX(), m_gauge->MouseRelY());
  screen.SetColours(s.brightness, static_cast<uint32_t>(s.colours[0]), static_cast<uint32_t>(s.colours[1]),
                    static_cast<uint32_t>(s.colours[2]), static_cast<uint32_t>(s.colours[3]));
  screen.SetDetail(static_cast<uint32_t>(s.details[0]), static_cast<uint32_t>(s.details[1]),
                   static_cast<uint32_t>(s.details[2]), static_cast<uint32_t>(s.details[3]), s.padSymbols, s.font,
                   s.maxVehDisplay);
  screen.SetGeometry(size.x, size.y, scaleX, scaleY, s.centreX, s.centreY, s.rangeNm, s.fixedResolution,
                     s.symbolSize);
  screen.SetTrafficWindows(s.windows[0], s.windows[1], s.windows[2], s.windows[3], s.windows[4], s.windows[5]);
  if (m_redraw == 0) return false;
  m_redraw = 0;
  const bool rendered = screen.Render(deviceContext, s.headingDeg, s.antiAlias);
  // Reached only on draws that call Render, whatever it answered; between them the callback keeps
  // the tool-tip and selection of the last one.
  m_gauge->HandOver(screen.TooltipRecord(), screen.SelectedRecord());
  return rendered;
}

RadarCDrawable::RadarCDrawable(MyGaugeCCallback* gauge) : MyGaugeCDrawable(gauge) {
  m_maxVehAct = 100.0;
  m_maxRangeNm = 100.0;
  // A failed allocation leaves m_screen null instead of throwing; Refresh and Paint both test for
  // that.
  m_screen.reset(new (std::nothrow) RadarScreen());
}

// The Listed window spans the whole search radius and 100000 ft either way, so distance and
// altitude hardly limit it on the radar.
void RadarCDrawable::WindowDefaults(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                                    double* listedAbove, double* listedBelow) {
  Put(otherMinRAlt, 0.0);
  Put(otherAbove, 100000.0);
  Put(otherBelow, 100000.0);
  Put(listedRange, m_maxRangeNm);  // the radius as it stood before this draw reads "MaxRange"
  Put(listedAbove, 100000.0);
  Put(listedBelow, 100000.0);
}

void RadarCDrawable::ColourDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, 0xF0F0F0);
  Put(listed, 0x00FF00);
  Put(max, 0xFFFF00);
  Put(min, 0xFF0000);
}

void RadarCDrawable::DetailDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, 10);
  Put(listed, 10);
  Put(max, 10);
  Put(min, 10);
}

TCASCDrawable::TCASCDrawable(MyGaugeCCallback* gauge) : MyGaugeCDrawable(gauge) {
  m_maxVehAct = 100.0;
  m_maxRangeNm = 40.0;
  m_screen.reset(new (std::nothrow) TCASScreen());
}

// Listed is a narrower window inside Other: 1200 ft above or below against 2700 ft, and within 6
// nm.
void TCASCDrawable::WindowDefaults(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                                   double* listedAbove, double* listedBelow) {
  Put(otherMinRAlt, 50.0);
  Put(otherAbove, 2700.0);
  Put(otherBelow, 2700.0);
  Put(listedRange, 6.0);
  Put(listedAbove, 1200.0);
  Put(listedBelow, 1200.0);
}

// Other and Listed share one colour here, so the detail mask is what tells them apart.
void TCASCDrawable::ColourDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, 0xF0F0F0);
  Put(listed, 0xF0F0F0);
  Put(max, 0xFFFF00);
  Put(min, 0xFF0000);
}

void TCASCDrawable::DetailDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, 10);
  Put(listed, 14);
  Put(max, 14);
  Put(min, 14);
}

}  // namespace trafficscope
