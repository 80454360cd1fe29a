// The canvas on Cairo: the "device context" is a cairo_t*, normally on an
// image surface. The canvas holds a reference to it and restores its state
// when deleted, so a kept canvas never outlives the context it drew on.
#include <cairo.h>

#include <cmath>
#include <new>
#include <string>

#include "platform/Canvas.h"
#include "platform/TextCodePage.h"

namespace platform {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Cairo keeps coordinates in 24.8 fixed point; anything beyond this is off
// every surface anyway, and a non-finite value would put the context into an
// error state that outlives the canvas. Such elements are left out.
constexpr float kFarthest = 1.0e6f;
// The largest text, in pixels of the surface, that is laid out. FreeType sets
// no face at 65536 pixels or more; Cairo then leaves the context in an error
// state for good and keeps the scaled font it was making (found by fuzzing:
// a 56000 pt font). No panel is a fraction of this size: such text is left out.
constexpr double kLargestTextPx = 32768.0;

// The limit itself is refused, as are NaN and both infinities; the overloads below need every
// component to pass.
bool Usable(float v) { return std::isfinite(v) && std::fabs(v) < kFarthest; }
bool Usable(const CanvasRect& r) { return Usable(r.x) && Usable(r.y) && Usable(r.width) && Usable(r.height); }
bool Usable(CanvasPoint p) { return Usable(p.x) && Usable(p.y); }

// Alpha sits in the top byte and is not premultiplied: 0x80FF0000 is full red at 128/255, about
// half opaque.
void SetColour(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
}

// wchar_t is UTF-32 here: one unit, one character.
std::string Utf8(const wchar_t* text) {
  std::string out;
  if (text == nullptr) return out;
  for (; *text != L'\0'; ++text) AppendUtf8(static_cast<char32_t>(*text), &out);
  return out;
}

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : m_cr(cairo_reference(cr)) {
    // Paired with the restore in the destructor; transforms, colours, fonts and the fill rule set
    // in between are all undone there.
    cairo_save(m_cr);
    // Shapes and text start without smoothing; the context and the font options hold that setting
    // separately, so SetAntiAlias has to change both.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    m_fontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(m_fontOptions, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(m_fontOptions, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(m_fontOptions, CAIRO_HINT_METRICS_ON);
  }
  ~CairoCanvas() override {
    cairo_font_options_destroy(m_fontOptions);
    // The state is restored while the reference is still held, since dropping it may free the
    // context.
    cairo_restore(m_cr);
    cairo_destroy(m_cr);
  }

  void ScaleWorld(float sx, float sy) override {
    // A zero factor would make the matrix impossible to invert, which Cairo treats as a lasting
    // error.
    if (Usable(sx) && Usable(sy) && sx != 0.0f && sy != 0.0f) cairo_scale(m_cr, sx, sy);
  }
  void TranslateWorld(float dx, float dy) override {
    if (Usable(dx) && Usable(dy)) cairo_translate(m_cr, dx, dy);
  }
  void SetAntiAlias() override {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_antialias(m_fontOptions, CAIRO_ANTIALIAS_GRAY);
  }

  void FillRectangle(uint32_t argb, const CanvasRect& r) override {
    if (!Usable(r)) return;
    SetColour(m_cr, argb);
    cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    cairo_fill(m_cr);
  }
  void DrawRectangle(uint32_t argb, float penWidth, const CanvasRect& r) override {
    if (!Usable(r) || !Usable(penWidth)) return;
    cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    Stroke(argb, penWidth);
  }
  void FillEllipse(uint32_t argb, const CanvasRect& b) override {
    if (!Ellipse(b)) return;
    SetColour(m_cr, argb);
    cairo_fill(m_cr);
  }
  void DrawEllipse(uint32_t argb, float penWidth, const CanvasRect& b) override {
    // The pen is checked first because a successful Ellipse leaves its path on the context for
    // Stroke to consume.
    if (!Usable(penWidth) || !Ellipse(b)) return;
    Stroke(argb, penWidth);
  }
  void FillPolygon(uint32_t argb, const CanvasPoint* points, int count) override {
    if (!Polygon(points, count)) return;
    // Where the outline crosses itself, areas enclosed an even number of times stay empty. The
    // rule stays set until the canvas is deleted.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(m_cr, argb);
    cairo_fill(m_cr);
  }
  void DrawPolygon(uint32_t argb, float penWidth, const CanvasPoint* points, int count) override {
    if (!Usable(penWidth) || !Polygon(points, count)) return;
    Stroke(argb, penWidth);
  }
  void DrawLine(uint32_t argb, float penWidth, CanvasPoint from, CanvasPoint to) override {
    if (!Usable(from) || !Usable(to) || !Usable(penWidth)) return;
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    Stroke(argb, penWidth);
  }
  void DrawString(const wchar_t* text, const CanvasFont& font, uint32_t argb, CanvasPoint origin) override {
    CanvasRect box;
    double baseline = 0.0;
    const std::string utf8 = Utf8(text);
    // Layout also selects the font on the context, so it must run before the text is shown.
    if (!Layout(utf8, font, origin, &box, &baseline)) return;
    SetColour(m_cr, argb);
    cairo_move_to(m_cr, box.x, baseline);
    cairo_show_text(m_cr, utf8.c_str());
    // Showing text leaves a current point at its end; clearing it keeps that point out of the next
    // path.
    cairo_new_path(m_cr);
  }
  bool MeasureString(const wchar_t* text, const CanvasFont& font, CanvasPoint origin, CanvasRect* box) override {
    double baseline = 0.0;
    // Uses the same Layout as DrawString, so the box is where the text would be drawn. On false
    // the box is left unwritten.
    return box != nullptr && Layout(Utf8(text), font, origin, box, &baseline);
  }

 private:
  void Stroke(uint32_t argb, float penWidth) {
    SetColour(m_cr, argb);
    cairo_set_line_width(m_cr, penWidth);
    cairo_stroke(m_cr);
  }
  bool Ellipse(const CanvasRect& b) {
    if (!Usable(b) || !(b.width > 0.0f) || !(b.height > 0.0f)) return false;
    cairo_save(m_cr);
    cairo_translate(m_cr, b.x + b.width / 2.0, b.y + b.height / 2.0);
    cairo_scale(m_cr, b.width / 2.0, b.height / 2.0);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_restore(m_cr);  // the path stays; the pen is not stretched
    return true;
  }
  bool Polygon(const CanvasPoint* points, int count) {
    if (points == nullptr || count < 2) return false;
    for (int i = 0; i < count; ++i) {
      if (!Usable(points[i])) return false;
    }
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
    return true;
  }
  // Length on the surface of the distance (dx, dy) in the current user space.
  double SurfacePixels(double dx, double dy) const {
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    return std::hypot(dx, dy);
  }
  // The text's box with its top at the origin, centred on it, and the
  // baseline Cairo draws at. "Arial" resolves through fontconfig (Liberation
  // Sans is its metric match); an unknown family gets fontconfig's sans-serif.
  bool Layout(const std::string& utf8, const CanvasFont& font, CanvasPoint origin, CanvasRect* box, double* baseline) {
    if (!(font.sizePt > 0.0f) || !Usable(font.sizePt) || !Usable(origin)) return false;
    const double sizePx = font.sizePt * kPixelsPerPoint;
    if (!(SurfacePixels(sizePx, 0.0) <= kLargestTextPx) || !(SurfacePixels(0.0, sizePx) <= kLargestTextPx)) return false;
    const std::string family = font.family != nullptr ? Utf8(font.family) : std::string("sans-serif");
    cairo_select_font_face(m_cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, font.sizePt * kPixelsPerPoint);
    cairo_set_font_options(m_cr, m_fontOptions);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) return false;
    cairo_font_extents_t fe;
    cairo_text_extents_t te;
    cairo_font_extents(m_cr, &fe);
    cairo_text_extents(m_cr, utf8.c_str(), &te);
    const double width = te.x_advance;
    box->x = static_cast<float>(origin.x - width / 2.0);
    box->y = origin.y;
    box->width = static_cast<float>(width);
    box->height = static_cast<float>(fe.ascent + fe.descent);
    *baseline = origin.y + fe.ascent;
    return true;
  }

  cairo_t* m_cr;
  cairo_font_options_t* m_fontOptions;
};

}  // namespace

uintptr_t StartGraphics() { return 1; }  // Cairo needs no start-up
void StopGraphics(uintptr_t) {}

Canvas* Canvas::Create(void* deviceContext) {
  if (deviceContext == nullptr) return nullptr;
  cairo_t* cr = static_cast<cairo_t*>(deviceContext);
  // A context already in error would ignore all drawing, so no canvas is made for it.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return nullptr;
  return new (std::nothrow) CairoCanvas(cr);
}

}  // namespace platform
