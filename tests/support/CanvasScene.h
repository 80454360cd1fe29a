// One fixed scene drawn through the canvas seam, the same on every back-end:
// a TCAS-like picture of 256 x 256 pixels (128 design units at 2 pixels per
// unit) with every kind of element the screens draw: filled and outlined
// circles, squares and diamonds, lines, pads, and centred labels above and
// below their symbols. The Windows tests render it through GDI+ and keep the
// picture; the native tests render it through Cairo and compare the two.
#pragma once

#include "platform/Canvas.h"

namespace testscene {

constexpr int kScenePixels = 256;
constexpr char kGdiPlusSceneFile[] = "canvas-scene-gdiplus.png";

inline void DrawCanvasScene(platform::Canvas& c) {
  using platform::CanvasPoint;
  using platform::CanvasRect;
  const float s = 4.0f;  // symbol size
  const float h = 1.5f * s;
  const platform::CanvasFont font{L"Arial", 2.25f * s};
  c.ScaleWorld(2.0f, 2.0f);
  c.SetAntiAlias();
  c.FillRectangle(0xFF000000u, CanvasRect{0, 0, 128, 128});
  c.TranslateWorld(64.0f, 64.0f);

  // Listed traffic ahead, above: diamond with its tag over it and the identifier under it.
  const CanvasPoint d[4] = {{-30, -40 - h}, {-30 + h, -40}, {-30, -40 + h}, {-30 - h, -40}};
  c.FillRectangle(0xFF101010u, CanvasRect{-30 - 2.125f * s, -40 - 2.125f * s, 4.25f * s, 4.25f * s});
  c.FillPolygon(0xFFF0F0F0u, d, 4);
  c.DrawString(L"+05", font, 0xFFF0F0F0u, CanvasPoint{-30, -40 - 5.5f * s});
  c.DrawString(L"N123", font, 0xFFF0F0F0u, CanvasPoint{-30, -40 + 2 * s});

  // A MaxAlert circle to the right, descending: tag below, trend arrow beside.
  c.FillEllipse(0xFFFFFF00u, CanvasRect{30 - h, -10 - h, 3 * s, 3 * s});
  c.DrawString(L"-12", font, 0xFFFFFF00u, CanvasPoint{30, -10 + 2 * s});
  c.DrawLine(0xFFFFFF00u, 0.5f * s, CanvasPoint{30 + 3 * s, -10 + h}, CanvasPoint{30 + 3 * s, -10 - h});
  c.DrawLine(0xFFFFFF00u, 0.5f * s, CanvasPoint{30 + 2.25f * s, -10 + 0.75f * s}, CanvasPoint{30 + 3 * s, -10 + h});
  c.DrawLine(0xFFFFFF00u, 0.5f * s, CanvasPoint{30 + 3.75f * s, -10 + 0.75f * s}, CanvasPoint{30 + 3 * s, -10 + h});

  // A MinAlert square below the centre, and an outlined one beside it.
  c.FillRectangle(0xFFFF0000u, CanvasRect{-h, 30 - h, 3 * s, 3 * s});
  c.DrawRectangle(0xFFFF0000u, 0.5f * s, CanvasRect{25 - h, 35 - h, 3 * s, 3 * s});
  c.DrawString(L"+00", font, 0xFFFF0000u, CanvasPoint{0, 30 - 5.5f * s});

  // A radar ring with its track line, and an outlined diamond.
  c.DrawEllipse(0xFF00FF00u, 0.5f * s, CanvasRect{-40 - h, 20 - h, 3 * s, 3 * s});
  c.DrawLine(0xFF00FF00u, 0.5f * s, CanvasPoint{-40, 20}, CanvasPoint{-40 + 4 * s, 20 - 2 * s});
  const CanvasPoint o[4] = {{40, 40 - h}, {40 + h, 40}, {40, 40 + h}, {40 - h, 40}};
  c.DrawPolygon(0xFFF0F0F0u, 0.5f * s, o, 4);
}

}  // namespace testscene
