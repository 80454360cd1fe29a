/*
 * Writes Cairo ARGB32 pixels to a PNG file through libpng, one row at a time. WriteArgbPng checks
 * the input, sizes the row buffer, and opens and closes the file; Encode drives libpng and has
 * Unpremultiply convert each row into that buffer just before it is written. Holding the buffer
 * and the file outside Encode means that a libpng failure jumping back there loses neither.
 */
#include "simhost/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace simhost {
namespace {

// One row, premultiplied ARGB words to straight RGBA bytes (Cairo's rounding).
void Unpremultiply(const uint32_t* in, int widthPx, unsigned char* out) {
  for (int x = 0; x < widthPx; ++x, out += 4) {
    const uint32_t pixel = in[x];
    const uint32_t alpha = pixel >> 24;
    const uint32_t r = (pixel >> 16) & 0xFF;
    const uint32_t g = (pixel >> 8) & 0xFF;
    const uint32_t b = pixel & 0xFF;
    if (alpha == 0xFF) {
      out[0] = static_cast<unsigned char>(r);
      out[1] = static_cast<unsigned char>(g);
      out[2] = static_cast<unsigned char>(b);
    } else if (alpha == 0) {
      out[0] = out[1] = out[2] = 0;
    } else {
      // Adding half of alpha rounds to nearest: alpha 128 with red 64 gives (16320 + 64) / 128 =
      // 128. The result fits a byte as long as no colour exceeds its alpha, as in premultiplied
      // pixels.
      out[0] = static_cast<unsigned char>((r * 255 + alpha / 2) / alpha);
      out[1] = static_cast<unsigned char>((g * 255 + alpha / 2) / alpha);
      out[2] = static_cast<unsigned char>((b * 255 + alpha / 2) / alpha);
    }
    out[3] = static_cast<unsigned char>(alpha);
  }
}

// libpng reports a failure by longjmp: nothing with a destructor lives here.
bool Encode(std::FILE* file, const unsigned char* pixels, int widthPx, int heightPx, int strideBytes,
            unsigned char* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp must come after both structs exist and before the calls below: an error in one of them
  // returns here with a nonzero value, and the structs are freed.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(widthPx), static_cast<png_uint_32>(heightPx), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // No row filter and zlib's fastest level: the frames are mostly one flat
  // colour, which this still packs to a few kilobytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, info);
  for (int y = 0; y < heightPx; ++y) {
    Unpremultiply(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * strideBytes), widthPx, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteArgbPng(const std::string& localPath, const unsigned char* pixels, int widthPx, int heightPx,
                  int strideBytes, std::vector<unsigned char>* row) {
  // Checked before the file is opened, so refused input leaves an existing file as it was.
  if (pixels == nullptr || row == nullptr || widthPx <= 0 || heightPx <= 0 || strideBytes < widthPx * 4) return false;
  row->resize(static_cast<size_t>(widthPx) * 4);
  std::FILE* file = std::fopen(localPath.c_str(), "wb");
  if (file == nullptr) return false;
  const bool encoded = Encode(file, pixels, widthPx, heightPx, strideBytes, row->data());
  // Closed whether or not encoding worked; fclose writes out what is still buffered, so a full
  // disk may show only here.
  const bool closed = std::fclose(file) == 0;
  return encoded && closed;
}

}  // namespace simhost
