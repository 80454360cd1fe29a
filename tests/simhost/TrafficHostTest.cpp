// The host's scripted traffic as the traffic interface serves it: vehicles
// found by id through additions, replacements and removals; the user's place
// in a listing; the 32-bit BOOL answers; which registration of "ITrafficInfo"
// a panel gets under each policy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/PanelHost.h"
#include "simhost/TrafficHost.h"

namespace {

simhost::TrafficVehicle Vehicle(uint32_t id, const std::string& atcId) {
  simhost::TrafficVehicle v;
  v.id = id;
  v.atcId = atcId;
  return v;
}

TEST(TrafficHostTest, VehiclesAreFoundByIdThroughAdditionsReplacementsAndRemovals) {
  simhost::PanelHost host;
  simhost::TrafficHost traffic(host);
  for (uint32_t id = 2; id <= 6; ++id) ASSERT_TRUE(traffic.AddVehicle(Vehicle(id, "V" + std::to_string(id))));
  EXPECT_FALSE(traffic.AddVehicle(Vehicle(1, "USER?"))) << "the user's id";
  EXPECT_FALSE(traffic.AddVehicle(Vehicle(0, "NONE")));
  traffic.RemoveVehicle(3);   // the ones after it move up
  traffic.RemoveVehicle(99);  // not there: nothing happens
  EXPECT_TRUE(traffic.AddVehicle(Vehicle(5, "NEW5")));  // replaced in place
  EXPECT_TRUE(traffic.AddVehicle(Vehicle(3, "V3B")));   // back, at the end

  std::vector<uint32_t> order;
  for (const simhost::TrafficVehicle& v : traffic.Vehicles()) order.push_back(v.id);
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 4, 5, 6, 3}));
  const struct {
    uint32_t id;
    const char* atcId;  // null: not found
  } rows[] = {{1, "USER"}, {2, "V2"}, {3, "V3B"}, {4, "V4"}, {5, "NEW5"}, {6, "V6"}, {7, nullptr}, {0, nullptr}};
  for (const auto& row : rows) {
    const simhost::TrafficVehicle* found = traffic.Find(row.id);
    if (row.atcId == nullptr) {
      EXPECT_EQ(found, nullptr) << row.id;
      continue;
    }
    ASSERT_NE(found, nullptr) << row.id;
    EXPECT_EQ(found->id, row.id);
    EXPECT_EQ(found->atcId, row.atcId);
    // The interface a module reads answers the same.
    char identifier[16] = {};
    ASSERT_NE(traffic.Interface()->GetString(row.id, simhost::TrafficVariableId("ATC ID"), identifier,
                                             sizeof(identifier), 0),
              0)
        << row.id;
    EXPECT_STREQ(identifier, row.atcId);
  }
}

// Listings with the user at each place the scenario can give it; near the
// user or near a point, each vehicle once, the user's aircraft among them.
TEST(TrafficHostTest, TheUserStandsWhereverTheListingIsToldToPutIt) {
  simhost::PanelHost host;
  simhost::TrafficHost traffic(host);
  for (uint32_t id = 2; id <= 4; ++id) ASSERT_TRUE(traffic.AddVehicle(Vehicle(id, "V" + std::to_string(id))));
  simhost::TrafficVehicle distant = Vehicle(5, "FAR");
  distant.latDeg = 1.0;  // 60 nm north: outside a 10 km listing around the user
  ASSERT_TRUE(traffic.AddVehicle(distant));
  const struct {
    int32_t place;
    std::vector<uint32_t> listed;
  } cases[] = {
      {0, {1, 2, 3, 4}}, {1, {2, 1, 3, 4}}, {3, {2, 3, 4, 1}}, {-1, {2, 3, 4, 1}}, {99, {2, 3, 4, 1}},
  };
  for (const auto& c : cases) {
    traffic.SetUserPlace(c.place);
    uint32_t ids[8] = {};
    const uint32_t n = traffic.Interface()->GetObjectsInRadius(10000.0, 8, ids);
    EXPECT_EQ(std::vector<uint32_t>(ids, ids + n), c.listed) << "place " << c.place;
  }
  // Around a point: the far vehicle alone, and the limit holds.
  uint32_t ids[8] = {};
  ASSERT_EQ(traffic.Interface()->GetObjectsNearPoint(1.0, 0.0, 0.0, 1000.0, 8, ids), 1u);
  EXPECT_EQ(ids[0], 5u);
  EXPECT_EQ(traffic.Interface()->GetObjectsNearPoint(0.0, 0.0, 0.0, 10000.0, 2, ids), 2u);
}

// Slots 12-15 answer BOOLs as the host's own code does: any nonzero value,
// here one whose low byte is clear, which a one-byte read would take as false.
TEST(TrafficHostTest, ReadsAnswer32BitBoolsAndPlayerNamesOnlyInAMultiplayerSession) {
  simhost::PanelHost host;
  simhost::TrafficHost traffic(host);
  ASSERT_TRUE(traffic.AddVehicle(Vehicle(2, "RA85123")));
  host::ITrafficInfo* info = traffic.Interface();
  double value = -1.0;
  const host::HostBool read = info->GetNumber(2, simhost::TrafficVariableId("PLANE LATITUDE"), 0, &value, 0);
  EXPECT_NE(read, 0);
  EXPECT_EQ(read & 0xFF, 0) << "true with its low byte clear";
  EXPECT_EQ(info->GetNumber(2, simhost::TrafficVariableId("NO SUCH VARIABLE"), 0, &value, 0), 0);
  char name[16] = {};
  EXPECT_NE(info->GetString(2, simhost::TrafficVariableId("ATC ID"), name, sizeof(name), 0), 0);
  EXPECT_EQ(info->GetDatabaseInfo(2, name, sizeof(name), nullptr), 0);
  EXPECT_STREQ(name, "") << "no database: the buffer is left empty";
  EXPECT_EQ(info->IsMultiplayerActive(), 0);
  EXPECT_STREQ(info->GetPlayerName(2), "") << "an AI aircraft has no player's name";
  traffic.SetFault(simhost::TrafficFault::Multiplayer);
  EXPECT_NE(info->IsMultiplayerActive(), 0);
  EXPECT_STREQ(info->GetPlayerName(2), "RA85123");
  EXPECT_EQ(info->GetPlayerName(9), nullptr);
}

// The host's "ITrafficInfo" against a module's registration of the same name.
TEST(TrafficHostTest, ARegisteredNameKeepsTheFirstOrTheLastRegistrationAsTheHostIsTold) {
  int moduleObject = 0;
  for (const bool keepLast : {false, true}) {
    simhost::PanelHost host;
    host.SetRegistrationKept(keepLast ? simhost::PanelHost::RegistrationKept::kLast
                                      : simhost::PanelHost::RegistrationKept::kFirst);
    simhost::TrafficHost traffic(host);
    void* const hostObject = static_cast<host::IPanelCCallback*>(traffic.Service());
    ASSERT_EQ(host.RegisteredCCallback("ITrafficInfo"), hostObject);
    EXPECT_EQ(host.RegisterCCallback("ITrafficInfo", &moduleObject), keepLast ? 1 : 0) << keepLast;
    EXPECT_EQ(host.RegisteredCCallback("ITrafficInfo"), keepLast ? static_cast<void*>(&moduleObject) : hostObject);
    // The module withdraws its name: its own registration goes, never the host's.
    EXPECT_EQ(host.RegisterCCallback("ITrafficInfo", nullptr), keepLast ? 1 : 0) << keepLast;
    EXPECT_EQ(host.RegisteredCCallback("ITrafficInfo"), hostObject) << keepLast;
    EXPECT_EQ(host.RegisterCCallback("ITrafficInfo", nullptr), 0) << keepLast;
    EXPECT_EQ(host.RegisteredCCallback("ITrafficInfo"), hostObject) << keepLast;
    // A name only modules use: under either policy the second registration
    // is refused or takes over, and withdrawing it leaves the first.
    int first = 0, second = 0;
    EXPECT_EQ(host.RegisterCCallback("TrafficMap", &first), 1);
    EXPECT_EQ(host.RegisterCCallback("TrafficMap", &second), keepLast ? 1 : 0);
    EXPECT_EQ(host.RegisteredCCallback("TrafficMap"), keepLast ? static_cast<void*>(&second) : &first);
    EXPECT_EQ(host.RegisterCCallback("TrafficMap", nullptr), 1);
    EXPECT_EQ(host.RegisteredCCallback("TrafficMap"), keepLast ? static_cast<void*>(&first) : nullptr);
  }
}

}  // namespace
