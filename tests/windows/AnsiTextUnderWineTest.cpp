// Text of the ANSI code page on its way to GDI+, in a code page 1251 Windows
// (run through in-cp1251.sh): a traffic vehicle's ATC identifier in CP1251
// bytes becomes the Cyrillic label, drawn as the same label drawn from its
// UTF-16 text, not as the Latin-1 reading of its bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/TextCodePage.h"
#include "trafficscope/TCASScreen.h"

namespace {

constexpr char kProbaCp1251[] = "\xCF\xD0\xCE\xC1\xC0-12";  // "ПРОБА-12" in code page 1251
constexpr wchar_t kProba[] = L"ПРОБА-12";
constexpr int kPixels = 96;

// The label drawn in white on black, as the screens draw their tags; the pixels.
std::vector<uint32_t> Drawn(const wchar_t* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kPixels;
  info.bmiHeader.biHeight = -kPixels;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    std::unique_ptr<platform::Canvas> canvas(platform::Canvas::Create(dc));
    if (canvas) {
      canvas->FillRectangle(0xFF000000u, platform::CanvasRect{0, 0, kPixels, kPixels});
      canvas->DrawString(text, platform::CanvasFont{L"Arial", 12.0f}, 0xFFFFFFFFu, platform::CanvasPoint{48, 30});
    }
  }
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + kPixels * kPixels);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

size_t Lit(const std::vector<uint32_t>& pixels) {
  size_t lit = 0;
  for (uint32_t p : pixels) lit += (p & 0x00FFFFFF) != 0 ? 1 : 0;
  return lit;
}

TEST(AnsiTextUnderWine, ACp1251IdentifierIsDrawnAsItsCyrillicText) {
  ASSERT_EQ(GetACP(), 1251u) << "run through in-cp1251.sh";
  const uintptr_t token = platform::StartGraphics();
  ASSERT_NE(token, 0u);
  {
    trafficscope::TCASScreen screen;
    trafficscope::VehicleRecord vehicle{};
    std::memcpy(vehicle.atcId, kProbaCp1251, sizeof(kProbaCp1251));
    vehicle.distanceNm = 1.0;
    const trafficscope::VehiclePlacement placed = screen.Place(vehicle, 0.0);
    EXPECT_EQ(std::wcscmp(placed.secondLabel, kProba), 0);

    const std::vector<uint32_t> fromBytes = Drawn(placed.secondLabel);
    const std::vector<uint32_t> fromUtf16 = Drawn(kProba);
    EXPECT_GT(Lit(fromUtf16), 100u);
    EXPECT_TRUE(fromBytes == fromUtf16);

    // The byte-for-byte reading ("ÏÐÎÁÀ-12") is another picture: the
    // comparison above can tell them apart.
    wchar_t latin1[sizeof(kProbaCp1251)];
    for (size_t i = 0; i < sizeof(kProbaCp1251); ++i) latin1[i] = static_cast<unsigned char>(kProbaCp1251[i]);
    EXPECT_FALSE(Drawn(latin1) == fromUtf16);
  }
  platform::StopGraphics(token);
}

TEST(AnsiTextUnderWine, AnIdentifierFillingItsFieldIsConvertedWhole) {
  // Ten bytes, no terminator within the field: cut at the field, not lost.
  char field[10];
  std::memset(field, '\xC0', sizeof(field));  // "А" ten times
  wchar_t out[11];
  ASSERT_TRUE(platform::AnsiToWide(field, sizeof(field), out, 11));
  EXPECT_EQ(std::wcslen(out), 10u);
  EXPECT_EQ(out[9], L'А');
}

}  // namespace
