/*
 * Reads and writes a display's properties by name. PropertyId has the panel callback turn the name
 * into the module's number, and the other functions hand that number to the gauge callback. With
 * either callback null, or a name the module does not know, reads give NaN or an empty string and
 * writes give false.
 */
#include "simhost/TrafficDisplay.h"

#include <limits>
#include <string>

// The display's properties, read and written through the module's callbacks:
// the same on every back-end.
namespace simhost {

int32_t TrafficDisplay::PropertyId(const std::string& name) const {
  int32_t id = -1;
  if (m_panel == nullptr || !m_panel->ConvertStringToProperty(name.c_str(), &id)) return -1;
  return id;
}

bool TrafficDisplay::SetProperty(const std::string& name, double value) {
  const int32_t id = PropertyId(name);
  return m_gauge != nullptr && id >= 0 && m_gauge->SetPropertyValueDouble(id, value);
}

double TrafficDisplay::Property(const std::string& name) const {
  const int32_t id = PropertyId(name);
  double value = std::numeric_limits<double>::quiet_NaN();
  if (m_gauge == nullptr || id < 0 || !m_gauge->GetPropertyValueDouble(id, &value)) {
    // Whatever a refused call left in value is dropped.
    return std::numeric_limits<double>::quiet_NaN();
  }
  return value;
}

std::string TrafficDisplay::TextProperty(const std::string& name) const {
  const int32_t id = PropertyId(name);
  const char* text = nullptr;
  if (m_gauge == nullptr || id < 0 || !m_gauge->GetPropertyValueString(id, &text) || text == nullptr) return "";
  return text;
}

}  // namespace simhost
