// libFuzzer target for what a panel hands trafficscope: property names and
// values through its callbacks (names of any bytes, ids of any number, values
// of any double), and the drawable's parameters, every one of them answered
// from the fuzzer's bytes (numbers NaN, infinite or huge, colours and details
// of any integer, a font name of any text, scales of any value), drawn on a
// Cairo surface over traffic from FuzzTrafficHost.h. A name found must give
// back an id whose canonical name is found again; a name written into the
// host's buffer must fit it; string properties stay terminated; the draws
// must not crash or read out of bounds.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/fuzz/FuzzTrafficHost.h"
#include "trafficscope/DrawableParameters.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/MyGaugeCDrawable.h"
#include "trafficscope/MyPanelCCallback.h"
#include "trafficscope/TrafficProperties.h"

namespace {

using fuzzhost::Require;

// The panel's draw parameters: each read answered, or not, from the bytes.
class DrawParameters final : public host::IGaugeCDrawableCreateParameters,
                             public host::IGaugeCDrawableDrawParameters {
 public:
  explicit DrawParameters(fuzzhost::Bytes& in) : m_in(in) {}
  bool HOST_THISCALL GetParameterBool(const char*, bool*) const override { return false; }
  bool HOST_THISCALL GetParameterInt(const char*, int32_t*) const override { return false; }
  bool HOST_THISCALL GetParameterDouble(const char*, double*) const override { return false; }
  bool HOST_THISCALL GetParameterString(const char*, const char**) const override { return false; }
  bool HOST_THISCALL SetupParameter(const char* name, int32_t, int32_t) const override {
    Require(name != nullptr && *name != '\0');
    return true;
  }

  bool HOST_THISCALL GetParameterBool(int32_t, bool* value) const override {
    if (m_in.Byte() % 2) return false;
    *value = m_in.Byte() & 1;
    return true;
  }
  bool HOST_THISCALL GetParameterInt(int32_t, int32_t* value) const override {
    if (m_in.Byte() % 2) return false;
    *value = m_in.Byte() % 4 == 0 ? static_cast<int32_t>(m_in.U32()) : m_in.Byte() - 8;
    return true;
  }
  bool HOST_THISCALL GetParameterDouble(int32_t id, double* value) const override {
    if (m_in.Byte() % 2) return false;
    *value = m_in.Number();
    // The traffic query's size: often one of the values a panel may carry.
    static const double kVehicleCounts[] = {1e12, -1.0, 0.0, 2147483648.0, 65536.0, 100.0, 1.0};
    const uint8_t pick = m_in.Byte();
    if (id == trafficscope::kParamMaxVehAct && pick < 2 * std::size(kVehicleCounts)) *value = kVehicleCounts[pick / 2];
    return true;
  }
  bool HOST_THISCALL GetParameterString(int32_t, const char** value) const override {
    if (m_in.Byte() % 2) return false;
    if (m_in.Byte() % 4 == 0) {
      *value = nullptr;
      return true;
    }
    m_font = m_in.Text(64);
    *value = m_font.c_str();
    return true;
  }
  double HOST_THISCALL GetXScale() const override { return m_in.Byte() % 4 ? 1.0 : m_in.Number(); }
  double HOST_THISCALL GetYScale() const override { return m_in.Byte() % 4 ? 1.0 : m_in.Number(); }

 private:
  fuzzhost::Bytes& m_in;
  mutable std::string m_font;
};

// Names: found ids name themselves again; names fit the host's buffer.
void Names(trafficscope::MyPanelCCallback& panel, fuzzhost::Bytes& in) {
  const std::string name = in.Text(40);
  int32_t id = -99;
  if (panel.ConvertStringToProperty(name.c_str(), &id)) {
    char buffer[32];
    Require(panel.ConvertPropertyToString(id, reinterpret_cast<const char**>(buffer)));
    Require(std::strlen(buffer) < 21);
    int32_t again = -99;
    Require(panel.ConvertStringToProperty(buffer, &again) && again == id);
  } else {
    Require(id == -99);
  }
  const int32_t anyId = in.Byte() % 4 == 0 ? static_cast<int32_t>(in.U32()) : in.Byte() % 40 - 4;
  char buffer[32];
  if (panel.ConvertPropertyToString(anyId, reinterpret_cast<const char**>(buffer))) {
    Require(std::strlen(buffer) < 21);
  }
  int32_t units = 0;
  panel.GetPropertyUnits(anyId, &units);
}

void Properties(trafficscope::MyGaugeCCallback& gauge, fuzzhost::Bytes& in) {
  const int32_t id = in.Byte() % 4 == 0 ? static_cast<int32_t>(in.U32()) : in.Byte() % 40 - 4;
  gauge.SetPropertyValueDouble(id, in.Number());
  double value = 0.0;
  gauge.GetPropertyValueDouble(id, &value);
  const char* text = nullptr;
  if (gauge.GetPropertyValueString(id, &text)) {
    Require(text != nullptr && std::memchr(text, '\0', trafficscope::kTooltipChars + 1) != nullptr);
  }
}

}  // namespace

// Cairo keeps the fonts it made last (256 scaled fonts held over, with their
// font faces and fontconfig patterns) and fontconfig its configuration, for
// the life of the process. fontconfig finds a pattern's elements by offsets
// from the pattern, which LeakSanitizer does not follow, so at exit these
// caches read as direct leaks under FcPatternDuplicate: a few hundred of them
// whatever the number of fonts asked for (300 or 10,000 families alike), and
// none once the two libraries have let their caches go, which they do here
// before the leak check. Whatever is still allocated then is a leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] {
    cairo_debug_reset_static_data();
    FcFini();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::Bytes in(data, size);
  fuzzhost::Panels panels(ImportTable, in);
  auto* panel = new trafficscope::MyPanelCCallback(in.Byte() % 2 ? trafficscope::kTrafficMapKind
                                                                 : trafficscope::kTrafficInfoKind);
  for (int i = 0; i < 4; ++i) Names(*panel, in);
  host::IAircraftCCallback* aircraft = panel->CreateAircraftCCallback(0);
  auto* gauge = static_cast<trafficscope::MyGaugeCCallback*>(aircraft->CreateGaugeCCallback());
  for (int i = 0; i < 6; ++i) Properties(*gauge, in);

  DrawParameters parameters(in);
  host::IGaugeCDrawable* drawable = gauge->CreateGaugeCDrawable(in.Byte() % 3, &parameters);
  if (drawable != nullptr) {
    const int32_t width = 1 + in.Byte() % 160;
    const int32_t height = 1 + in.Byte() % 160;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int frame = 0; frame < 3 && !in.Empty(); ++frame) {
      panels.Advance(1.0);
      drawable->Update();
      drawable->Draw(&parameters, host::PIXPOINT{width, height}, cr, nullptr);
      Properties(*gauge, in);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    drawable->Release();
  }
  gauge->Release();
  aircraft->Release();
  panel->Release();
  return 0;
}
