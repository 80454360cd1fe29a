// A host for the traffic fuzz targets whose every answer comes from the
// fuzzer's bytes: the panel services trafficscope's ImportTable points at
// (token values, user-aircraft variables, the registered "ITrafficInfo"
// object) and the traffic-information interface itself, answering counts
// above the limit it was given (while writing no more than the limit), ids
// that repeat or vanish, numbers that are NaN, infinite or huge, strings
// without terminator within their buffer, and null identifiers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "host/CCallbacks.h"
#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "host/PanelServices.h"
#include "host/Tokens.h"

namespace fuzzhost {

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// The fuzzer's bytes, taken in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  // A number, a fair share of them the ones that break arithmetic.
  double Number() {
    switch (Byte() % 8) {
      case 0: return std::numeric_limits<double>::quiet_NaN();
      case 1: return (Byte() & 1) ? HUGE_VAL : -HUGE_VAL;
      case 2: return (Byte() & 1) ? 1e300 : -1e300;
      case 3: return 0.0;
      case 4: {
        double v;
        const uint64_t bits = static_cast<uint64_t>(U32()) | static_cast<uint64_t>(U32()) << 32;
        std::memcpy(&v, &bits, sizeof(v));
        return v;
      }
      default: return static_cast<int32_t>(U32()) / 65536.0;
    }
  }
  // Up to `most` bytes as text (no terminator inside unless the fuzzer put one).
  std::string Text(size_t most) {
    const size_t n = Byte() % (most + 1);
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(Byte());
    return s;
  }
  bool Empty() const { return m_at >= m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

class Traffic final : public host::ITrafficInfo {
 public:
  explicit Traffic(Bytes& in) : m_in(in) {}
  // The registered object is the interface too (it derives from the panel callback).
  uint32_t HOST_THISCALL AddRef() override { return 1; }
  uint32_t HOST_THISCALL Release() override { return 1; }
  void* HOST_THISCALL QueryInterface(const char* name) override {
    if (m_in.Byte() % 16 == 0) return nullptr;
    return name != nullptr && std::strcmp(name, "ITrafficInfo") == 0 ? static_cast<host::ITrafficInfo*>(this)
                                                                      : nullptr;
  }
  uint32_t HOST_THISCALL GetVersion() override { return 0; }
  host::IAircraftCCallback* HOST_THISCALL CreateAircraftCCallback(uint32_t) override { return nullptr; }
  bool HOST_THISCALL ConvertStringToProperty(const char*, int32_t*) override { return false; }
  bool HOST_THISCALL ConvertPropertyToString(int32_t, const char**) override { return false; }
  bool HOST_THISCALL GetPropertyUnits(int32_t, int32_t*) override { return false; }

  int32_t HOST_THISCALL GetVariableId(const char*) override { return Id(); }
  int32_t HOST_THISCALL GetUnitId(const char*) override { return Id(); }
  uint32_t HOST_THISCALL GetObjectsInRadius(double, uint32_t limit, uint32_t* ids) override {
    const uint32_t answered = m_in.Byte() % 4 == 0 ? m_in.U32() : m_in.Byte();
    const uint32_t written = answered < limit ? answered : limit;
    for (uint32_t i = 0; i < written; ++i) ids[i] = m_in.Byte() % 4 == 0 ? m_in.U32() : 1 + m_in.Byte() % 64;
    return answered;
  }
  uint32_t HOST_THISCALL GetObjectsNearPoint(double, double, double, double, uint32_t, uint32_t*) override {
    return 0;
  }
  // Any nonzero value is a BOOL's true: not only 1.
  host::HostBool HOST_THISCALL GetNumber(uint32_t, int32_t, int32_t, double* value, int32_t) override {
    const uint8_t how = m_in.Byte();
    if (how % 8 == 0) return 0;  // the output untouched
    *value = m_in.Number();
    return how;
  }
  host::HostBool HOST_THISCALL GetString(uint32_t, int32_t, char* buffer, uint32_t size, int32_t) override {
    const std::string text = m_in.Text(40);
    if (size == 0 || m_in.Byte() % 8 == 0) return 0;
    // Within the buffer, but not always terminated.
    std::memset(buffer, 'Z', size);
    std::memcpy(buffer, text.data(), text.size() < size ? text.size() : size);
    if (m_in.Byte() % 2) buffer[(text.size() < size ? text.size() : size - 1)] = '\0';
    return 0x100;
  }
  host::HostBool HOST_THISCALL GetDatabaseInfo(uint32_t, char*, uint32_t, uint32_t*) override { return 0; }
  host::HostBool HOST_THISCALL IsMultiplayerActive() override { return m_in.Byte() % 3 == 0 ? 0x100 : 0; }
  const char* HOST_THISCALL GetPlayerName(uint32_t) override {
    if (m_in.Byte() % 4 == 0) return nullptr;
    m_identifier = m_in.Text(40);
    return m_identifier.c_str();
  }

 private:
  int32_t Id() { return m_in.Byte() % 4 == 0 ? static_cast<int32_t>(m_in.U32()) : m_in.Byte() % 32 - 1; }

  Bytes& m_in;
  std::string m_identifier;
};

// The panel services the module is given; one at a time.
class Panels {
 public:
  Panels(host::ImportEntry* imports, Bytes& in) : m_imports(imports), m_in(in), m_traffic(in) {
    s_current = this;
    std::memset(&m_table, 0, sizeof(m_table));
    m_table.lookup_var = LookupVar;
    m_table.initialize_var = LookupVar;
    m_table.aircraft_varget = AircraftVar;
    m_table.panel_get_registered_c_callback = Registered;
    for (host::ImportEntry* e = imports; e->moduleId != 0; ++e) {
      if (e->moduleId == host::kPanelsModule) e->table = &m_table;
    }
  }
  ~Panels() {
    for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) e->table = nullptr;
    s_current = nullptr;
  }
  Panels(const Panels&) = delete;
  Panels& operator=(const Panels&) = delete;

  // Moves the host clock (TICK18 and ELAPSED_SECONDS) on by `seconds`.
  void Advance(double seconds) { m_seconds += seconds; }
  Bytes& In() { return m_in; }

 private:
  static void HOST_STDCALL LookupVar(host::MODULE_VAR* var) {
    if (var == nullptr) return;
    const double seconds = s_current->m_seconds;
    var->var_value.n = s_current->In().Byte() % 16 == 0 ? s_current->In().Number()
                       : var->id == host::TICK18   ? seconds * 18.0
                                                   : seconds;
  }
  static double HOST_STDCALL AircraftVar(int32_t, int32_t, int32_t) { return s_current->In().Number(); }
  static void* HOST_STDCALL Registered(const char*) {
    if (s_current->In().Byte() % 16 == 0) return nullptr;
    return static_cast<host::IPanelCCallback*>(&s_current->m_traffic);
  }

  static inline Panels* s_current = nullptr;
  host::ImportEntry* m_imports;
  host::PanelServicesTable m_table;
  Bytes& m_in;
  Traffic m_traffic;
  double m_seconds = 1000.0;
};

}  // namespace fuzzhost
