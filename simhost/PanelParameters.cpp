#include "simhost/PanelParameters.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "simhost/TextCase.h"

namespace simhost {
namespace {

// Integers as panels write them: decimal, or hexadecimal after 0x.
bool ParseInt(const std::string& text, int32_t* value) {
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

void PanelParameters::Set(const std::string& name, const std::string& value) { m_values[LowerAscii(name)] = value; }

void PanelParameters::Set(const std::string& name, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.17g", value);
  m_values[LowerAscii(name)] = text;
}

void PanelParameters::Clear(const std::string& name) { m_values.erase(LowerAscii(name)); }

const std::string* PanelParameters::ValueByName(const char* name) const {
  if (m_silent || name == nullptr) return nullptr;
  auto found = m_values.find(LowerAscii(name));
  return found != m_values.end() ? &found->second : nullptr;
}

const std::string* PanelParameters::ValueById(int32_t id) const {
  if (m_silent) return nullptr;
  for (const Declaration& d : m_declarations) {
    if (d.id != id) continue;
    if (const std::string* value = ValueByName(d.name.c_str())) return value;
  }
  return nullptr;
}

bool PanelParameters::GetParameterBool(const char* name, bool* value) const {
  int32_t number = 0;
  const std::string* text = ValueByName(name);
  if (value == nullptr || text == nullptr || !ParseInt(*text, &number)) return false;
  *value = number != 0;
  return true;
}

bool PanelParameters::GetParameterInt(const char* name, int32_t* value) const {
  const std::string* text = ValueByName(name);
  return value != nullptr && text != nullptr && ParseInt(*text, value);
}

bool PanelParameters::GetParameterDouble(const char* name, double* value) const {
  const std::string* text = ValueByName(name);
  return value != nullptr && text != nullptr && ParseDouble(*text, value);
}

bool PanelParameters::GetParameterString(const char* name, const char** value) const {
  const std::string* text = ValueByName(name);
  if (value == nullptr || text == nullptr) return false;
  *value = text->c_str();
  return true;
}

bool PanelParameters::SetupParameter(const char* name, int32_t id, int32_t type) const {
  if (m_silent || name == nullptr) return false;
  m_declarations.push_back(Declaration{name, id, type});
  return true;
}

bool PanelParameters::GetParameterBool(int32_t id, bool* value) const {
  int32_t number = 0;
  const std::string* text = ValueById(id);
  if (value == nullptr || text == nullptr || !ParseInt(*text, &number)) return false;
  *value = number != 0;
  return true;
}

bool PanelParameters::GetParameterInt(int32_t id, int32_t* value) const {
  const std::string* text = ValueById(id);
  return value != nullptr && text != nullptr && ParseInt(*text, value);
}

bool PanelParameters::GetParameterDouble(int32_t id, double* value) const {
  const std::string* text = ValueById(id);
  return value != nullptr && text != nullptr && ParseDouble(*text, value);
}

bool PanelParameters::GetParameterString(int32_t id, const char** value) const {
  const std::string* text = ValueById(id);
  if (value == nullptr || text == nullptr) return false;
  *value = text->c_str();
  return true;
}

}  // namespace simhost
