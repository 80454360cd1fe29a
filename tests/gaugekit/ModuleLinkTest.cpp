// The kit keeps no state of its own: two modules in one program, each with
// its own ImportTable, import cache and units table, never see each other's
// host tables or units. Each fake module's panel services record what they
// were asked.
#include "gaugekit/ModuleLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gaugekit/NamedVar.h"

namespace {

template <int Module>
struct FakePanels {
  static std::vector<std::string> calls;
  static int32_t HOST_STDCALL Check(const char* name) {
    calls.push_back(std::string("check ") + name);
    return -1;
  }
  static int32_t HOST_STDCALL Register(const char* name) {
    calls.push_back(std::string("register ") + name);
    return 10 * Module;
  }
  static int32_t HOST_STDCALL UnitsEnum(const char* name) {
    calls.push_back(std::string("units ") + name);
    return 100 * Module + static_cast<int32_t>(calls.size());
  }
  static host::PanelServicesTable Table() {
    host::PanelServicesTable table{};
    table.check_named_variable = Check;
    table.register_named_variable = Register;
    table.get_units_enum = UnitsEnum;
    return table;
  }
};
template <int Module>
std::vector<std::string> FakePanels<Module>::calls;

constexpr gaugekit::UnitName kFirstUnits[] = {{"number", &gaugekit::UnitIds::number},
                                             {"degree", &gaugekit::UnitIds::degree}};
constexpr gaugekit::UnitName kSecondUnits[] = {{"percent", &gaugekit::UnitIds::percent},
                                              {"number", &gaugekit::UnitIds::number}};

TEST(ModuleLink, TwoModulesKeepTheirOwnHostTablesAndUnits) {
  host::PanelServicesTable firstPanels = FakePanels<1>::Table();
  host::PanelServicesTable secondPanels = FakePanels<2>::Table();
  host::ImportEntry firstImports[] = {{host::kPanelsModule, &firstPanels}, {0, nullptr}};
  host::ImportEntry secondImports[] = {{host::kPanelsModule, nullptr}, {0, nullptr}};
  gaugekit::UnitIds firstUnits;
  gaugekit::UnitIds secondUnits;
  gaugekit::ImportCache firstCache;
  gaugekit::ImportCache secondCache;
  const gaugekit::ModuleLink first(firstImports, &firstCache, nullptr, &firstUnits, kFirstUnits);
  const gaugekit::ModuleLink second(secondImports, &secondCache, nullptr, &secondUnits, kSecondUnits);

  // The second module's host has not filled its table yet: no id, units left to try again.
  gaugekit::NamedVar early(second, "B", false);
  EXPECT_EQ(early.id, -1);
  EXPECT_FALSE(secondUnits.filled);

  gaugekit::NamedVar a(first, "A", false);
  EXPECT_EQ(a.id, 10);
  EXPECT_EQ(FakePanels<1>::calls,
            (std::vector<std::string>{"check A", "register A", "units number", "units degree"}));
  EXPECT_EQ(firstUnits.number, 103);
  EXPECT_EQ(firstUnits.degree, 104);
  EXPECT_EQ(firstUnits.percent, -1);  // not in the first module's list
  EXPECT_TRUE(FakePanels<2>::calls.empty());
  EXPECT_FALSE(secondUnits.filled);

  secondImports[0].table = &secondPanels;
  gaugekit::NamedVar b(second, "B", false);
  gaugekit::NamedVar b2(second, "C", false);  // the units are looked up once
  EXPECT_EQ(b.id, 20);
  EXPECT_EQ(FakePanels<2>::calls, (std::vector<std::string>{"check B", "register B", "units percent",
                                                            "units number", "check C", "register C"}));
  EXPECT_EQ(secondUnits.percent, 203);
  EXPECT_EQ(secondUnits.number, 204);
  EXPECT_EQ(firstUnits.number, 103);
  EXPECT_EQ(FakePanels<1>::calls.size(), 4u);
}

// Init takes the tables the host wrote once; every later init takes them
// again, with or without a deinit between; between a deinit and the next
// init (as before the first) each call reads the ImportTable.
TEST(ModuleLink, TheHostTablesOfTheLastInitAreUsed) {
  host::PanelServicesTable a{}, b{}, c{}, d{}, e{};
  host::SimStateTable state{};
  host::ImportEntry imports[] = {{host::kSimStateModule, nullptr},
                                 {host::kPanelsModule, &a},
                                 {host::kPanelsModule, &e},  // a second entry of an id is never read
                                 {host::kFlightModule, nullptr},
                                 {0, nullptr}};
  gaugekit::ImportCache cache;
  gaugekit::ImportCache otherCache;
  host::ImportEntry otherImports[] = {{host::kPanelsModule, &e}, {0, nullptr}};
  const gaugekit::ModuleLink link(imports, &cache, nullptr);
  const gaugekit::ModuleLink other(otherImports, &otherCache, nullptr);

  EXPECT_EQ(link.Panels(), &a);  // before the first init
  imports[1].table = &b;
  EXPECT_EQ(link.Panels(), &b);

  link.Resolve();  // init
  other.Resolve();
  imports[0].table = &state;
  imports[1].table = &c;  // written without an init: not seen until the next
  EXPECT_EQ(link.Panels(), &b);
  EXPECT_EQ(link.Find<host::SimStateTable>(host::kSimStateModule), nullptr);
  EXPECT_EQ(link.Find<host::FlightTable>(host::kFlightModule), nullptr);
  EXPECT_EQ(link.Find<void>(host::kUserAircraftModule), nullptr);  // not imported
  EXPECT_EQ(other.Panels(), &e);

  link.Resolve();  // init again, no deinit between
  EXPECT_EQ(link.Panels(), &c);
  EXPECT_EQ(link.Find<host::SimStateTable>(host::kSimStateModule), &state);

  link.Forget();  // deinit: the host hands in other tables
  imports[0].table = nullptr;
  imports[1].table = &d;
  EXPECT_EQ(link.Panels(), &d);
  EXPECT_EQ(link.Find<host::SimStateTable>(host::kSimStateModule), nullptr);
  link.Resolve();  // init
  EXPECT_EQ(link.Panels(), &d);
  EXPECT_EQ(other.Panels(), &e);

  gaugekit::ImportCache emptyCache;
  const gaugekit::ModuleLink noTable(nullptr, &emptyCache, nullptr);
  noTable.Resolve();
  EXPECT_EQ(noTable.Panels(), nullptr);
}

TEST(ModuleLink, NameCopiesAreCutAndANullNameIsEmpty) {
  const std::string longName(600, 'n');
  EXPECT_EQ(std::string(gaugekit::NameCopy<8>(longName.c_str()).name), "nnnnnnn");
  EXPECT_EQ(std::string(gaugekit::NameCopy<8>("abc").name), "abc");
  EXPECT_EQ(std::string(gaugekit::NameCopy<8>(nullptr).name), "");
}

}  // namespace
