// The GDI+ canvas under wine: the shared scene drawn into a 32-bit bitmap on
// a memory device context and kept as canvas-scene-gdiplus.png beside this
// program, where the native tests compare it with Cairo's picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "platform/Canvas.h"
#include "support/CanvasScene.h"

namespace {

using namespace Gdiplus;

// GDI+ picks the output format by this encoder id, not by the extension of the file name.
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

TEST(GdiPlusCanvasTest, DrawsTheSharedSceneIntoABitmapAndSavesItAsPng) {
  const uintptr_t token = platform::StartGraphics();
  ASSERT_NE(token, 0u);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = testscene::kScenePixels;
  info.bmiHeader.biHeight = -testscene::kScenePixels;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    // The inner scope destroys the canvas before the pixels are read, and well before
    // StopGraphics.
    std::unique_ptr<platform::Canvas> canvas(platform::Canvas::Create(dc));
    ASSERT_NE(canvas, nullptr);
    testscene::DrawCanvasScene(*canvas);
  }
  // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read directly.
  GdiFlush();
  // Something lit where the red square is (centre column, 30 units down).
  const uint32_t* px = static_cast<const uint32_t*>(bits);
  // Two pixels per unit with the centre at unit 64: row (64 + 30) * 2 = 188, column 64 * 2 = 128.
  // At 32 bits a pixel the rows have no padding, so the width serves as the row stride.
  const uint32_t red = px[(64 + 30) * 2 * testscene::kScenePixels + 64 * 2];
  // The mask drops the top byte, which carries no colour in this format; the rest reads 0xRRGGBB.
  EXPECT_EQ(red & 0x00FFFFFF, 0x00FF0000u);
  EXPECT_EQ(px[5] & 0x00FFFFFF, 0u) << "the background is black";

  // GDI+ must not be given a bitmap that is still selected into a device context, and DeleteObject
  // needs it deselected too.
  SelectObject(dc, old);
  GpBitmap* image = nullptr;
  ASSERT_EQ(DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image), Ok);
  wchar_t path[] = L"canvas-scene-gdiplus.png";
  EXPECT_EQ(DllExports::GdipSaveImageToFile(image, path, &kPngEncoder, nullptr), Ok);
  DllExports::GdipDisposeImage(image);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  platform::StopGraphics(token);
}

TEST(GdiPlusCanvasTest, LabelsAreMeasuredCentredOnTheirOriginWithTheTopThere) {
  const uintptr_t token = platform::StartGraphics();
  HDC dc = CreateCompatibleDC(nullptr);
  std::unique_ptr<platform::Canvas> canvas(platform::Canvas::Create(dc));
  ASSERT_NE(canvas, nullptr);
  // A family that isn't installed must still be measured, to the same bounds as Arial.
  for (const wchar_t* family : {L"Arial", L"No Such Family"}) {
    platform::CanvasRect box{};
    ASSERT_TRUE(canvas->MeasureString(L"+05", platform::CanvasFont{family, 9.0f}, platform::CanvasPoint{50, 20}, &box))
        << "family " << (family[0] == L'A' ? "Arial" : "unknown");
    EXPECT_GT(box.width, 5.0f);
    // The point given is the middle of the label's top edge: x = 50 is the box's centre and y = 20
    // its top.
    EXPECT_NEAR(box.x + box.width / 2, 50.0f, 1.0f);
    EXPECT_NEAR(box.y, 20.0f, 1.0f);
    EXPECT_GT(box.height, 9.0f);  // 9 pt is 12 pixels at 96 dpi
  }
  // Destroyed by hand, since the pointer would otherwise outlive both the device context and the
  // graphics session.
  canvas.reset();
  DeleteDC(dc);
  platform::StopGraphics(token);
}

TEST(GdiPlusCanvasTest, ANullDeviceContextMakesNoCanvas) {
  EXPECT_EQ(platform::Canvas::Create(nullptr), nullptr);
}

}  // namespace
