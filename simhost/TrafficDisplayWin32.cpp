// The Windows simhost draws no traffic displays: the module there draws
// through GDI+ on a device context, which this host does not make. A display
// says so and stays empty.
#include "simhost/TrafficDisplay.h"

#include <limits>

namespace simhost {

TrafficDisplay::TrafficDisplay(PanelHost&, const DisplaySpec& spec) : m_spec(spec) {
  m_error = "traffic displays are drawn by the native simhost only";
}
TrafficDisplay::~TrafficDisplay() = default;
bool TrafficDisplay::Frame() { return false; }
bool TrafficDisplay::WritePng(const std::string&) const { return false; }
uint32_t TrafficDisplay::Pixel(int, int) const { return 0; }
int32_t TrafficDisplay::PropertyId(const std::string&) const { return -1; }
bool TrafficDisplay::SetProperty(const std::string&, double) { return false; }
double TrafficDisplay::Property(const std::string&) const { return std::numeric_limits<double>::quiet_NaN(); }
std::string TrafficDisplay::TextProperty(const std::string&) const { return ""; }

}  // namespace simhost
