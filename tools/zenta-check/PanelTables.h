// What a panel may name of the three modules, taken from the modules' own
// code: the gauges each module's Linkage lists, the named variables zentasys
// and navcomplex share with the panel, the traffic callbacks' elements and
// properties, and the parameters a traffic display declares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gaugekit/VariableUnits.h"

struct ModuleGauges {
  std::string module;               // as the panel names it: "zentasys"
  std::vector<std::string> gauges;  // as its Linkage lists them
};

// A named variable one of the modules reads or writes in a unit of its own.
struct VariableUnitOf {
  std::string name;
  const gaugekit::Unit* unit;
  const char* module;  // "zentasys", "navcomplex"
};

struct DisplayParameter {
  std::string name;
  int32_t type;  // host::kParameterNumber, kParameterInteger or kParameterString
};

struct PanelTables {
  std::vector<ModuleGauges> modules;       // zentasys, navcomplex, trafficscope
  std::vector<std::string> variables;      // named variables of zentasys and navcomplex
  std::vector<VariableUnitOf> variableUnits;  // those of them a module keeps in a unit, each once
  std::vector<std::string> callbacks;      // "TrafficMap", "ITrafficInfo"
  std::vector<DisplayParameter> parameters;

  // The unit a module keeps variable `name` in (the exact name), or null.
  const VariableUnitOf* VariableUnit(std::string_view name) const;
  // The module named `name` (in any letter case, as the file system finds
  // it), or null when it is not one of the three.
  const ModuleGauges* Module(std::string_view name) const;
  // The callback `name` names (in any letter case): 0 "TrafficMap",
  // 1 "ITrafficInfo", -1 neither.
  int32_t CallbackKind(std::string_view name) const;
  // The drawable elements of callback `kind` ("radar", "tcas"; "TCAS").
  std::vector<std::string> Elements(int32_t kind) const;
  bool IsElement(int32_t kind, const std::string& name) const;
  // The properties (every id above the elements), canonical names and the
  // second names both matched in any letter case.
  bool IsProperty(int32_t kind, const std::string& name) const;
  std::vector<std::string> PropertyNames() const;
};

const PanelTables& ModulesPanelTables();
