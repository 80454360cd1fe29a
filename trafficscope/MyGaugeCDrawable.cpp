/*
 * Drives a traffic screen from two host calls that share state. Update, through Refresh, times the
 * traffic queries and marks the picture; Draw, through Paint, gathers settings, pushes them to the
 * screen and renders if the picture is marked. Paint also stores the vehicle limit and query
 * radius that the next Refresh uses, because Update receives no parameters. The two concrete kinds
 * differ in their defaults table, their screen and how they derive the listed range.
 */
#include "trafficscope/MyGaugeCDrawable.h"

#include <cmath>
#include <new>

#include "gaugekit/NamedVar.h"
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

// Lets callers of the defaults methods pass null for values they don't want.
void Put(double* out, double value) {
  if (out != nullptr) *out = value;
}
void Put(int32_t* out, int32_t value) {
  if (out != nullptr) *out = value;
}

// Zero, negative, infinite and NaN scales all become 1, because Paint divides by the result.
double UsableScale(double scale) { return (std::isfinite(scale) && scale > 0.0) ? scale : 1.0; }

}  // namespace

// The screen is left to the derived constructors, which know its kind. Limit and radius start from
// the table so that a Refresh before the first Paint has values to use.
MyGaugeCDrawable::MyGaugeCDrawable(MyGaugeCCallback* gauge, const DisplayDefaults& defaults)
    : m_defaults(defaults), m_maxVehAct(defaults.maxVehAct), m_maxRangeNm(defaults.maxRangeNm), m_gauge(gauge) {
  StartToken(m_tick18, host::TICK18);
  // Starting from the current tick makes the first traffic query wait a full interval. The token
  // must be started before it is read.
  m_refreshTick = gaugekit::TokenValue(m_tick18);
}

// Virtual, because Release deletes through a MyGaugeCDrawable pointer whatever the concrete kind.
MyGaugeCDrawable::~MyGaugeCDrawable() = default;

void MyGaugeCDrawable::Update() {
  host::HostEntry([this] { Refresh(); });
}

void MyGaugeCDrawable::Refresh() {
  TrafficLink().RefreshToken(m_tick18);
  if (!m_screen || m_gauge == nullptr) return;
  const double now = gaugekit::TokenValue(m_tick18);
  // A NaN or infinite tick must not reach m_refreshTick, where it would upset later comparisons.
  if (!std::isfinite(now)) return;
  // TICK18 gone back (a restarted host clock): count from where it is now.
  if (!(now >= m_refreshTick)) m_refreshTick = now;
  // With a last refresh at 1000, tick 1017 returns here and tick 1018 goes on.
  if (m_refreshTick + kTicksPerRefresh > now) return;
  // Marked before the query: if that throws, the redraw stays pending and the unchanged
  // m_refreshTick lets the next Update try again.
  m_redraw = 1;
  m_screen->UpdateTraffic(gaugekit::TruncateToInt32(m_maxVehAct), m_maxRangeNm, m_gauge->Thresholds());
  // Set to now rather than advanced by 18, so a late frame causes no burst: after 100 and then
  // 130, the next refresh is due at 148, not 136.
  m_refreshTick = now;
}

bool MyGaugeCDrawable::Draw(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size,
                            void* deviceContext, void*) {
  return host::HostEntryOr(false, [&] { return Paint(parameters, size, deviceContext); });
}

// Settings are layered: the table's defaults first, then the gauge callback's range and
// brightness, then the panel's parameters. A default survives where a parameter call leaves its
// output alone, so each output is filled beforehand.
bool MyGaugeCDrawable::Paint(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size,
                             void* deviceContext) {
  DrawSettings s;
  double centreX = size.x / 2;
  double centreY = size.y / 2;
  TrafficWindows& w = s.windows;
  WindowDefaults(&w.otherMinRAltFt, &w.otherAboveFt, &w.otherBelowFt, &w.listedRangeNm, &w.listedAboveFt,
                 &w.listedBelowFt);
  ColourDefaults(&s.colours[0], &s.colours[1], &s.colours[2], &s.colours[3]);
  DetailDefaults(&s.details[0], &s.details[1], &s.details[2], &s.details[3]);
  if (parameters == nullptr) return false;
  // A host that answers no usable scale gets pixels as design units, rather
  // than a display of infinities.
  const double scaleX = UsableScale(parameters->GetXScale());
  const double scaleY = UsableScale(parameters->GetYScale());
  // Pixels to design units: a width of 400 at scale 2 puts the centre at 200 / 2 = 100.
  s.centreX = centreX / scaleX;
  s.centreY = centreY / scaleY;
  if (m_gauge == nullptr) return false;
  s.rangeNm = m_gauge->RangeNm();
  s.brightness = m_gauge->Brightness();

  const host::IGaugeCDrawableDrawParameters& p = *parameters;
  p.GetParameterDouble(kParamRange, &s.rangeNm);
  p.GetParameterDouble(kParamHeading, &s.headingDeg);
  p.GetParameterInt(kParamBrightness, &s.brightness);
  // Relies on four consecutive parameter ids in the order Other, Listed, MaxAlert, MinAlert, as in
  // the colours array; the detail loop below does likewise.
  for (int i = 0; i < 4; ++i) p.GetParameterInt(kParamOthersColor + i, &s.colours[i]);
  p.GetParameterInt(kParamAntiAlias, &s.antiAlias);
  p.GetParameterDouble(kParamCenterX, &s.centreX);
  p.GetParameterDouble(kParamCenterY, &s.centreY);
  p.GetParameterDouble(kParamSymbolSize, &s.symbolSize);
  for (int i = 0; i < 4; ++i) p.GetParameterInt(kParamOtherDetail + i, &s.details[i]);
  p.GetParameterInt(kParamFixedResolution, &s.fixedResolution);
  p.GetParameterInt(kParamPadSymbols, &s.padSymbols);
  p.GetParameterString(kParamFont, &s.font);
  // Read straight into members, since the next Refresh needs them after this call has ended.
  p.GetParameterDouble(kParamMaxRange, &m_maxRangeNm);
  p.GetParameterDouble(kParamMaxVehAct, &m_maxVehAct);
  // The + 1.0 allows for truncation in Refresh: a fraction above the limit still truncates to the
  // limit, so nothing is cut. The flag keeps repeated draws from filling the log.
  if (!m_capLogged && m_maxVehAct >= kMaxVehicleLimit + 1.0) {
    m_capLogged = true;
    platform::Log("warning: \"MaxVehAct\" %g asks for more vehicles than one refresh takes; held to %d",
                  m_maxVehAct, static_cast<int>(kMaxVehicleLimit));
  }
  p.GetParameterDouble(kParamOtherMinRAlt, &w.otherMinRAltFt);
  p.GetParameterDouble(kParamOtherAboveAlt, &w.otherAboveFt);
  p.GetParameterDouble(kParamOtherBelowAlt, &w.otherBelowFt);
  p.GetParameterDouble(kParamListedVehRange, &w.listedRangeNm);
  p.GetParameterDouble(kParamListedVehAboveAlt, &w.listedAboveFt);
  p.GetParameterDouble(kParamListedVehBelowAlt, &w.listedBelowFt);
  // Rounds half up, 12.5 giving 13, as the display limit to use unless "MaxVehDisplay" replaces
  // it.
  s.maxVehDisplay = gaugekit::TruncateToInt32(std::floor(m_maxVehAct + 0.5));
  p.GetParameterInt(kParamMaxVehDisplay, &s.maxVehDisplay);

  // Only range and brightness force a picture at once; a changed colour or heading shows at the
  // next marked redraw. m_lastRangeNm starts at 0, so a first draw with a nonzero range renders.
  if (s.brightness != m_lastBrightness || s.rangeNm != m_lastRangeNm) m_redraw = 1;
  m_lastBrightness = s.brightness;
  m_lastRangeNm = s.rangeNm;
  // The screen is null when its allocation failed in the derived constructor.
  if (!m_screen) return false;

  GdiPlusRadar& screen = *m_screen;
  // The screen receives its settings even when nothing is rendered below, so they are current for
  // whichever draw comes next.
  screen.SetMousePosition(m_gauge->MouseRelX(), m_gauge->MouseRelY());
  screen.SetColours(s.brightness, static_cast<uint32_t>(s.colours[0]), static_cast<uint32_t>(s.colours[1]),
                    static_cast<uint32_t>(s.colours[2]), static_cast<uint32_t>(s.colours[3]));
  screen.SetDetail(static_cast<uint32_t>(s.details[0]), static_cast<uint32_t>(s.details[1]),
                   static_cast<uint32_t>(s.details[2]), static_cast<uint32_t>(s.details[3]), s.padSymbols, s.font,
                   s.maxVehDisplay);
  screen.SetGeometry(size.x, size.y, scaleX, scaleY, s.centreX, s.centreY, s.rangeNm, s.fixedResolution,
                     s.symbolSize);
  screen.SetTrafficWindows(s.windows);
  if (m_redraw == 0) return false;
  m_redraw = 0;
  const bool rendered = screen.Render(deviceContext, s.headingDeg, s.antiAlias);
  // Follows Render whatever it returned, so the gauge's tool-tip and selection properties are
  // renewed with each attempt at a picture.
  m_gauge->HandOver(screen.TooltipRecord(), screen.SelectedRecord());
  return rendered;
}

// Shared by both kinds' WindowDefaults; it reads the fixed table, not values changed by
// parameters.
void MyGaugeCDrawable::PutWindows(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                                  double* listedAbove, double* listedBelow) const {
  const TrafficWindows& w = m_defaults.windows;
  Put(otherMinRAlt, w.otherMinRAltFt);
  Put(otherAbove, w.otherAboveFt);
  Put(otherBelow, w.otherBelowFt);
  Put(listedRange, w.listedRangeNm);
  Put(listedAbove, w.listedAboveFt);
  Put(listedBelow, w.listedBelowFt);
}

void MyGaugeCDrawable::ColourDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, m_defaults.colours[0]);
  Put(listed, m_defaults.colours[1]);
  Put(max, m_defaults.colours[2]);
  Put(min, m_defaults.colours[3]);
}

void MyGaugeCDrawable::DetailDefaults(int32_t* other, int32_t* listed, int32_t* max, int32_t* min) {
  Put(other, m_defaults.details[0]);
  Put(listed, m_defaults.details[1]);
  Put(max, m_defaults.details[2]);
  Put(min, m_defaults.details[3]);
}

RadarCDrawable::RadarCDrawable(MyGaugeCCallback* gauge) : MyGaugeCDrawable(gauge, kRadarDefaults) {
  // A failed allocation leaves m_screen null, which Refresh and Paint both check.
  m_screen.reset(new (std::nothrow) RadarScreen());
}

void RadarCDrawable::WindowDefaults(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                                    double* listedAbove, double* listedBelow) {
  PutWindows(otherMinRAlt, otherAbove, otherBelow, listedRange, listedAbove, listedBelow);
  // Overwrites the table value just put there. If "MaxRange" goes from 40 to 60, this draw still
  // defaults to 40 and the next one to 60.
  Put(listedRange, m_maxRangeNm);  // the radius as it stood before this draw reads "MaxRange"
}

TCASCDrawable::TCASCDrawable(MyGaugeCCallback* gauge) : MyGaugeCDrawable(gauge, kTcasDefaults) {
  m_screen.reset(new (std::nothrow) TCASScreen());
}

void TCASCDrawable::WindowDefaults(double* otherMinRAlt, double* otherAbove, double* otherBelow, double* listedRange,
                                   double* listedAbove, double* listedBelow) {
  // Here the listed range stays at the table's value, independent of "MaxRange".
  PutWindows(otherMinRAlt, otherAbove, otherBelow, listedRange, listedAbove, listedBelow);
}

}  // namespace trafficscope
