// Byte images of what the host reads out of a gauge module: its Linkage, each
// gauge header and each gauge's first element. Every byte of a structure is
// accounted for: a field holding a pointer reads as what it points to (a
// label such as "&gauge[KS-8]", the text of a name, "null"), every other
// field as its bytes in hex, so an image is the same from run to run and
// between 64-bit builds while still catching any changed value. Bytes that
// belong to no field (alignment padding of the 64-bit layouts; the host's own
// 32-bit layout has none) are returned separately and must all be zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/GaugeFormats.h"

namespace module_image {

enum class Kind {
  kBytes,    // compared byte by byte
  kData,     // a data pointer: its label, "null", or "unknown"
  kCode,     // a function pointer: its label, "null", or "code"
  kText,     // a char*: the quoted text, or "null"
};

struct Field {
  std::string name;
  size_t offset;
  size_t size;
  Kind kind;
};

// What the known addresses are called.
using Labels = std::map<const void*, std::string>;

template <typename Function>
const void* CodeAddress(Function function) {
  return reinterpret_cast<const void*>(function);
}

// One line per field, "name=value", in field order.
std::string Image(const void* object, const std::vector<Field>& fields, const Labels& labels);
// Offsets of the bytes no field covers whose value is not zero.
std::vector<size_t> NonZeroPadding(const void* object, size_t objectSize, const std::vector<Field>& fields);

std::vector<Field> LinkageFields(size_t gaugeSlots);
std::vector<Field> GaugeFields();
std::vector<Field> ElementFields();

// The pointer read from `object` at `offset` (copied out: the host's layouts
// need not keep pointers aligned).
const void* PointerAt(const void* object, size_t offset);

// Labels for every gauge listed at Linkage offset 0x18 (up to the null entry
// or `gaugeSlots`): "&gauge[name]" for its header, "&elements[name]" for the
// variable its element list points at, "&element[name]" for that element.
Labels GaugeLabels(const void* linkage, size_t gaugeSlots);
// The gauge headers listed in Linkage, in order, without the ending null.
std::vector<const host::GAUGEHDR*> ListedGauges(const void* linkage, size_t gaugeSlots);

}  // namespace module_image
