// The canvas on the GDI+ flat interface: the device context is an HDC. Pens,
// brushes, fonts and string formats live for one call each.
#include <windows.h>
// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <new>

#include "platform/Canvas.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace platform {
namespace {

constexpr int kSmoothingAntiAlias = 4;  // SmoothingModeAntiAlias
constexpr int kTextAntiAliasGridFit = 3;  // TextRenderingHintAntiAliasGridFit

// A font of `font`'s family, or of the generic sans-serif family when the
// system lacks that one; null when neither can be made.
GpFont* MakeFont(const CanvasFont& font) {
  GpFontFamily* family = nullptr;
  GpFont* made = nullptr;
  if (font.family != nullptr && GdipCreateFontFamilyFromName(font.family, nullptr, &family) == Ok) {
    if (GdipCreateFont(family, font.sizePt, FontStyleRegular, UnitPoint, &made) != Ok) made = nullptr;
    GdipDeleteFontFamily(family);
  }
  // Reached when the name is null or unknown, and also when its family exists but gives no font,
  // for instance because it has no regular style.
  if (made == nullptr && GdipGetGenericFontFamilySansSerif(&family) == Ok) {
    if (GdipCreateFont(family, font.sizePt, FontStyleRegular, UnitPoint, &made) != Ok) made = nullptr;
    GdipDeleteFontFamily(family);
  }
  return made;
}

// Centres horizontally only; the vertical alignment keeps its default, the top. The caller deletes
// the format.
GpStringFormat* CentredFormat() {
  GpStringFormat* format = nullptr;
  if (GdipCreateStringFormat(0, LANG_NEUTRAL, &format) != Ok) return nullptr;
  GdipSetStringFormatAlign(format, StringAlignmentCenter);
  return format;
}

// Draws on one GDI+ graphics object, which it owns; the device context behind it stays the
// caller's. The drawing methods report no failure: when a pen or brush cannot be made, nothing is
// drawn. DrawString and MeasureString both take their box from Layout, so the measured box is the
// one the text is drawn in.
class GdiPlusCanvas final : public Canvas {
 public:
  explicit GdiPlusCanvas(GpGraphics* graphics) : m_graphics(graphics) {}
  ~GdiPlusCanvas() override { GdipDeleteGraphics(m_graphics); }

  // Prepending makes the newest transform act first on a coordinate: after ScaleWorld(2, 2) and
  // then TranslateWorld(10, 0), x = 1 becomes 11 and then 22. Appending would give 12, so the
  // order of calls matters to the caller.
  void ScaleWorld(float sx, float sy) override { GdipScaleWorldTransform(m_graphics, sx, sy, MatrixOrderPrepend); }
  void TranslateWorld(float dx, float dy) override {
    GdipTranslateWorldTransform(m_graphics, dx, dy, MatrixOrderPrepend);
  }
  // Both settings stay on the graphics object for later calls. The text hint can change measured
  // sizes too, so set it before MeasureString as well as before drawing.
  void SetAntiAlias() override {
    GdipSetSmoothingMode(m_graphics, static_cast<SmoothingMode>(kSmoothingAntiAlias));
    GdipSetTextRenderingHint(m_graphics, static_cast<TextRenderingHint>(kTextAntiAliasGridFit));
  }

  void FillRectangle(uint32_t argb, const CanvasRect& r) override {
    GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(argb, &brush) != Ok) return;
    GdipFillRectangle(m_graphics, brush, r.x, r.y, r.width, r.height);
    GdipDeleteBrush(brush);
  }
  void DrawRectangle(uint32_t argb, float penWidth, const CanvasRect& r) override {
    GpPen* pen = nullptr;
    // The pen width is in world units and follows the scale: 1.5 under ScaleWorld(2, 2) draws 3
    // wide, centred on the outline.
    if (GdipCreatePen1(argb, penWidth, UnitWorld, &pen) != Ok) return;
    GdipDrawRectangle(m_graphics, pen, r.x, r.y, r.width, r.height);
    GdipDeletePen(pen);
  }
  void FillEllipse(uint32_t argb, const CanvasRect& b) override {
    GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(argb, &brush) != Ok) return;
    GdipFillEllipse(m_graphics, brush, b.x, b.y, b.width, b.height);
    GdipDeleteBrush(brush);
  }
  void DrawEllipse(uint32_t argb, float penWidth, const CanvasRect& b) override {
    GpPen* pen = nullptr;
    if (GdipCreatePen1(argb, penWidth, UnitWorld, &pen) != Ok) return;
    GdipDrawEllipse(m_graphics, pen, b.x, b.y, b.width, b.height);
    GdipDeletePen(pen);
  }
  void FillPolygon(uint32_t argb, const CanvasPoint* points, int count) override {
    GpSolidFill* brush = nullptr;
    // The arguments are tested before the brush is made, so an early return leaves nothing to
    // delete.
    if (points == nullptr || count < 2 || GdipCreateSolidFill(argb, &brush) != Ok) return;
    // The cast needs CanvasPoint to be laid out like GpPointF, two floats, x then y; a change
    // there would still compile but draw wrong points. Alternate filling leaves areas that the
    // outline encloses twice unfilled.
    GdipFillPolygon(m_graphics, brush, reinterpret_cast<const GpPointF*>(points), count, FillModeAlternate);
    GdipDeleteBrush(brush);
  }
  void DrawPolygon(uint32_t argb, float penWidth, const CanvasPoint* points, int count) override {
    GpPen* pen = nullptr;
    if (points == nullptr || count < 2 || GdipCreatePen1(argb, penWidth, UnitWorld, &pen) != Ok) return;
    GdipDrawPolygon(m_graphics, pen, reinterpret_cast<const GpPointF*>(points), count);
    GdipDeletePen(pen);
  }
  void DrawLine(uint32_t argb, float penWidth, CanvasPoint from, CanvasPoint to) override {
    GpPen* pen = nullptr;
    if (GdipCreatePen1(argb, penWidth, UnitWorld, &pen) != Ok) return;
    GdipDrawLine(m_graphics, pen, from.x, from.y, to.x, to.y);
    GdipDeletePen(pen);
  }
  void DrawString(const wchar_t* text, const CanvasFont& font, uint32_t argb, CanvasPoint origin) override {
    if (text == nullptr) return;
    GpFont* gpFont = MakeFont(font);
    GpStringFormat* format = CentredFormat();
    GpSolidFill* brush = nullptr;
    RectF layout;
    // Evaluated left to right, so the brush is made last and exists only inside this block. Font
    // and format can each exist without the other, which is why they are released separately
    // below.
    if (gpFont != nullptr && format != nullptr && Layout(text, gpFont, format, origin, &layout) &&
        GdipCreateSolidFill(argb, &brush) == Ok) {
      GdipDrawString(m_graphics, text, -1, gpFont, &layout, format, brush);
      GdipDeleteBrush(brush);
    }
    if (format != nullptr) GdipDeleteStringFormat(format);
    if (gpFont != nullptr) GdipDeleteFont(gpFont);
  }
  bool MeasureString(const wchar_t* text, const CanvasFont& font, CanvasPoint origin, CanvasRect* box) override {
    if (text == nullptr || box == nullptr) return false;
    GpFont* gpFont = MakeFont(font);
    GpStringFormat* format = CentredFormat();
    RectF layout;
    const bool measured = gpFont != nullptr && format != nullptr && Layout(text, gpFont, format, origin, &layout);
    // On failure the caller's box is left untouched.
    if (measured) *box = CanvasRect{layout.X, layout.Y, layout.Width, layout.Height};
    if (format != nullptr) GdipDeleteStringFormat(format);
    if (gpFont != nullptr) GdipDeleteFont(gpFont);
    return measured;
  }

 private:
  // The text's box: as wide and high as GDI+ measures it at a zero-size
  // rectangle, centred on the origin, its top at the origin. Drawing into this
  // box rather than at the zero-size rectangle itself places the text alike
  // everywhere (wine's GDI+ does not centre on a zero-width rectangle).
  bool Layout(const wchar_t* text, GpFont* font, GpStringFormat* format, CanvasPoint origin, RectF* layout) {
    // A zero width and height set no limit, so the text is not wrapped or cut while measured. With
    // origin (100, 20) and a measured size of 40 by 12, the resulting box starts at (80, 20).
    const RectF zero(origin.x, origin.y, 0.0f, 0.0f);
    RectF bounds;
    if (GdipMeasureString(m_graphics, text, -1, font, &zero, format, &bounds, nullptr, nullptr) != Ok) return false;
    *layout = RectF(origin.x - bounds.Width / 2.0f, origin.y, bounds.Width, bounds.Height);
    return true;
  }

  // Not null, since Create makes a canvas only after checking it.
  GpGraphics* m_graphics;
};

}  // namespace

// Must succeed before a canvas is created. The token goes to StopGraphics once all canvases are
// deleted, because their destructors still call GDI+. A result of 0 means failure, and
// StopGraphics ignores it.
uintptr_t StartGraphics() {
  GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
  ULONG_PTR token = 0;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 0;
  return token;
}

void StopGraphics(uintptr_t token) {
  if (token != 0) GdiplusShutdown(token);
}

// The caller owns the canvas and must delete it while the device context still exists.
Canvas* Canvas::Create(void* deviceContext) {
  if (deviceContext == nullptr) return nullptr;
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(static_cast<HDC>(deviceContext), &graphics) != Ok || graphics == nullptr) return nullptr;
  Canvas* canvas = new (std::nothrow) GdiPlusCanvas(graphics);
  // No canvas took ownership, so the graphics object has to be deleted here.
  if (canvas == nullptr) GdipDeleteGraphics(graphics);
  return canvas;
}

}  // namespace platform
