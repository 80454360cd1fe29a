// A traffic display element on the stand-in host's panel: the host makes it
// as the simulator does, through the callbacks a module registered (panel
// callback by name -> aircraft callback -> gauge callback -> drawable of the
// kind the element names), with the element's panel parameters. Every frame
// it updates the drawable and draws it on its device context: a cairo_t* on
// an image surface on POSIX (TrafficDisplay.cpp), a memory DC with a DIB
// section on Windows (TrafficDisplayWin32.cpp); a frame the drawable
// rendered can be written as PNG. Properties
// are read and written by name, as panel gauges do.
//
// The display releases its objects in the host's order (drawable, gauge
// callback, aircraft callback) when destroyed, which must happen before the
// module that made them is unloaded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/CCallbacks.h"
#include "simhost/PanelParameters.h"

namespace simhost {

class PanelHost;

struct DisplaySetup {
  std::string name = "tcas";          // also the prefix of its PNG frames
  std::string callback = "TrafficMap";  // the registered panel callback
  std::string element = "tcas";       // the drawable's property name ("radar", "tcas", "TCAS")
  int32_t widthPx = 256;
  int32_t heightPx = 256;
  double scale = 1.0;  // pixels per design unit
  double framesEverySec = 0.0;  // the least simulated time between two PNG frames written
  std::vector<std::pair<std::string, std::string>> parameters;
};

class TrafficDisplay {
 public:
  TrafficDisplay(PanelHost& host, const DisplaySetup& setup);
  ~TrafficDisplay();
  TrafficDisplay(const TrafficDisplay&) = delete;
  TrafficDisplay& operator=(const TrafficDisplay&) = delete;

  // False when the module offered no such callback or element.
  bool Ok() const { return m_drawable != nullptr; }
  const std::string& Error() const { return m_error; }
  const DisplaySetup& Setup() const { return m_setup; }

  // Update, then draw; true when the drawable rendered a new picture.
  bool Frame();
  // The last picture as PNG; false when it cannot be written.
  bool WritePng(const std::string& path) const;
  // Pixels (ARGB) of the last picture, row by row.
  uint32_t Pixel(int x, int y) const;

  PanelParameters& Parameters() { return m_parameters; }
  // Properties by name; false (or NaN, or "") when the module refuses.
  bool SetProperty(const std::string& name, double value);
  double Property(const std::string& name) const { return Property(PropertyId(name)); }
  // True when the module's callback knows a property of that name.
  bool HasProperty(const std::string& name) const { return PropertyId(name) >= 0; }
  std::string TextProperty(const std::string& name) const { return TextProperty(PropertyId(name)); }
  // The module's id of a property name (-1 when it knows none), and the
  // properties by id, for reads every frame that ask the module no names.
  int32_t PropertyId(const std::string& name) const;
  double Property(int32_t id) const;
  std::string TextProperty(int32_t id) const;
  // The same into `out`, which keeps its storage ("" when the module refuses).
  void ReadTextProperty(int32_t id, std::string* out) const;
  // Whether the module's property of that id holds text (its units are the string code).
  bool IsTextProperty(int32_t id) const;
  uint64_t Renders() const { return m_renders; }

 private:
  // Takes the panel parameters, then asks the module's panel callback for an
  // aircraft callback, a gauge callback and a drawable (m_error says which
  // step failed); ReleaseCallbacks gives them back, drawable first.
  void ConnectCallbacks(PanelHost& host);
  void ReleaseCallbacks();

  DisplaySetup m_setup;
  PanelParameters m_parameters;
  std::string m_error;
  host::IPanelCCallback* m_panel = nullptr;
  host::IAircraftCCallback* m_aircraft = nullptr;
  host::IGaugeCCallback* m_gauge = nullptr;
  host::IGaugeCDrawable* m_drawable = nullptr;
  struct Surface;  // the back-end's device context and pixels
  Surface* m_surface = nullptr;
  uint64_t m_renders = 0;
};

}  // namespace simhost
