// The module's registration and the panel, aircraft and gauge callbacks:
// property ids and names, read and write rules, the tool-tip text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/OsTable.h"
#include "simhost/ModuleCall.h"
#include "support/HostFixture.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/MyPanelCCallback.h"
#include "trafficscope/TrafficProperties.h"

namespace trafficscope {
namespace {

// The tests call the module as the host does, through CallModule: in the
// 32-bit reduced-precision runs, at the host's x87 precision.
using simhost::CallModule;

// The fixture holds one bare callback of each kind, made directly rather than through ModuleInit,
// so these two are not the objects that registration creates. Both live on the heap because the
// last Release frees them, and the references just give them short names.
class CallbacksTest : public ::testing::Test {
 protected:
  // Each test must end with the counts it started with: one Release has to bring each callback to
  // zero. This body runs before the members are destroyed, so the callbacks go while the host
  // fixture still stands.
  ~CallbacksTest() override {
    EXPECT_EQ(CallModule([&] { return map.Release(); }), 0u);
    EXPECT_EQ(CallModule([&] { return info.Release(); }), 0u);
  }
  // Kept first: members are built in this order and destroyed in reverse, so the fixture is there
  // before either callback is constructed.
  testhost::HostFixture fixture{ImportTable};
  MyPanelCCallback& map = *new MyPanelCCallback(kTrafficMapKind);
  MyPanelCCallback& info = *new MyPanelCCallback(kTrafficInfoKind);
};

// The import table is a list closed by an entry with id 0 and a null table.
TEST(TrafficLinkageTest, NoClassicGaugesAndThePanelServicesOnly) {
  EXPECT_EQ(Linkage.ModuleID, 0x13);
  EXPECT_EQ(Linkage.ModuleInit, &ModuleInit);
  EXPECT_EQ(Linkage.ModuleDeinit, &ModuleDeinit);
  EXPECT_EQ(Linkage.ModuleFlags, 0u);
  EXPECT_EQ(Linkage.ModulePriority, 0u);
  EXPECT_EQ(Linkage.ModuleVersion, 0x900u);
  EXPECT_EQ(Linkage.gauge_header_ptr[0], nullptr);
  EXPECT_EQ(ImportTable[0].moduleId, 0x0F);
#if defined(_WIN32)
  // Index of the closing entry, which is also the number of real entries before it.
  const int end = 1;
#else
  // Off Windows the stand-in host's operating-system table comes too.
  EXPECT_EQ(ImportTable[1].moduleId, host::kOsTableModuleId);
  const int end = 2;
#endif
  EXPECT_EQ(ImportTable[end].moduleId, 0);
  EXPECT_EQ(ImportTable[end].table, nullptr);
}

TEST_F(CallbacksTest, InitRegistersBothNamesAndDeinitWithdrawsThem) {
  simhost::PanelHost& host = fixture.Host();
  CallModule([] { ModuleInit(); });
  ASSERT_NE(TrafficMapCallback(), nullptr);
  ASSERT_NE(TrafficInfoCallback(), nullptr);
  EXPECT_EQ(host.RegisteredCCallback("TrafficMap"), static_cast<host::IPanelCCallback*>(TrafficMapCallback()));
  EXPECT_EQ(host.RegisteredCCallback("ITrafficInfo"), static_cast<host::IPanelCCallback*>(TrafficInfoCallback()));
  EXPECT_EQ(TrafficMapCallback()->Kind(), kTrafficMapKind);
  EXPECT_EQ(TrafficInfoCallback()->Kind(), kTrafficInfoKind);
  CallModule([] { ModuleInit(); });  // a second init keeps the objects it has
  // Inits are not counted: one deinit undoes both calls above.
  CallModule([] { ModuleDeinit(); });
  EXPECT_EQ(TrafficMapCallback(), nullptr);
  EXPECT_EQ(host.RegisteredCCallback("TrafficMap"), nullptr);
  EXPECT_EQ(host.RegisteredCCallback("ITrafficInfo"), nullptr);
}

// Covers a host that offers no panel services, then a deinit that finds nothing to undo.
TEST_F(CallbacksTest, DeinitWithoutInitStillWithdrawsAndInitWithoutServicesRegistersNothing) {
  fixture.Withhold(host::kPanelsModule);
  CallModule([] { ModuleInit(); });  // objects made, nothing registered: no table to register through
  EXPECT_NE(TrafficMapCallback(), nullptr);
  // The objects must be dropped even though there is no table to withdraw the names through.
  CallModule([] { ModuleDeinit(); });
  EXPECT_EQ(TrafficMapCallback(), nullptr);
  fixture.Install();
  // The objects are already gone here, so deinit has to cope with null callbacks.
  CallModule([] { ModuleDeinit(); });
  EXPECT_EQ(fixture.Host().RegisteredCCallback("TrafficMap"), nullptr);
}

// The same name can mean different ids by kind: "tcas" is 1 for the map but 0 for the info
// callback, which refuses "radar". Some ids have two names, as 2 has "TCASRange" and "RANGE". Only
// whole names match, so "Tool" does not find "ToolTipId".
TEST_F(CallbacksTest, PropertyNamesMatchCaseInsensitivelyPerCallbackKind) {
  struct Case {
    const MyPanelCCallback* callback;
    const char* name;
    int32_t id;  // -1: no id
  };
  const Case cases[] = {
      {&map, "radar", 0},
      {&map, "TCAS", 1},  // "tcas" in any case
      {&map, "Tcas", 1},
      {&info, "TCAS", 0},  // the one drawable of "ITrafficInfo"
      {&info, "radar", -1},
      {&info, "tcas", 0},
      {&map, "TCASRange", 2},
      {&map, "RANGE", 2},
      {&info, "tcasbrightness", 3},
      {&map, "mouserelposy", 5},
      {&map, "SelectedGroundSpeed", 27},
      {&info, "SelectedRadAlt", 29},
      {&map, "ToolTipId", 14},
      {&map, "Tool", -1},
      {&map, "", -1},
  };
  for (const Case& c : cases) {
    // A value no case expects, so a write on a failed lookup would show.
    int32_t id = 77;
    // Casting const away is well defined here, since the objects behind the pointers were not
    // created const.
    auto* callback = const_cast<MyPanelCCallback*>(c.callback);
    const bool found = CallModule([&] { return callback->ConvertStringToProperty(c.name, &id); });
    EXPECT_EQ(found, c.id >= 0) << c.name;
    EXPECT_EQ(id, c.id >= 0 ? c.id : 77) << c.name;  // untouched when not found
  }
  int32_t id = 0;
  EXPECT_FALSE(CallModule([&] { return map.ConvertStringToProperty(nullptr, &id); }));
  EXPECT_FALSE(CallModule([&] { return map.ConvertStringToProperty("range", nullptr); }));
}

TEST_F(CallbacksTest, IdToNameGivesCanonicalNamesIntoTheCallersBuffer) {
  char buffer[32];
  // The parameter's type suggests a returned pointer, but the characters themselves are written to
  // the memory it points at. The caller must therefore pass a buffer large enough for the name and
  // its terminator: "SelectedGroundSpeed" takes 20 of these 32 bytes.
  const char** out = reinterpret_cast<const char**>(buffer);
  // The round trip does not hold here: id 0 gives "radar", a name this same callback refuses to
  // turn back into an id.
  ASSERT_TRUE(CallModule([&] { return info.ConvertPropertyToString(0, out); }));
  EXPECT_STREQ(buffer, "radar");
  ASSERT_TRUE(CallModule([&] { return map.ConvertPropertyToString(3, out); }));
  EXPECT_STREQ(buffer, "brightness");
  ASSERT_TRUE(CallModule([&] { return map.ConvertPropertyToString(27, out); }));
  EXPECT_STREQ(buffer, "SelectedGroundSpeed");
  // Ids run from 0 to 29, so 30 and -1 are the nearest ones outside.
  EXPECT_FALSE(CallModule([&] { return map.ConvertPropertyToString(30, out); }));
  EXPECT_FALSE(CallModule([&] { return map.ConvertPropertyToString(-1, out); }));
  EXPECT_FALSE(CallModule([&] { return map.ConvertPropertyToString(2, nullptr); }));
}

TEST_F(CallbacksTest, UnitsAreStringForTheThreeTextPropertiesAndUnknownOtherwise) {
  for (int32_t id = 0; id <= 29; ++id) {
    int32_t units = 0;
    ASSERT_TRUE(CallModule([&] { return map.GetPropertyUnits(id, &units); }));
    EXPECT_EQ(units, (id == 6 || id == 14 || id == 21) ? -2 : -1) << id;
  }
  int32_t units = 0;
  EXPECT_FALSE(CallModule([&] { return map.GetPropertyUnits(30, &units); }));
  // The output is written even on failure, from 0 to -1, unlike the id in ConvertStringToProperty,
  // which is left alone.
  EXPECT_EQ(units, -1);
  EXPECT_FALSE(CallModule([&] { return map.GetPropertyUnits(1, nullptr); }));
}

// The panel callback makes the aircraft callback, which makes the gauge callback, and each answers
// "TrafficMap" in any case with itself. Even the callback for "ITrafficInfo" does not answer to
// that name.
TEST_F(CallbacksTest, OnlyTrafficMapIsAnsweredByEveryCallback) {
  host::IAircraftCCallback* aircraft = CallModule([&] { return map.CreateAircraftCCallback(0); });
  ASSERT_NE(aircraft, nullptr);
  host::IGaugeCCallback* gauge = CallModule([&] { return aircraft->CreateGaugeCCallback(); });
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(CallModule([&] { return map.QueryInterface("trafficmap"); }), static_cast<host::IPanelCCallback*>(&map));
  EXPECT_EQ(CallModule([&] { return info.QueryInterface("ITrafficInfo"); }), nullptr);
  EXPECT_EQ(CallModule([&] { return info.QueryInterface(nullptr); }), nullptr);
  EXPECT_EQ(CallModule([&] { return aircraft->QueryInterface("TrafficMap"); }), aircraft);
  EXPECT_EQ(CallModule([&] { return aircraft->QueryInterface("ITrafficInfo"); }), nullptr);
  EXPECT_EQ(CallModule([&] { return gauge->QueryInterface("TRAFFICMAP"); }), gauge);
  EXPECT_EQ(CallModule([&] { return gauge->QueryInterface("ITrafficInfo"); }), nullptr);
  EXPECT_EQ(CallModule([&] { return map.GetVersion(); }), 0x20001u);
  // Zero after a single Release, although QueryInterface has handed out this pointer: a query adds
  // no reference, so its caller must not release the result.
  EXPECT_EQ(CallModule([&] { return gauge->Release(); }), 0u);
  EXPECT_EQ(CallModule([&] { return aircraft->Release(); }), 0u);
}

TEST_F(CallbacksTest, ReferenceCountsStartAtOneAndTheLastReleaseFrees) {
  auto* panel = new MyPanelCCallback(kTrafficMapKind);
  EXPECT_EQ(CallModule([&] { return panel->AddRef(); }), 2u);
  EXPECT_EQ(CallModule([&] { return panel->Release(); }), 1u);
  // Freed here; the sanitizer build sees a leak or double free otherwise.
  EXPECT_EQ(CallModule([&] { return panel->Release(); }), 0u);
}

// The gauge callback is tested alone, without a panel or aircraft callback. The test framework
// builds a new fixture for each test, so every test starts from the defaults.
class GaugePropertiesTest : public ::testing::Test {
 protected:
  void TearDown() override { CallModule([&] { return gauge->Release(); }); }
  MyGaugeCCallback* gauge = new MyGaugeCCallback();
  double Read(int32_t id) {
    // A refused read returns this odd number rather than a believable 0, besides failing with the
    // id.
    double value = -12345.0;
    EXPECT_TRUE(CallModule([&] { return gauge->GetPropertyValueDouble(id, &value); })) << id;
    return value;
  }
};

TEST_F(GaugePropertiesTest, DefaultsOfANewGaugeCallback) {
  EXPECT_EQ(Read(2), 15.0);
  EXPECT_EQ(Read(3), 255.0);
  EXPECT_EQ(Read(4), 0.0);
  EXPECT_EQ(Read(5), 0.0);
  EXPECT_EQ(Read(7), 0.0);  // nothing selected
  EXPECT_EQ(Read(8), 35.0);
  EXPECT_EQ(Read(9), 20.0);
  EXPECT_EQ(Read(10), 1.0);
  // The comparison is exact, so the value has to be held as a double; 0.1 kept as a float would
  // read back as about 0.1000000015.
  EXPECT_EQ(Read(11), 0.1);
  EXPECT_EQ(Read(12), 1200.0);
  EXPECT_EQ(Read(13), 300.0);
  for (int32_t id : {15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29}) EXPECT_EQ(Read(id), 0.0) << id;
  const char* text = nullptr;
  ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(6, &text); }));
  EXPECT_STREQ(text, "");
}

TEST_F(GaugePropertiesTest, WritableIdsStoreAndEveryOtherIdRefuses) {
  EXPECT_TRUE(CallModule([&] { return gauge->SetPropertyValueDouble(2, 10.0); }));
  EXPECT_EQ(Read(2), 10.0);
  EXPECT_TRUE(CallModule([&] { return gauge->SetPropertyValueDouble(3, 127.9); }));  // truncated toward zero
  EXPECT_EQ(Read(3), 127.0);
  // Truncation, not floor, which would give -4; negative values are stored as they are.
  EXPECT_TRUE(CallModule([&] { return gauge->SetPropertyValueDouble(3, -3.7); }));
  EXPECT_EQ(Read(3), -3.0);
  // Kept within the integer range.
  EXPECT_TRUE(CallModule([&] { return gauge->SetPropertyValueDouble(3, 1e300); }));
  // Converting a double outside the integer's range is undefined in C++, so the limit has to be
  // applied before the conversion.
  EXPECT_EQ(Read(3), 2147483647.0);
  for (int32_t id : {4, 5, 8, 9, 10, 11, 12, 13}) {
    // Adding a quarter keeps the number exact in binary, such as 8.25 for id 8, and shows that
    // these ids keep their fraction, unlike id 3.
    EXPECT_TRUE(CallModule([&] { return gauge->SetPropertyValueDouble(id, 0.25 + id); })) << id;
    EXPECT_EQ(Read(id), 0.25 + id) << id;
  }
  for (int32_t id : {0, 1, 6, 7, 14, 15, 20, 21, 27, 28, 29, 30, -1}) {
    EXPECT_FALSE(CallModule([&] { return gauge->SetPropertyValueDouble(id, 5.0); })) << id;
  }
  EXPECT_EQ(Read(7), 0.0);
  EXPECT_FALSE(CallModule([&] { return gauge->SetPropertyValueString(6, "text"); }));
  const char* text = nullptr;
  ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(6, &text); }));
  EXPECT_STREQ(text, "");
  // Text and number ids do not convert into each other: 7 is refused as a string, and 6 is refused
  // below as a double.
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueString(7, &text); }));
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueString(6, nullptr); }));
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueDouble(2, nullptr); }));
  double value = 0.0;
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueDouble(6, &value); }));
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueDouble(0, &value); }));
  EXPECT_FALSE(CallModule([&] { return gauge->GetPropertyValueDouble(30, &value); }));
}

VehicleRecord Vehicle(const char* id, double altDiffFt) {
  VehicleRecord v{};
  std::strncpy(v.atcId, id, kAtcIdChars);
  v.altitudeDiffFt = altDiffFt;
  v.altitudeFt = 5000.0 + altDiffFt;
  v.groundSpeedKt = 251.6;
  v.trackDeg = 89.5;
  v.distanceNm = 3.04;
  v.bearingDeg = 45.0;
  v.heightAboveGroundFt = 4000.0;
  v.category = kMaxAlert;
  return v;
}

TEST_F(GaugePropertiesTest, ToolTipTextRoundsTheAltitudeDifferenceHalfUp) {
  struct Case {
    double diffFt;
    const char* text;
  };
  // The difference is rounded to hundreds as floor(diff / 100 + 0.5). For 1250 that is floor(13.0)
  // = 13, giving 1300, and for 49 it is floor(0.99) = 0. Rounding halves away from zero would turn
  // -1250 into -1300 instead.
  const Case cases[] = {
      {-1249.0, "ID: N123 ALT: -1200ft GS: 252kt TRK: 90\xB0 DST: 3.0nm"},
      {-1250.0, "ID: N123 ALT: -1200ft GS: 252kt TRK: 90\xB0 DST: 3.0nm"},  // floor(-12.5 + 0.5) = -12
      {1250.0, "ID: N123 ALT: 1300ft GS: 252kt TRK: 90\xB0 DST: 3.0nm"},
      {49.0, "ID: N123 ALT: 0ft GS: 252kt TRK: 90\xB0 DST: 3.0nm"},
  };
  for (const Case& c : cases) {
    const VehicleRecord v = Vehicle("N123", c.diffFt);
    gauge->HandOver(v, nullptr);
    const char* text = nullptr;
    ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(6, &text); }));
    EXPECT_STREQ(text, c.text) << c.diffFt;
    // Only the text is rounded; the property keeps the difference as handed over.
    EXPECT_EQ(Read(18), c.diffFt);
  }
}

TEST_F(GaugePropertiesTest, ToolTipOfAnEmptyIdentifierIsEmptyButItsNumbersAreKept) {
  // A named vehicle goes first, so the empty text below proves that the old tip was cleared.
  gauge->HandOver(Vehicle("N1", 100.0), nullptr);
  VehicleRecord anonymous = Vehicle("", 300.0);
  gauge->HandOver(anonymous, nullptr);
  const char* text = nullptr;
  ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(6, &text); }));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(Read(18), 300.0);
  EXPECT_EQ(Read(17), 45.0);
  EXPECT_EQ(Read(28), 4000.0);
}

// Written out in full, the text would reach 43 characters before the speed, and 1e40 has 41
// digits, so the cut falls inside that number.
TEST_F(GaugePropertiesTest, ToolTipTextIsCutAtEightyCharacters) {
  VehicleRecord v = Vehicle("ABCDEFGHIJ", 1e15);  // huge values make a long text
  v.groundSpeedKt = 1e40;
  v.distanceNm = 1e30;
  gauge->HandOver(v, nullptr);
  const char* text = nullptr;
  ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(6, &text); }));
  EXPECT_EQ(std::strlen(text), 80u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(std::string(text).rfind("ID: ABCDEFGHIJ ALT: ", 0), 0u);
}

TEST_F(GaugePropertiesTest, HandOverPublishesTheSelectedVehicle) {
  VehicleRecord selected = Vehicle("SEL1", -400.0);
  selected.category = kMinAlert;
  // The first record is empty, so the values read below can only come from the second argument.
  gauge->HandOver(VehicleRecord{}, &selected);
  EXPECT_EQ(Read(7), 2.0);
  EXPECT_EQ(Read(22), 4600.0);
  EXPECT_EQ(Read(23), 3.04);
  EXPECT_EQ(Read(25), -400.0);
  EXPECT_EQ(Read(26), 89.5);
  EXPECT_EQ(Read(27), 251.6);
  EXPECT_EQ(Read(29), 4000.0);
  const char* text = nullptr;
  ASSERT_TRUE(CallModule([&] { return gauge->GetPropertyValueString(21, &text); }));
  EXPECT_STREQ(text, "SEL1");
  gauge->HandOver(VehicleRecord{}, nullptr);  // no traffic source: the selection stays
  // A null selection means no news rather than nothing selected, so it does not return id 7 to 0.
  EXPECT_EQ(Read(7), 2.0);
}

}  // namespace
}  // namespace trafficscope
