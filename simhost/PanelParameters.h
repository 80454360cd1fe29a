// The parameters a panel's gauge definition gives one custom-drawn element,
// as the host hands them to the element's drawable: the creation-parameter
// object (the drawable declares the names it understands, with an id and a
// value type) and the draw-parameter object (reads by declared id, and the
// ratio of pixels to design units). Names match without regard to ASCII
// case; when the panel gives two names of one id, the first declared wins.
// A parameter the panel does not give leaves the drawable's output as it was.
// Values are parsed when set and the declarations resolved once, so the
// drawable's reads on every draw neither build strings nor parse text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/CCallbacks.h"
#include "simhost/TextCase.h"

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

  // A value as set, and as it reads as an integer (decimal, or hexadecimal
  // after 0x) and as a number, where it does.
  struct Value {
    std::string text;
    bool isInt = false;
    int32_t intValue = 0;
    bool isDouble = false;
    double doubleValue = 0.0;
  };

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
  const Value* ValueByName(const char* name) const;
  const Value* ValueById(int32_t id) const;

  std::map<std::string, Value, LessIgnoringAsciiCase> m_values;  // by name, in any case
  mutable std::vector<Declaration> m_declarations;
  static constexpr int32_t kMostIndexedIds = 1024;
  mutable std::vector<const Value*> m_valuesById;  // by declared id below kMostIndexedIds, or null
  mutable bool m_resolved = false;  // m_valuesById holds for the values and declarations now
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  bool m_silent = false;
};

}  // namespace simhost
