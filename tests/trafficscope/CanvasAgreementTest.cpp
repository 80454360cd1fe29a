// The two canvas back-ends place things alike: the shared scene drawn by
// Cairo here against the picture GDI+ drew of it under wine (the Windows
// tests keep it). Compared loosely: the same 8 x 8-pixel cells lit, allowing
// for anti-aliasing and font differences at the edges. Without the GDI+
// picture (no windows-x64 build yet) the comparison is skipped; Cairo's
// picture is written beside it either way.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "support/CanvasScene.h"
#include "support/TestLocations.h"

namespace {

constexpr int kCell = 8;
constexpr int kCells = testscene::kScenePixels / kCell;

// Cells holding at least one pixel brighter than the pads.
std::vector<bool> LitCells(cairo_surface_t* image) {
  std::vector<bool> lit(kCells * kCells, false);
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < testscene::kScenePixels; ++y) {
    for (int x = 0; x < testscene::kScenePixels; ++x) {
      const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      if (((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) >= 0x90) lit[(y / kCell) * kCells + x / kCell] = true;
    }
  }
  return lit;
}

TEST(CanvasAgreementTest, CairoAndGdiPlusLightTheSameRegionsOfTheSharedScene) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, testscene::kScenePixels, testscene::kScenePixels);
  cairo_t* cr = cairo_create(surface);
  {
    std::unique_ptr<platform::Canvas> canvas(platform::Canvas::Create(cr));
    ASSERT_NE(canvas, nullptr);
    testscene::DrawCanvasScene(*canvas);
  }
  const std::string cairoPng = std::string(test_locations::kCairoScenePng);
  std::filesystem::create_directories(std::filesystem::path(cairoPng).parent_path());
  EXPECT_EQ(cairo_surface_write_to_png(surface, cairoPng.c_str()), CAIRO_STATUS_SUCCESS);
  const std::vector<bool> cairoCells = LitCells(surface);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  int cairoLit = 0;
  for (bool b : cairoCells) cairoLit += b;
  EXPECT_GT(cairoLit, 40);

  if (!std::filesystem::exists(test_locations::kGdiplusScenePng)) {
    // scripts/test.sh runs this again after the Windows tests, requiring it.
    if (std::getenv("ZENTA_REQUIRE_GDIPLUS_SCENE") != nullptr)
      FAIL() << "no GDI+ picture at " << test_locations::kGdiplusScenePng;
    GTEST_SKIP() << "no GDI+ picture at " << test_locations::kGdiplusScenePng << " (build and test windows-x64 first)";
  }
  cairo_surface_t* gdiplus = cairo_image_surface_create_from_png(test_locations::kGdiplusScenePng);
  ASSERT_EQ(cairo_surface_status(gdiplus), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(gdiplus), testscene::kScenePixels);
  const std::vector<bool> gdiCells = LitCells(gdiplus);
  cairo_surface_destroy(gdiplus);
  int differing = 0;
  std::string map;
  for (int i = 0; i < kCells * kCells; ++i) {
    differing += cairoCells[i] != gdiCells[i];
    map += cairoCells[i] == gdiCells[i] ? (cairoCells[i] ? '#' : '.') : (cairoCells[i] ? 'C' : 'G');
    if (i % kCells == kCells - 1) map += '\n';
  }
  // Edges of shapes and glyphs may fall into a neighbouring cell.
  EXPECT_LE(differing, cairoLit / 5) << "cells lit by one back-end only (C: Cairo, G: GDI+):\n" << map;
}

}  // namespace
