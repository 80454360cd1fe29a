/*
 * Draws one vehicle in the round radar style, and the dark pads that go beneath it, on the canvas
 * inherited from the base class. The mask bits choose the parts independently, and each size is a
 * multiple of m_symbolSize. Both methods place the labels at the same offsets, so an offset
 * changed in one must change in the other.
 */
#include "trafficscope/RadarScreen.h"

#include <cmath>

#include "trafficscope/TrafficMath.h"

namespace trafficscope {

using platform::CanvasPoint;
using platform::CanvasRect;

void RadarScreen::DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* v, double headingDeg,
                              uint32_t argb, const wchar_t* firstLabel, const wchar_t* secondLabel) {
  if (!CanDraw(v, firstLabel, secondLabel)) return;
  platform::Canvas& g = *m_graphics;
  const float s = m_symbolSize;
  const float pen = 0.5f * s;
  if (mask & kDetailDot) g.FillEllipse(argb, CanvasRect{x - s / 2, y - s / 2, s, s});
  if (mask & kDetailOutline) {
    g.DrawEllipse(argb, pen, CanvasRect{x - 1.5f * s, y - 1.5f * s, 3 * s, 3 * s});
    // Without ground speed there is no meaningful track, so no line is drawn.
    if (v->groundSpeedKt > 0.0) {
      // The heading points up and y grows downward, hence the minus before the cosine: track 90 on
      // heading 90 gives a line straight up.
      const float t = static_cast<float>((v->trackDeg - headingDeg) / kDegPerRad);
      g.DrawLine(argb, pen, CanvasPoint{x, y}, CanvasPoint{x + 4 * s * std::sin(t), y - 4 * s * std::cos(t)});
    }
  }
  if (mask & kDetailFilled) g.FillEllipse(argb, CanvasRect{x - 1.5f * s, y - 1.5f * s, 3 * s, 3 * s});
  if (mask & kDetailFirstLabel) g.DrawString(firstLabel, Font(), argb, CanvasPoint{x, y - 5.5f * s});
  if (mask & kDetailSecondLabel) g.DrawString(secondLabel, Font(), argb, CanvasPoint{x, y + 2 * s});
}

void RadarScreen::DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* v, const wchar_t* firstLabel,
                                  const wchar_t* secondLabel) {
  if (!CanDraw(v, firstLabel, secondLabel)) return;
  platform::Canvas& g = *m_graphics;
  const float s = m_symbolSize;
  if (mask & (kDetailOutline | kDetailFilled)) {
    // The ring reaches 1.5 s plus half its pen, 1.75 s; the pad's 2.125 s leaves a dark margin.
    g.FillRectangle(kPadColour, CanvasRect{x - 2.125f * s, y - 2.125f * s, 4.25f * s, 4.25f * s});
  }
  CanvasRect box;
  if ((mask & kDetailFirstLabel) && g.MeasureString(firstLabel, Font(), CanvasPoint{x, y - 5.5f * s}, &box)) {
    g.FillRectangle(kPadColour, box);
  }
  if ((mask & kDetailSecondLabel) && g.MeasureString(secondLabel, Font(), CanvasPoint{x, y + 2 * s}, &box)) {
    g.FillRectangle(kPadColour, box);
  }
}

}  // namespace trafficscope
