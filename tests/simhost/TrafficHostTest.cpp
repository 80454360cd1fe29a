// The host's scripted traffic as the traffic interface serves it: vehicles
// found by id through additions, replacements and removals.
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
    const char* identifier = traffic.Interface()->GetObjectIdentifier(row.id);
    ASSERT_NE(identifier, nullptr) << row.id;
    EXPECT_STREQ(identifier, row.atcId);
  }
}

}  // namespace
