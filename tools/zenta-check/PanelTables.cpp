/*
 * Gathers, from the modules' own tables and functions, the names a panel may use, so the check
 * cannot drift from what the modules accept. The lists are built once, on first use, and only read
 * afterwards. Lookups for gauges and variable units search those lists, while questions about
 * callback elements and properties go back to the trafficscope name lookup, whose ids are split at
 * kPropTcas: elements up to it, properties above it.
 */
#include "tools/zenta-check/PanelTables.h"

#include "host/CCallbacks.h"
#include "navcomplex/NavNames.h"
#include "trafficscope/DrawableParameters.h"
#include "trafficscope/TrafficProperties.h"
#include "zentasys/frame/ModuleEntry.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The drawable's own declaration of its parameters, caught as the host's
// creation-parameters object would see it.
class ParameterCollector final : public host::IGaugeCDrawableCreateParameters {
 public:
  explicit ParameterCollector(std::vector<DisplayParameter>* out) : m_out(out) {}
  // The four reads report failure because there is no panel element here to take values from; only
  // the declarations are wanted.
  bool HOST_THISCALL GetParameterBool(const char*, bool*) const override { return false; }
  bool HOST_THISCALL GetParameterInt(const char*, int32_t*) const override { return false; }
  bool HOST_THISCALL GetParameterDouble(const char*, double*) const override { return false; }
  bool HOST_THISCALL GetParameterString(const char*, const char**) const override { return false; }
  bool HOST_THISCALL SetupParameter(const char* name, int32_t, int32_t type) const override {
    // The interface makes this method const, so the result is written through a pointer to a list
    // the collector does not own. Returning true reports the parameter as accepted.
    m_out->push_back(DisplayParameter{name, type});
    return true;
  }

 private:
  std::vector<DisplayParameter>* m_out;
};

PanelTables Build() {
  PanelTables t;
  ModuleGauges zentasys{"zentasys", {}};
  for (const host::GAUGEHDR* gauge : Linkage.gauge_header_ptr) {
    // The header array can hold null entries, and these carry no name to read.
    if (gauge != nullptr) zentasys.gauges.emplace_back(gauge->gauge_name);
  }
  ModuleGauges navcomplex{"navcomplex", {}};
  for (const char* name : navcomplex::kGaugeNames) navcomplex.gauges.emplace_back(name);
  // trafficscope's Linkage lists no gauge: its displays come through its
  // panel callbacks.
  t.modules = {zentasys, navcomplex, ModuleGauges{"trafficscope", {}}};
  for (const char* name : kPanelVariableNames) t.variables.emplace_back(name);
  for (const char* name : navcomplex::kNamedVariableNames) t.variables.emplace_back(name);
  // A name both modules keep in a unit is listed once, by the first.
  const auto keep = [&t](const gaugekit::VariableUnit& v, const char* module) {
    // Variables with no unit kind are left out, so a null from VariableUnit can mean an unknown
    // name or one kept without a unit. The lookup searches the entries added so far, which makes
    // the order of the two loops below decide who owns a shared name.
    if (v.unit->kind != gaugekit::UnitKind::kNone && t.VariableUnit(v.name) == nullptr) {
      t.variableUnits.push_back({v.name, v.unit, module});
    }
  };
  for (const gaugekit::VariableUnit& v : kPanelVariables) keep(v, "zentasys");
  for (const gaugekit::VariableUnit* v : navcomplex::kNamedVariables) keep(*v, "navcomplex");
  t.callbacks = {trafficscope::kTrafficMapName, trafficscope::kTrafficInfoName};
  // The collector is a temporary that lives until this call returns, so its pointer into `t` is
  // not used after `t` is handed back.
  trafficscope::DeclareDrawableParameters(ParameterCollector(&t.parameters));
  return t;
}

}  // namespace

const PanelTables& ModulesPanelTables() {
  // Built on the first call and kept until the program ends, so pointers returned by Module and
  // VariableUnit on this object stay valid between checks.
  static const PanelTables tables = Build();
  return tables;
}

const VariableUnitOf* PanelTables::VariableUnit(std::string_view name) const {
  for (const VariableUnitOf& v : variableUnits) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

// A module with no gauges, such as trafficscope, is still found: the result is then non-null with
// an empty list, which differs from an unknown module.
const ModuleGauges* PanelTables::Module(std::string_view name) const {
  for (const ModuleGauges& m : modules) {
    if (SameLetters(m.module, name)) return &m;
  }
  return nullptr;
}

int32_t PanelTables::CallbackKind(std::string_view name) const {
  if (SameLetters(name, trafficscope::kTrafficMapName)) return trafficscope::kTrafficMapKind;
  if (SameLetters(name, trafficscope::kTrafficInfoName)) return trafficscope::kTrafficInfoKind;
  return -1;
}

bool PanelTables::IsElement(int32_t kind, const std::string& name) const {
  int32_t id = -1;
  // The id is compared only after the lookup succeeds; on failure the -1 would otherwise pass as
  // an element.
  return trafficscope::PropertyIdForName(kind, name.c_str(), &id) && id <= trafficscope::kPropTcas;
}

std::vector<std::string> PanelTables::Elements(int32_t kind) const {
  // The element names are those the callback answers to: its canonical
  // names, and for "ITrafficInfo" the TCAS one in capitals.
  std::vector<std::string> names;
  for (int32_t id = trafficscope::kPropRadar; id <= trafficscope::kPropTcas; ++id) {
    std::string name = trafficscope::CanonicalPropertyName(id);
    if (kind == trafficscope::kTrafficInfoKind) {
      for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    int32_t found = -1;
    // Asking the lookup again keeps only spellings this callback accepts. For "ITrafficInfo" the
    // names tried are in capitals, and one it refuses is left out.
    if (trafficscope::PropertyIdForName(kind, name.c_str(), &found) && found <= trafficscope::kPropTcas) {
      names.push_back(name);
    }
  }
  return names;
}

bool PanelTables::IsProperty(int32_t kind, const std::string& name) const {
  int32_t id = -1;
  return trafficscope::PropertyIdForName(kind, name.c_str(), &id) && id > trafficscope::kPropTcas;
}

std::vector<std::string> PanelTables::PropertyNames() const {
  std::vector<std::string> names;
  // Starts just past the last element and includes kLastPropertyId, so a property added beyond
  // that id is not listed until the constant moves.
  for (int32_t id = trafficscope::kPropTcas + 1; id <= trafficscope::kLastPropertyId; ++id) {
    names.emplace_back(trafficscope::CanonicalPropertyName(id));
  }
  return names;
}
