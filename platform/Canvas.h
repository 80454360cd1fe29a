// The 2-D drawing seam of the traffic screens: a drawing surface made on the
// host's device context, with the operations of the GDI+ flat interface the
// screens use. One back-end per platform: GDI+ on Windows (the device
// context is an HDC), Cairo elsewhere (a cairo_t*, whose state the canvas
// saves on creation and restores when deleted).
//
// Coordinates are world units: the transform starts as the identity (pixels)
// and every Scale/Translate is prepended, as GDI+ does. Colours are 32-bit
// ARGB. Font sizes are in points at 96 dpi (2.25 pt is 3 pixels). Text is
// centred horizontally on its origin, whose y is the top of the line. A
// failed drawing call leaves its element out; nothing is reported.
#pragma once

#include <cstdint>

namespace platform {

struct CanvasPoint {
  float x;
  float y;
};
struct CanvasRect {
  float x;
  float y;
  float width;
  float height;
};
// `family`: a family name ("Arial"); a family the system lacks falls back
// to the generic sans-serif family.
struct CanvasFont {
  const wchar_t* family;
  float sizePt;
};

// Starts the drawing library for one user of it; returns a token for
// StopGraphics, 0 when it did not start.
uintptr_t StartGraphics();
void StopGraphics(uintptr_t token);

class Canvas {
 public:
  // A canvas on `deviceContext`, or null for a null context or a failure.
  static Canvas* Create(void* deviceContext);
  virtual ~Canvas() = default;

  virtual void ScaleWorld(float sx, float sy) = 0;
  virtual void TranslateWorld(float dx, float dy) = 0;
  // Anti-aliased shapes and text (GDI+ smoothing mode 4, text hint 3).
  virtual void SetAntiAlias() = 0;

  virtual void FillRectangle(uint32_t argb, const CanvasRect& rect) = 0;
  virtual void DrawRectangle(uint32_t argb, float penWidth, const CanvasRect& rect) = 0;
  virtual void FillEllipse(uint32_t argb, const CanvasRect& bounds) = 0;
  virtual void DrawEllipse(uint32_t argb, float penWidth, const CanvasRect& bounds) = 0;
  // Alternate (even-odd) fill.
  virtual void FillPolygon(uint32_t argb, const CanvasPoint* points, int count) = 0;
  virtual void DrawPolygon(uint32_t argb, float penWidth, const CanvasPoint* points, int count) = 0;
  virtual void DrawLine(uint32_t argb, float penWidth, CanvasPoint from, CanvasPoint to) = 0;
  virtual void DrawString(const wchar_t* text, const CanvasFont& font, uint32_t argb, CanvasPoint origin) = 0;
  // The box DrawString fills at `origin`; false when it cannot be measured.
  virtual bool MeasureString(const wchar_t* text, const CanvasFont& font, CanvasPoint origin, CanvasRect* box) = 0;
};

}  // namespace platform
