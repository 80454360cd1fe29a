/*
 * Draws one vehicle in the TCAS style, and its dark pads, on the canvas inherited from the base
 * class. The category picks the shape, the mask picks the parts, and the static helpers decide the
 * label side and the trend arrow for drawing and pads alike, so that the two cannot disagree.
 * Offsets are multiples of m_symbolSize and must match between both methods.
 */
#include "trafficscope/TCASScreen.h"

#include <cmath>

#include "trafficscope/RadarScreen.h"
#include "trafficscope/TooltipText.h"

namespace trafficscope {

using platform::CanvasPoint;
using platform::CanvasRect;

// Tests the rounded hundreds, not the raw feet: -50 rounds to 0 and goes above, -51 rounds to -1
// and goes below.
bool TCASScreen::TagAbove(const VehicleRecord& v) { return HundredsOfFeet(v.altitudeDiffFt) >= 0; }

// Exactly 500 ft/min draws no arrow, nor does NaN.
bool TCASScreen::HasTrendArrow(const VehicleRecord& v) { return std::fabs(v.verticalSpeedFpm) > 500.0; }

void TCASScreen::DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* v, double, uint32_t argb,
                             const wchar_t* firstLabel, const wchar_t* secondLabel) {
  if (!CanDraw(v, firstLabel, secondLabel)) return;
  platform::Canvas& g = *m_graphics;
  const float s = m_symbolSize;
  const float h = 1.5f * s;
  const float pen = 0.5f * s;
  const CanvasRect square{x - h, y - h, 3 * s, 3 * s};
  const CanvasPoint diamond[4] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
  const CanvasPoint above{x, y - 5.5f * s};
  const CanvasPoint below{x, y + 2 * s};
  const bool tagAbove = TagAbove(*v);

  if (mask & kDetailDot) g.FillEllipse(argb, CanvasRect{x - s / 2, y - s / 2, s, s});
  if (mask & (kDetailOutline | kDetailFilled)) {
    const bool filled = (mask & kDetailFilled) != 0;
    // The outline comes first and the fill second, so with both bits set the fill lies over the
    // inner part of the outline. A pass whose bit is clear is skipped.
    for (int pass = 0; pass < 2; ++pass) {
      const bool fill = pass == 1;
      if (fill ? !filled : !(mask & kDetailOutline)) continue;
      if (v->category == kMaxAlert) {
        fill ? g.FillEllipse(argb, square) : g.DrawEllipse(argb, pen, square);
      } else if (v->category == kMinAlert) {
        fill ? g.FillRectangle(argb, square) : g.DrawRectangle(argb, pen, square);
      } else {
        fill ? g.FillPolygon(argb, diamond, 4) : g.DrawPolygon(argb, pen, diamond, 4);
      }
    }
  }
  if (mask & kDetailFirstLabel) {
    g.DrawString(firstLabel, Font(), argb, tagAbove ? above : below);
    // The arrow belongs to the altitude label: without that bit it is left out, and
    // DrawVehiclePads applies the same condition to its pad.
    if (HasTrendArrow(*v)) {
      g.DrawLine(argb, pen, CanvasPoint{x + 3 * s, y + h}, CanvasPoint{x + 3 * s, y - h});
      // For a climb with s = 4, the shaft stands at x + 12, the tip is at y - 6 and the barbs
      // start at y - 3, at x + 9 and x + 15. A descent mirrors this vertically.
      const float tipY = v->verticalSpeedFpm > 0.0 ? y - h : y + h;
      const float headY = v->verticalSpeedFpm > 0.0 ? y - 0.75f * s : y + 0.75f * s;
      g.DrawLine(argb, pen, CanvasPoint{x + 2.25f * s, headY}, CanvasPoint{x + 3 * s, tipY});
      g.DrawLine(argb, pen, CanvasPoint{x + 3.75f * s, headY}, CanvasPoint{x + 3 * s, tipY});
    }
  }
  if (mask & kDetailSecondLabel) g.DrawString(secondLabel, Font(), argb, tagAbove ? below : above);
}

void TCASScreen::DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* v, const wchar_t* firstLabel,
                                 const wchar_t* secondLabel) {
  if (!CanDraw(v, firstLabel, secondLabel)) return;
  platform::Canvas& g = *m_graphics;
  const float s = m_symbolSize;
  const CanvasPoint above{x, y - 5.5f * s};
  const CanvasPoint below{x, y + 2 * s};
  const bool tagAbove = TagAbove(*v);
  if (mask & (kDetailOutline | kDetailFilled)) {
    g.FillRectangle(kPadColour, CanvasRect{x - 2.125f * s, y - 2.125f * s, 4.25f * s, 4.25f * s});
  }
  CanvasRect box;
  if ((mask & kDetailFirstLabel) && g.MeasureString(firstLabel, Font(), tagAbove ? above : below, &box)) {
    g.FillRectangle(kPadColour, box);
  }
  if ((mask & kDetailSecondLabel) && g.MeasureString(secondLabel, Font(), tagAbove ? below : above, &box)) {
    g.FillRectangle(kPadColour, box);
  }
  if ((mask & kDetailFirstLabel) && HasTrendArrow(*v)) {
    // Spans 1.9375 s to 4.0625 s, centred on the shaft at 3 s; it overlaps the symbol's pad, which
    // ends at 2.125 s, so no gap shows between them.
    g.FillRectangle(kPadColour, CanvasRect{x + 1.9375f * s, y - 2.125f * s, 2.125f * s, 4.25f * s});
  }
}

}  // namespace trafficscope
