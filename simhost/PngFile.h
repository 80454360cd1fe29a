// Pictures the host writes often (the traffic displays' frames) as PNG files,
// compressed for speed rather than size: a 256 x 256 frame takes about a
// fifth of the work of Cairo's own writer for a file about twice as large
// (still a few kilobytes), and decodes to the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

// Writes `widthPx` x `heightPx` pixels of Cairo's ARGB32 format (native
// 32-bit words, colour premultiplied by alpha; `strideBytes` from one row to
// the next) to `localPath` (replaced) as an 8-bit RGBA PNG, unpremultiplied
// as Cairo does. `row` is room for one converted row, kept by the caller so
// that a write allocates as little as it can. False when the file cannot be
// written.
bool WriteArgbPng(const std::string& localPath, const unsigned char* pixels, int widthPx, int heightPx,
                  int strideBytes, std::vector<unsigned char>* row);

}  // namespace simhost
