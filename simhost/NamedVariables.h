// The host's named variables: ids handed out in registration order from 0,
// values kept in base units (Units.h). An unknown id reads 0 and ignores writes.
// Lookups by name build no string: a module may check a name every frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

class NamedVariables {
 public:
  int32_t Check(std::string_view name) const;  // -1 when not registered
  int32_t Register(std::string_view name);     // the existing id when already there
  void Unregister(std::string_view name);
  double Get(int32_t id, int32_t units) const;
  void Set(int32_t id, double value, int32_t units);
  const char* NameOf(int32_t id) const;  // null for an unknown id

  // A value waiting for its variable, as a panel's starting state: the entry
  // is made without registering the name (checks still answer -1), and the
  // module that registers it finds the value. A registered name is set.
  void Preset(std::string_view name, double value, int32_t units);

  // Convenience for scenarios and tests: by name, registering when needed.
  void SetByName(std::string_view name, double value, int32_t units);
  double GetByName(std::string_view name, int32_t units) const;

  struct Entry {
    std::string name;
    double baseValue = 0.0;
    bool live = true;
  };
  const std::vector<Entry>& Entries() const { return m_entries; }
  int32_t RegistrationCount() const { return m_registrations; }

 private:
  std::vector<Entry> m_entries;
  std::map<std::string, int32_t, std::less<>> m_ids;
  int32_t m_registrations = 0;
};

}  // namespace simhost
