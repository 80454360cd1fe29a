// The least work a save or a restore of the module's section can do, for the
// flight save benchmark to be read against (a program, not a test): plain
// C++ over stdio, no code of the modules.
//   flight_save_floor save FLIGHT   reads FLIGHT once, copies it with the
//                                   section [Ralvi Zenta] replaced by 112 keys,
//                                   writes the copy beside it and renames it over
//   flight_save_floor restore FLIGHT  reads FLIGHT once and converts the
//                                   section's values to numbers
// Under `valgrind --tool=callgrind --collect-atstart=no` only that work counts;
// without valgrind it prints the work's wall time.
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kHeader[] = "[Ralvi Zenta]";

bool ReadFile(const char* path, std::string* text) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  text->resize(static_cast<size_t>(size));
  const bool ok = std::fread(text->data(), 1, text->size(), f) == text->size();
  std::fclose(f);
  return ok;
}

// Where the section's header line starts and where the section ends (the next
// header line, or the end): each line's first byte looked at once.
void FindSection(const std::string& text, size_t* begin, size_t* end) {
  *begin = *end = text.size();
  const char* data = text.data();
  size_t at = 0;
  while (at < text.size()) {
    const void* lf = std::memchr(data + at, '\n', text.size() - at);
    const size_t next = lf != nullptr ? static_cast<const char*>(lf) - data + 1 : text.size();
    if (data[at] == '[') {
      if (*begin == text.size()) {
        if (text.compare(at, sizeof kHeader - 1, kHeader) == 0) *begin = at;
      } else {
        *end = at;
        return;
      }
    }
    at = next;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: flight_save_floor save|restore FLIGHT\n");
    return 2;
  }
  const bool save = std::strcmp(argv[1], "save") == 0;
  const char* path = argv[2];
  const auto start = std::chrono::steady_clock::now();
  CALLGRIND_TOGGLE_COLLECT;
  std::string text;
  if (!ReadFile(path, &text)) return 1;
  size_t begin = 0;
  size_t end = 0;
  FindSection(text, &begin, &end);
  int result = 0;
  if (save) {
    std::string out;
    out.reserve(text.size() + 4096);
    out.append(text, 0, begin);
    out += kHeader;
    out += "\r\n";
    char line[64];
    for (int i = 0; i < 112; ++i) {
      const int n = std::snprintf(line, sizeof line, "Key%d=%f\r\n", i, i * 0.5);
      out.append(line, static_cast<size_t>(n));
    }
    out.append(text, end, std::string::npos);
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0 ||
        std::rename(temporary.c_str(), path) != 0) {
      result = 1;
    }
  } else {
    double sum = 0.0;
    size_t at = begin;
    while (at < end) {
      const void* lf = std::memchr(text.data() + at, '\n', end - at);
      const size_t next = lf != nullptr ? static_cast<const char*>(lf) - text.data() + 1 : end;
      const void* equals = std::memchr(text.data() + at, '=', next - at);
      if (equals != nullptr) sum += std::strtod(static_cast<const char*>(equals) + 1, nullptr);
      at = next;
    }
    result = sum == -1.0 ? 1 : 0;  // keeps the conversions
  }
  CALLGRIND_TOGGLE_COLLECT;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu bytes, the section at %zu..%zu, %.3f ms\n", save ? "saved" : "restored", text.size(), begin,
              end, ms);
  return result;
}
