// One usable section of the sound definition file, as loaded: what it
// watches, when it fires and what it plays and writes. Built once per load;
// afterwards only the current and previous values change.
//
// Names are resolved when the entry is built: each pair's variable id
// (-1 when the dictionary of the entry's source type does not list it), the
// wave and the waves of the stop list (null when the player does not hold
// them), the key trigger (none when the key event is not listed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/GaugeFormats.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndTokenKey.h"
#include "zentasys/sound/SndWave.h"

class SndPlayer;

enum SndSourceType : int32_t {
  TokenVariables = 0,     // host token variables (tokenIds)
  AircraftVariables = 1,  // aircraft variables (aircraftVarIds), read in "number"
};

enum SndPlayMode : int32_t {
  kPlayAlways = 0,  // PlayWave
  kPlayIfIdle = 1,  // PlayWaveIfIdle
  kPlayRestart = 2,  // RestartWave
};

// Storage for the entries' arrays, which are fixed in size once an entry is
// built: handed out from blocks of some kilobytes and freed all at once with
// the arena (which the sounder keeps as long as its entries), so that an
// entry costs one allocation of its own. Only for types without a destructor.
class SndArena {
 public:
  SndArena() = default;
  SndArena(const SndArena&) = delete;
  SndArena& operator=(const SndArena&) = delete;

  // `count` value-initialised T (null for none). Throws std::bad_alloc.
  template <typename T>
  T* Allocate(size_t count) {
    T* items = Uninitialized<T>(count);
    if (items != nullptr) std::uninitialized_value_construct_n(items, count);
    return items;
  }
  // Room for `count` T not built yet: the caller builds each in place before
  // anything reads it. Null for none. Throws std::bad_alloc.
  template <typename T>
  T* Uninitialized(size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructor");
    if (count == 0) return nullptr;
    return static_cast<T*>(Bytes(count * sizeof(T), alignof(T)));
  }

  // A T built in the arena, whose destructor the holder runs (Destroy): for
  // the entries themselves, which own lists and strings. Throws std::bad_alloc.
  template <typename T, typename... Args>
  T* Make(Args&&... args) {
    return new (Bytes(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }
  struct Destroy {
    template <typename T>
    void operator()(T* item) const {
      item->~T();
    }
  };

 private:
  static constexpr size_t kBlockBytes = 16 * 1024;
  void* Bytes(size_t size, size_t align) {
    size_t at = (m_used + align - 1) & ~(align - 1);
    if (m_blocks.empty() || at + size > m_blockBytes) {
      m_blockBytes = size > kBlockBytes ? size : kBlockBytes;
      m_blocks.emplace_back(new std::byte[m_blockBytes]);  // aligned for any fundamental type
      at = 0;
    }
    m_used = at + size;
    return m_blocks.back().get() + at;
  }

  std::vector<std::unique_ptr<std::byte[]>> m_blocks;
  size_t m_blockBytes = 0;  // of the last block
  size_t m_used = 0;        // bytes of the last block handed out
};

// A run of T in an SndArena, read like a vector that no longer grows.
template <typename T>
class SndSlice {
 public:
  SndSlice() = default;
  SndSlice(T* items, size_t count) : m_items(items), m_count(count) {}
  T* begin() const { return m_items; }
  T* end() const { return m_items + m_count; }
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  T& operator[](size_t i) const { return m_items[i]; }
  T& front() const { return m_items[0]; }

 private:
  T* m_items = nullptr;
  size_t m_count = 0;
};

// One token/expression pair, in the byte order of its key ("token1",
// "token10", ..., "token2"). Its texts are views of the definition file's
// text, which the sounder keeps while it has entries.
struct SndPair {
  uint32_t n = 0;  // "token<n>" and "expr<n>"
  std::string_view variable;
  SndCondition condition;
  int32_t variableId = -1;
  double* current = nullptr;   // into SndEntry::currentValues ("logic" entries only)
  double* previous = nullptr;  // into SndEntry::previousValues
};

// A pair whose variable resolved, as the update reads it.
struct SndReading {
  // A token pair's record in the module's token table (never null: a token
  // the table does not hold reads as a record of 0); null for an
  // aircraft-variable pair, whose value is asked of the host on every read.
  const host::MODULE_VAR* token = nullptr;
  int32_t variableId = -1;
  // The pair's condition holds for exactly the values in [low, high].
  double low = 0.0;
  double high = 0.0;
  double* current = nullptr;
  double* previous = nullptr;
};

// Its arrays (SndSlice) are held by the sounder's SndArena.
struct SndEntry {
  SndEntry(std::string_view section, std::string_view waveFile) : sectionName(section), waveName(waveFile) {}

  // One value per distinct variable of the pairs (pairs naming the same
  // variable share it), in the order of first use; fixed in size at load.
  // Only a "logic" entry keeps them: it fires when its value changes.
  SndSlice<double> currentValues;
  SndSlice<double> previousValues;
  std::vector<std::unique_ptr<CNamedVar>> checkList;
  std::vector<std::unique_ptr<CNamedVar>> inverseCheckList;
  std::vector<std::unique_ptr<CNamedVar>> resetList;
  std::vector<std::unique_ptr<CNamedVar>> setList;
  SndSlice<std::string_view> stopList;  // views of the definition file's text
  SndPlayer* player = nullptr;
  std::unique_ptr<SndTokenKey> keyTrigger;
  // Views of the definition file's text (cut to 255 characters by the reader).
  std::string_view sectionName;
  std::string_view waveName;
  int32_t sourceType = -1;
  bool loop = false;
  int32_t playMode = 0;
  int32_t volumeCb = 0;
  bool changeMode = false;
  bool external = false;
  bool playflag = false;
  int32_t keyEventId = -1;
  std::string_view keyCondition;  // a view of the definition file's text

  // Resolved at load: the pairs (the section's "token<n>" and "expr<n>").
  SndSlice<SndPair> pairs;
  SndSlice<SndReading> readings;  // the pairs whose variable resolved, in their order
  // How the update evaluates it, and whether a trigger has lists to check
  // and flags to write, decided once the entry is complete.
  enum class Evaluation : uint8_t {
    kNever,     // a source type that is neither 0 nor 1
    kChange,    // "logic" with a resolvable pair: fires when the first one changes
    kTokens,    // type 0: every condition holds
    kAircraft,  // type 1: every condition holds
  };
  Evaluation evaluation = Evaluation::kNever;
  bool checksFlags = false;  // a trigger checks: checkflag or checkflaginv lists names (never for kChange)
  bool writesFlags = false;  // a trigger writes: nameofflag or resetflag lists names (never for kChange)
  SndWave* wave = nullptr;
  SndSlice<SndWave*> stopWaves;  // known waves of the stop list, in order
  SndSlice<std::string_view> stopWaveNames;  // their names, as stopWaves
};

// `text` split at every comma; nothing trimmed, empty names kept ("a,,b" is
// three names), so a list has one name more than it has commas. Each name is
// cut to 255 characters.
std::vector<std::string> SplitList(std::string_view text);
constexpr size_t kListNameChars = 255;
// The names of SplitList handed to `use` in order, as views of `text`.
template <typename Use>
void ForEachListItem(std::string_view text, Use use) {
  for (;;) {
    const size_t comma = text.find(',');
    use(text.substr(0, comma).substr(0, kListNameChars));
    if (comma == std::string_view::npos) return;
    text.remove_prefix(comma + 1);
  }
}

// Whether a named variable's value counts as set: its truncation toward zero
// as a 64-bit integer has non-zero low 32 bits (0.5, -0.9 and 2^32 are not
// set). Non-finite values and magnitudes beyond 2^63 are not set.
bool FlagIsSet(double value);
