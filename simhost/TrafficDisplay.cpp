/*
 * Draws a module's drawable into one in-memory cairo image and reads that image back as a PNG or
 * as single pixels. The constructor makes the image and its context before it connects to the
 * module. Each Frame draws on that same context, so WritePng and Pixel see whatever the latest
 * drawing left there.
 */
#include "simhost/TrafficDisplay.h"

#include <cairo.h>

#include <cmath>
#include <limits>
#include <vector>

#include "simhost/ModuleCall.h"
#include "simhost/PanelHost.h"
#include "simhost/PngFile.h"

namespace simhost {

struct TrafficDisplay::Surface {
  cairo_surface_t* image;
  cairo_t* cr;
  std::vector<unsigned char> pngRow;  // kept for the next frame written
};

TrafficDisplay::TrafficDisplay(PanelHost& host, const DisplaySetup& setup) : m_setup(setup) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, setup.widthPx, setup.heightPx);
  m_surface = new Surface{image, cairo_create(image), {}};
  ConnectCallbacks(host);
}

TrafficDisplay::~TrafficDisplay() {
  // Draw hands the module this cairo context, so the module's objects go while the context and
  // image still exist.
  ReleaseCallbacks();
  cairo_destroy(m_surface->cr);
  cairo_surface_destroy(m_surface->image);
  delete m_surface;
}

bool TrafficDisplay::Frame() {
  if (m_drawable == nullptr) return false;
  CallModule([this] { m_drawable->Update(); });
  const bool rendered = CallModule([this] {
    return m_drawable->Draw(m_parameters.ForDraw(), host::PIXPOINT{m_setup.widthPx, m_setup.heightPx}, m_surface->cr,
                            nullptr);
  });
  if (rendered) ++m_renders;
  return rendered;
}

bool TrafficDisplay::WritePng(const std::string& path) const {
  cairo_surface_t* image = m_surface->image;
  // Drawing that cairo still holds back must reach the image before its bytes are read directly.
  cairo_surface_flush(image);
  return WriteArgbPng(path, cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                      cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image), &m_surface->pngRow);
}

uint32_t TrafficDisplay::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_setup.widthPx || y >= m_setup.heightPx) return 0;
  cairo_surface_flush(m_surface->image);
  const unsigned char* data = cairo_image_surface_get_data(m_surface->image);
  const int stride = cairo_image_surface_get_stride(m_surface->image);
  // The stride counts bytes, four to a pixel: with a stride of 1024, x = 3 and y = 2 read at byte
  // 2 * 1024 + 3 * 4 = 2060.
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

}  // namespace simhost
