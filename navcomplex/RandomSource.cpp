#include "navcomplex/RandomSource.h"

#include <cstdlib>
#include <ctime>

namespace navcomplex {
namespace {

void SeedCLibrary(uint32_t seed) { std::srand(seed); }

int32_t DrawCLibrary() {
  // The Windows runtime draws 15 bits; glibc draws 31, whose low 15 serve the same range.
  return static_cast<int32_t>(std::rand() & kRandomMax);
}

const RandomSource kCLibrary = {SeedCLibrary, DrawCLibrary};
const RandomSource* g_source = &kCLibrary;

}  // namespace

void SeedRandomWithTime() {
  if (g_source->seed != nullptr) g_source->seed(static_cast<uint32_t>(std::time(nullptr)));
}

int32_t DrawRandom() {
  if (g_source->draw == nullptr) return 0;
  int32_t value = g_source->draw();
  if (value < 0) return 0;
  return value > kRandomMax ? kRandomMax : value;
}

void SetRandomSource(const RandomSource* source) { g_source = source != nullptr ? source : &kCLibrary; }

}  // namespace navcomplex
