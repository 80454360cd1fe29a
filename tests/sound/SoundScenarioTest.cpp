// simhost's scenario statements for the host's sound inputs.
#include <gtest/gtest.h>

#include "simhost/Scenario.h"

namespace {

TEST(SoundScenarioTest, SoundSwitchViewAndTokenStatements) {
  simhost::Scenario s;
  std::string error;
  // The statements stand out of time order (3, 1, 2, 4 s) while the actions are expected sorted by
  // time: the view of second 1 comes first, sound off third.
  ASSERT_TRUE(simhost::ParseScenario("at 3 sound off\nat 1 view 2\nat 2 token PANEL_LIGHTS 1\nat 4 sound on\n", "/",
                                     &s, &error))
      << error;
  ASSERT_EQ(s.actions.size(), 4u);
  EXPECT_EQ(s.actions[0].kind, simhost::ScenarioAction::Kind::View);
  EXPECT_EQ(s.actions[0].value, 2.0);
  EXPECT_EQ(s.actions[1].kind, simhost::ScenarioAction::Kind::Token);
  EXPECT_EQ(s.actions[1].tokenId, 10) << "PANEL_LIGHTS is the host's tenth token";
  EXPECT_EQ(s.actions[2].kind, simhost::ScenarioAction::Kind::SoundSwitch);
  // The switch is carried as a number: 0.0 for off, 1.0 for on.
  EXPECT_EQ(s.actions[2].value, 0.0);
  EXPECT_EQ(s.actions[3].value, 1.0);

  // Each text holds one faulty statement, and its message is compared whole. Token names must
  // match in case, so panel_lights is refused and the nearest names are offered.
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"at 1 sound maybe\n", "line 1: at SECONDS sound on | off"},
      {"at 1 view\n", "line 1: at SECONDS view NUMBER"},
      {"at 1 token panel_lights 1\n",
       "line 1: no token named 'panel_lights'; nearest: \"PANEL_LIGHTS\", \"TAXI_LIGHTS\", \"NAV_LIGHTS\""},
      {"at 1 token PANEL_LIGHTS\n", "line 1: at SECONDS token NAME VALUE"},
  };
  for (const auto& row : bad) {
    EXPECT_FALSE(simhost::ParseScenario(row.text, "/", &s, &error)) << row.text;
    EXPECT_EQ(error, row.error);
  }
}

}  // namespace
