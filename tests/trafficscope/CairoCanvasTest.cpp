// The Cairo canvas and the sizes of text it lays out: text is judged by its
// size on the surface, world scale included, and text too large to be set is
// left out without harm to the context it draws on.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "platform/Canvas.h"

namespace {

struct Surface {
  Surface()
      : image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64), cairo_surface_destroy),
        cr(cairo_create(image.get()), cairo_destroy) {}
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr;
};

TEST(CairoCanvasTest, TextIsLaidOutUpToAMaximumSizeOnTheSurfaceAndTheContextStaysUsable) {
  struct Case {
    float worldScale;
    float sizePt;
    bool laidOut;
  } const cases[] = {
      {1.0f, 12.0f, true},
      {1.0f, 20000.0f, true},       // 26667 pixels
      {1.0f, 56000.0f, false},      // 74667 pixels: beyond what FreeType sets
      {1000.0f, 100.0f, false},     // 133333 pixels through the world scale
      {0.01f, 40000.0f, true},      // 533 pixels on the surface
      {1.0f, 999999.0f, false},
  };
  for (const Case& c : cases) {
    Surface surface;
    std::unique_ptr<platform::Canvas> canvas(platform::Canvas::Create(surface.cr.get()));
    ASSERT_NE(canvas, nullptr);
    canvas->ScaleWorld(c.worldScale, c.worldScale);
    const platform::CanvasFont font{L"Arial", c.sizePt};
    platform::CanvasRect box{};
    EXPECT_EQ(canvas->MeasureString(L"TA", font, {0.0f, 0.0f}, &box), c.laidOut) << c.sizePt << " pt at " << c.worldScale;
    if (c.laidOut) {
      EXPECT_GT(box.width, 0.0f);
    }
    canvas->DrawString(L"TA", font, 0xFFFFFFFF, {0.0f, 0.0f});
    EXPECT_EQ(cairo_status(surface.cr.get()), CAIRO_STATUS_SUCCESS) << c.sizePt << " pt at " << c.worldScale;
    // Ordinary text afterwards, on the same context, is still laid out.
    const platform::CanvasFont normal{L"Arial", 12.0f / c.worldScale};
    EXPECT_TRUE(canvas->MeasureString(L"TA", normal, {0.0f, 0.0f}, &box)) << c.sizePt << " pt at " << c.worldScale;
  }
}

}  // namespace
