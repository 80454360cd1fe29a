// The parameters a panel's gauge definition gives one custom-drawn element,
// as the host hands them to the element's drawable: the creation-parameter
// object (the drawable declares the names it understands, with an id and a
// value type) and the draw-parameter object (reads by declared id, and the
// ratio of pixels to design units). Names match without regard to ASCII
// case; when the panel gives two names of one id, the first declared wins.
// A parameter the panel does not give leaves the drawable's output as it was.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/CCallbacks.h"

namespace simhost {

class PanelParameters final : public host::IGaugeCDrawableCreateParameters,
                              public host::IGaugeCDrawableDrawParameters {
 public:
  PanelParameters() = default;

  // The panel's values, by name; numbers and strings alike are kept as text.
  void Set(const std::string& name, const std::string& value);
  void Set(const std::string& name, double value);
  void Clear(const std::string& name);
  // Pixels per design unit.
  void SetScale(double x, double y) {
    m_scaleX = x;
    m_scaleY = y;
  }
  // Every answer withheld: reads fail, scales read 0.
  void SetSilent(bool silent) { m_silent = silent; }

  const host::IGaugeCDrawableCreateParameters* ForCreate() const { return this; }
  const host::IGaugeCDrawableDrawParameters* ForDraw() const { return this; }

  struct Declaration {
    std::string name;
    int32_t id;
    int32_t type;
  };
  const std::vector<Declaration>& Declarations() const { return m_declarations; }

  // Creation parameters.
  bool HOST_THISCALL GetParameterBool(const char* name, bool* value) const override;
  bool HOST_THISCALL GetParameterInt(const char* name, int32_t* value) const override;
  bool HOST_THISCALL GetParameterDouble(const char* name, double* value) const override;
  bool HOST_THISCALL GetParameterString(const char* name, const char** value) const override;
  bool HOST_THISCALL SetupParameter(const char* name, int32_t id, int32_t type) const override;

  // Draw parameters.
  bool HOST_THISCALL GetParameterBool(int32_t id, bool* value) const override;
  bool HOST_THISCALL GetParameterInt(int32_t id, int32_t* value) const override;
  bool HOST_THISCALL GetParameterDouble(int32_t id, double* value) const override;
  bool HOST_THISCALL GetParameterString(int32_t id, const char** value) const override;
  double HOST_THISCALL GetXScale() const override { return m_silent ? 0.0 : m_scaleX; }
  double HOST_THISCALL GetYScale() const override { return m_silent ? 0.0 : m_scaleY; }

 private:
  const std::string* ValueByName(const char* name) const;
  const std::string* ValueById(int32_t id) const;

  std::map<std::string, std::string> m_values;  // lower-case name -> value
  mutable std::vector<Declaration> m_declarations;
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  bool m_silent = false;
};

}  // namespace simhost
