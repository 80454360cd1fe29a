// libFuzzer target for condition texts ("expr<n>", "keyparam"): any bytes are
// a condition. It must parse without reading past the text, give a number
// that is a float widened (never NaN), and find an operator exactly when the
// text holds "&eq", "&gt" or "&lt".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zentasys/sound/SndCondition.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view covers exactly the input: a read past it is AddressSanitizer's to catch.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SndCondition parsed = ParseCondition(text);
  const bool hasOperator = text.find("&eq") != std::string_view::npos || text.find("&gt") != std::string_view::npos ||
                           text.find("&lt") != std::string_view::npos;
  Require((parsed.op != OpNone) == hasOperator);
  Require(!std::isnan(parsed.number));
  Require(parsed.number == static_cast<double>(static_cast<float>(parsed.number)));
  if (parsed.op == OpNone) Require(!parsed.Holds(parsed.number));
  return 0;
}
