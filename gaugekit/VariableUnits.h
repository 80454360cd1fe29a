// The units a module reads and writes its named variables in, and each
// variable's own unit beside its name. A read or write site takes its units
// id from the variable's entry (UnitsFor), so what the module uses and what
// zenta-check tells the panel are one table. A site may name another unit of
// the variable's kind (the host converts between those); one of another kind
// does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gaugekit/UnitIds.h"

namespace gaugekit {

// The host converts a typed value between units of one kind only. kNone
// marks a variable the module reads and writes in no unit of its own.
enum class UnitKind : uint8_t { kNone, kRatio, kAngle, kLength, kSpeed };

struct Unit {
  const char* name;  // the host's name for it
  UnitKind kind;
  int32_t UnitIds::*id;
};

inline constexpr Unit kNoUnit{"", UnitKind::kNone, nullptr};
inline constexpr Unit kBool{"bool", UnitKind::kRatio, &UnitIds::boolean};
inline constexpr Unit kNumber{"number", UnitKind::kRatio, &UnitIds::number};
inline constexpr Unit kPercent{"percent", UnitKind::kRatio, &UnitIds::percent};
inline constexpr Unit kDegree{"degree", UnitKind::kAngle, &UnitIds::degree};
inline constexpr Unit kRadian{"radian", UnitKind::kAngle, &UnitIds::radian};
inline constexpr Unit kMeters{"meters", UnitKind::kLength, &UnitIds::meters};
inline constexpr Unit kKilometer{"kilometer", UnitKind::kLength, &UnitIds::kilometer};
inline constexpr Unit kFeetPerSecond{"feet per second", UnitKind::kSpeed, &UnitIds::feetPerSecond};
inline constexpr Unit kMetersPerSecond{"meters per second", UnitKind::kSpeed, &UnitIds::metersPerSecond};
inline constexpr Unit kKilometerPerHour{"kilometer per hour", UnitKind::kSpeed, &UnitIds::kilometerPerHour};

// A named variable as the module names it to the host, with the unit the
// module keeps it in; kNoUnit when the module only registers it (for the
// panel's other gauges, or to keep it with the flight) and reads it in no
// unit of its own.
struct VariableUnit {
  const char* name;
  const Unit* unit;  // never null
};

// The units-table field to read or write variable V in: its own unit, or
// another unit U of the same kind.
template <const VariableUnit& V, const Unit& U = *V.unit>
constexpr int32_t UnitIds::*UnitsFor() {
  static_assert(V.unit->kind != UnitKind::kNone, "the variable names no unit of its own");
  static_assert(V.unit->kind == U.kind, "the host does not convert between units of different kinds");
  return U.id;
}

// The names of a table of variables, in its order.
template <size_t N>
constexpr std::array<const char*, N> NamesOf(const VariableUnit (&variables)[N]) {
  std::array<const char*, N> names{};
  for (size_t i = 0; i < N; ++i) names[i] = variables[i].name;
  return names;
}
template <size_t N>
constexpr std::array<const char*, N> NamesOf(const VariableUnit* const (&variables)[N]) {
  std::array<const char*, N> names{};
  for (size_t i = 0; i < N; ++i) names[i] = variables[i]->name;
  return names;
}

}  // namespace gaugekit
