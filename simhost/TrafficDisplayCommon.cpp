/*
 * Walks from a registered name to a drawable one object at a time, each made from the one before,
 * and leaves an error text when a step yields nothing. Names become ids through the panel callback
 * while values pass through the gauge callback, so a display that connected only halfway can still
 * look up names. Property calls check the pointer they need first and fall back to a refusal
 * value.
 */
#include "simhost/TrafficDisplay.h"

#include <limits>
#include <string>

#include "simhost/ModuleCall.h"
#include "simhost/PanelHost.h"

// What every back-end's display does alike: the module's callbacks made and
// released, and the display's properties read and written through them.
namespace simhost {

void TrafficDisplay::ConnectCallbacks(PanelHost& host) {
  const DisplaySetup& setup = m_setup;
  // ForCreate passes these to the drawable's creation below, so they must be set first.
  for (const auto& p : setup.parameters) m_parameters.Set(p.first, p.second);
  m_parameters.SetScale(setup.scale, setup.scale);
  m_panel = static_cast<host::IPanelCCallback*>(host.RegisteredCCallback(setup.callback.c_str()));
  if (m_panel == nullptr) {
    m_error = "no panel callback registered as '" + setup.callback + "'";
    return;
  }
  int32_t kind = -1;
  if (!CallModule([&] { return m_panel->ConvertStringToProperty(setup.element.c_str(), &kind); })) {
    m_error = "'" + setup.callback + "' has no element '" + setup.element + "'";
    return;
  }
  m_aircraft = CallModule([this] { return m_panel->CreateAircraftCCallback(0); });
  if (m_aircraft != nullptr) m_gauge = CallModule([this] { return m_aircraft->CreateGaugeCCallback(); });
  if (m_gauge != nullptr) {
    m_drawable = CallModule([&] { return m_gauge->CreateGaugeCDrawable(kind, m_parameters.ForCreate()); });
  }
  // One message covers three failures, since a null aircraft or gauge callback skips the steps
  // after it.
  if (m_drawable == nullptr) m_error = "the module made no drawable for '" + setup.element + "'";
}

// Also runs after a connection that stopped halfway, hence the null checks. The pointers are not
// cleared, so it may run only once; m_panel was merely looked up in the host and is not released.
void TrafficDisplay::ReleaseCallbacks() {
  if (m_drawable != nullptr) CallModule([this] { m_drawable->Release(); });
  if (m_gauge != nullptr) CallModule([this] { m_gauge->Release(); });
  if (m_aircraft != nullptr) CallModule([this] { m_aircraft->Release(); });
}

int32_t TrafficDisplay::PropertyId(const std::string& name) const {
  int32_t id = -1;
  if (m_panel == nullptr || !CallModule([&] { return m_panel->ConvertStringToProperty(name.c_str(), &id); })) return -1;
  return id;
}

bool TrafficDisplay::SetProperty(const std::string& name, double value) {
  const int32_t id = PropertyId(name);
  return m_gauge != nullptr && id >= 0 && CallModule([&] { return m_gauge->SetPropertyValueDouble(id, value); });
}

double TrafficDisplay::Property(int32_t id) const {
  double value = std::numeric_limits<double>::quiet_NaN();
  if (m_gauge == nullptr || id < 0 || !CallModule([&] { return m_gauge->GetPropertyValueDouble(id, &value); })) {
    // A refused read gives NaN even if the module wrote to value before refusing.
    return std::numeric_limits<double>::quiet_NaN();
  }
  return value;
}

std::string TrafficDisplay::TextProperty(int32_t id) const {
  const char* text = nullptr;
  if (m_gauge == nullptr || id < 0) return "";
  if (!CallModule([&] { return m_gauge->GetPropertyValueString(id, &text); }) || text == nullptr) return "";
  // The characters are copied into the returned string, so callers never hold the module's
  // pointer.
  return text;
}

void TrafficDisplay::ReadTextProperty(int32_t id, std::string* out) const {
  const char* text = nullptr;
  if (m_gauge == nullptr || id < 0 || !m_gauge->GetPropertyValueString(id, &text) || text == nullptr) text = "";
  out->assign(text);
}

bool TrafficDisplay::IsTextProperty(int32_t id) const {
  int32_t units = host::kPropertyUnitsUnknown;
  return m_panel != nullptr && id >= 0 && m_panel->GetPropertyUnits(id, &units) && units == host::kPropertyUnitsString;
}

}  // namespace simhost
