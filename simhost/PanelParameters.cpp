/*
 * Keeps a panel's parameters by name and answers an element's reads, by name or by declared id,
 * from values parsed when they were set. SetupParameter only adds to the list of declarations; the
 * first read by id after a change builds an index from id to value, and m_resolved says whether
 * that index still holds. The index points into the map, whose entries stay put while others come
 * and go, so only a new name, a removed one or a new declaration makes it stale.
 */
#include "simhost/PanelParameters.h"

#include <cstdio>
#include <cstdlib>

namespace simhost {
namespace {

// Integers as panels write them: decimal, or hexadecimal after 0x.
bool ParseInt(const std::string& text, int32_t* value) {
  // Only the leading number counts: "1.5" reads as 1 and "12 nm" as 12, while text that starts
  // with no number, the empty one included, fails and leaves *value alone.
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 0);
  if (end == text.c_str()) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

bool ParseDouble(const std::string& text, double* value) {
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  *value = parsed;
  return true;
}

}  // namespace

void PanelParameters::Set(const std::string& name, const std::string& value) {
  auto found = m_values.find(name);
  if (found == m_values.end()) {
    found = m_values.emplace(name, Value{}).first;
    m_resolved = false;  // a declared name may have a value now
  }
  // Overwriting in place keeps the entry's address, so the index needs no rebuild. intValue and
  // doubleValue keep an earlier number when the new text is none, which is why readers must look
  // at isInt and isDouble first.
  Value& v = found->second;
  v.text = value;
  v.isInt = ParseInt(v.text, &v.intValue);
  v.isDouble = ParseDouble(v.text, &v.doubleValue);
}

void PanelParameters::Set(const std::string& name, double value) {
  char text[64];
  // Seventeen significant digits bring any finite double back exactly; 3.0 becomes "3" and so
  // reads as an integer too.
  std::snprintf(text, sizeof(text), "%.17g", value);
  Set(name, std::string(text));
}

void PanelParameters::Clear(const std::string& name) {
  const auto found = m_values.find(name);
  if (found == m_values.end()) return;
  m_values.erase(found);
  m_resolved = false;
}

const PanelParameters::Value* PanelParameters::ValueByName(const char* name) const {
  if (m_silent || name == nullptr) return nullptr;
  auto found = m_values.find(name);
  return found != m_values.end() ? &found->second : nullptr;
}

const PanelParameters::Value* PanelParameters::ValueById(int32_t id) const {
  if (m_silent) return nullptr;
  if (!m_resolved) {
    // Each id's value, found once (the first declaration of the id whose
    // name has one): draws read by id every frame. Ids are small numbers
    // from 0; any other is looked for among the declarations.
    m_valuesById.clear();
    for (const Declaration& d : m_declarations) {
      if (d.id < 0 || d.id >= kMostIndexedIds) continue;
      if (static_cast<size_t>(d.id) >= m_valuesById.size()) m_valuesById.resize(static_cast<size_t>(d.id) + 1);
      // If two names share id 5 and the panel gives only the second, slot 5 is still null when the
      // second is reached and takes its value.
      if (m_valuesById[static_cast<size_t>(d.id)] == nullptr) {
        m_valuesById[static_cast<size_t>(d.id)] = ValueByName(d.name.c_str());
      }
    }
    m_resolved = true;
  }
  if (id >= 0 && static_cast<size_t>(id) < m_valuesById.size()) return m_valuesById[static_cast<size_t>(id)];
  // An indexable id beyond the table's end was never declared, so the search below is left to ids
  // under 0 or from kMostIndexedIds up.
  if (id >= 0 && id < kMostIndexedIds) return nullptr;
  for (const Declaration& d : m_declarations) {
    if (d.id != id) continue;
    if (const Value* value = ValueByName(d.name.c_str())) return value;
  }
  return nullptr;
}

namespace {

bool AsBool(const PanelParameters::Value* v, bool* value) {
  if (value == nullptr || v == nullptr || !v->isInt) return false;
  *value = v->intValue != 0;
  return true;
}
bool AsInt(const PanelParameters::Value* v, int32_t* value) {
  if (value == nullptr || v == nullptr || !v->isInt) return false;
  *value = v->intValue;
  return true;
}
bool AsDouble(const PanelParameters::Value* v, double* value) {
  if (value == nullptr || v == nullptr || !v->isDouble) return false;
  *value = v->doubleValue;
  return true;
}
// The caller gets the stored text itself, valid only until that parameter is set again or cleared.
bool AsString(const PanelParameters::Value* v, const char** value) {
  if (value == nullptr || v == nullptr) return false;
  *value = v->text.c_str();
  return true;
}

}  // namespace

bool PanelParameters::GetParameterBool(const char* name, bool* value) const { return AsBool(ValueByName(name), value); }
bool PanelParameters::GetParameterInt(const char* name, int32_t* value) const { return AsInt(ValueByName(name), value); }
bool PanelParameters::GetParameterDouble(const char* name, double* value) const {
  return AsDouble(ValueByName(name), value);
}
bool PanelParameters::GetParameterString(const char* name, const char** value) const {
  return AsString(ValueByName(name), value);
}

bool PanelParameters::SetupParameter(const char* name, int32_t id, int32_t type) const {
  if (m_silent || name == nullptr) return false;
  m_declarations.push_back(Declaration{name, id, type});
  m_resolved = false;
  return true;
}

bool PanelParameters::GetParameterBool(int32_t id, bool* value) const { return AsBool(ValueById(id), value); }
bool PanelParameters::GetParameterInt(int32_t id, int32_t* value) const { return AsInt(ValueById(id), value); }
bool PanelParameters::GetParameterDouble(int32_t id, double* value) const { return AsDouble(ValueById(id), value); }
bool PanelParameters::GetParameterString(int32_t id, const char** value) const {
  return AsString(ValueById(id), value);
}

}  // namespace simhost
