// The Windows simhost's traffic displays: the "device context" is a memory DC
// with a 32-bit top-down DIB section selected, as a panel's is; frames are
// saved as PNG through GDI+ (the module draws through GDI+ too).
#include "simhost/TrafficDisplay.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cmath>
#include <limits>
#include <string>

#include "simhost/ModuleCall.h"
#include "simhost/PanelHost.h"

namespace simhost {
namespace {

const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

}  // namespace

// Members start null or zero so that the destructor can tell which were made. The bits belong to
// the bitmap and go with it.
struct TrafficDisplay::Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* bits = nullptr;
  ULONG_PTR gdiplusToken = 0;
};

TrafficDisplay::TrafficDisplay(PanelHost& host, const DisplaySetup& setup) : m_setup(setup) {
  Surface* surface = new Surface;
  m_surface = surface;
  Gdiplus::GdiplusStartupInput input;
  // Started before the module's objects are made and shut down after their release, because the
  // module draws through GDI+ too. If startup fails the token stays 0 and the destructor skips the
  // shutdown.
  Gdiplus::GdiplusStartup(&surface->gdiplusToken, &input, nullptr);
  surface->dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = setup.widthPx;
  // A negative height puts the top row first in memory, which Pixel relies on when it counts rows
  // down from y = 0.
  info.bmiHeader.biHeight = -setup.heightPx;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  surface->bitmap = CreateDIBSection(surface->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  surface->bits = static_cast<uint32_t*>(bits);
  // The bitmap the DC came with is kept so that the destructor can select it back: GDI does not
  // delete a bitmap that is still selected into a DC.
  if (surface->bitmap != nullptr) surface->previous = SelectObject(surface->dc, surface->bitmap);

  ConnectCallbacks(host);
}

TrafficDisplay::~TrafficDisplay() {
  ReleaseCallbacks();
  Surface* surface = m_surface;
  if (surface->previous != nullptr) SelectObject(surface->dc, surface->previous);
  if (surface->bitmap != nullptr) DeleteObject(surface->bitmap);
  if (surface->dc != nullptr) DeleteDC(surface->dc);
  if (surface->gdiplusToken != 0) Gdiplus::GdiplusShutdown(surface->gdiplusToken);
  delete surface;
}

bool TrafficDisplay::Frame() {
  if (m_drawable == nullptr || m_surface->bits == nullptr) return false;
  CallModule([this] { m_drawable->Update(); });
  const bool rendered = CallModule([this] {
    return m_drawable->Draw(m_parameters.ForDraw(), host::PIXPOINT{m_setup.widthPx, m_setup.heightPx}, m_surface->dc,
                            nullptr);
  });
  if (rendered) ++m_renders;
  // GDI may batch its calls; flushing finishes them before Pixel reads the bits directly.
  GdiFlush();
  return rendered;
}

bool TrafficDisplay::WritePng(const std::string& path) const {
  if (m_surface->bitmap == nullptr) return false;
  Gdiplus::GpBitmap* image = nullptr;
  if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(m_surface->bitmap, nullptr, &image) != Gdiplus::Ok) return false;
  const std::wstring wide(path.begin(), path.end());
  // The result is held in a variable so that the image is disposed of whether or not the save
  // worked.
  const bool saved = Gdiplus::DllExports::GdipSaveImageToFile(image, wide.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
  Gdiplus::DllExports::GdipDisposeImage(image);
  return saved;
}

uint32_t TrafficDisplay::Pixel(int x, int y) const {
  if (m_surface->bits == nullptr || x < 0 || y < 0 || x >= m_setup.widthPx || y >= m_setup.heightPx) return 0;
  // Rows of 32-bit pixels need no padding, so the index counts whole pixels: at width 256, x = 3
  // and y = 2 give 2 * 256 + 3 = 515.
  return m_surface->bits[y * m_setup.widthPx + x];
}

}  // namespace simhost
