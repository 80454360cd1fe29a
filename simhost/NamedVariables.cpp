/*
 * Keeps the variables in one vector whose index is the id, with a map from name to index. Entries
 * are not erased: Unregister only clears the live flag, so ids stay valid and a name registered
 * again gets its old id and value back. Values are converted on the way in and out, so writer and
 * reader may use different units.
 */
#include "simhost/NamedVariables.h"

#include "simhost/Units.h"

namespace simhost {

int32_t NamedVariables::Check(std::string_view name) const {
  auto found = m_ids.find(name);
  return found != m_ids.end() && m_entries[found->second].live ? found->second : -1;
}

int32_t NamedVariables::Register(std::string_view name) {
  auto found = m_ids.find(name);
  if (found != m_ids.end()) {
    m_entries[found->second].live = true;
    return found->second;
  }
  const int32_t id = static_cast<int32_t>(m_entries.size());
  m_entries.push_back(Entry{std::string(name), 0.0, true});
  m_ids.emplace(std::string(name), id);
  // Counts new entries only; a name revived, or made earlier by Preset, has returned above.
  ++m_registrations;
  return id;
}

void NamedVariables::Unregister(std::string_view name) {
  auto found = m_ids.find(name);
  if (found != m_ids.end()) m_entries[found->second].live = false;
}

double NamedVariables::Get(int32_t id, int32_t units) const {
  if (id < 0 || id >= static_cast<int32_t>(m_entries.size()) || !m_entries[id].live) return 0.0;
  return FromBaseUnits(m_entries[id].baseValue, units);
}

void NamedVariables::Set(int32_t id, double value, int32_t units) {
  if (id < 0 || id >= static_cast<int32_t>(m_entries.size()) || !m_entries[id].live) return;
  m_entries[id].baseValue = ToBaseUnits(value, units);
}

const char* NamedVariables::NameOf(int32_t id) const {
  if (id < 0 || id >= static_cast<int32_t>(m_entries.size())) return nullptr;
  return m_entries[id].name.c_str();
}

void NamedVariables::Preset(std::string_view name, double value, int32_t units) {
  auto found = m_ids.find(name);
  if (found == m_ids.end()) {
    const int32_t id = static_cast<int32_t>(m_entries.size());
    // Not live, so Check answers -1 and Get answers 0 until Register finds the name and turns it
    // live.
    m_entries.push_back(Entry{std::string(name), 0.0, false});
    found = m_ids.emplace(std::string(name), id).first;
  }
  m_entries[found->second].baseValue = ToBaseUnits(value, units);
}

void NamedVariables::SetByName(std::string_view name, double value, int32_t units) {
  Set(Register(name), value, units);
}

double NamedVariables::GetByName(std::string_view name, int32_t units) const {
  return Get(Check(name), units);
}

}  // namespace simhost
