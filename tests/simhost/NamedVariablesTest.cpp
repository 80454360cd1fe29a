/*
 * Checks that a variable's name maps to one id, and that values are stored and read through that
 * id with a unit given on each call. Lookups of unknown names give -1, and reads through unknown
 * ids give zero.
 */
#include <gtest/gtest.h>

#include "simhost/NamedVariables.h"
#include "simhost/Units.h"

namespace {

TEST(NamedVariables, OneNameOneIdSharedByEveryRegistration) {
  simhost::NamedVariables vars;
  EXPECT_EQ(vars.Check("AP_BankH"), -1);
  const int32_t id = vars.Register("AP_BankH");
  EXPECT_EQ(vars.Register("AP_BankH"), id);
  EXPECT_EQ(vars.Check("AP_BankH"), id);
  EXPECT_EQ(vars.Check("ap_bankh"), -1);  // names are exact
  EXPECT_EQ(vars.RegistrationCount(), 1);
  EXPECT_STREQ(vars.NameOf(id), "AP_BankH");
}

TEST(NamedVariables, TypedValuesConvertAndUnknownIdsReadZero) {
  simhost::NamedVariables vars;
  const int32_t id = vars.Register("AP Alt hold");
  vars.Set(id, 1.0, simhost::UnitsId("kilometer"));
  EXPECT_DOUBLE_EQ(vars.Get(id, simhost::UnitsId("meters")), 1000.0);
  EXPECT_EQ(vars.Get(-1, simhost::UnitsId("number")), 0.0);
  EXPECT_EQ(vars.Get(42, simhost::UnitsId("number")), 0.0);
  vars.Set(-1, 5.0, 2);  // ignored
  EXPECT_EQ(vars.NameOf(-1), nullptr);
  vars.Unregister("AP Alt hold");
  EXPECT_EQ(vars.Check("AP Alt hold"), -1);
  // The old id now reads as an unknown one does: the 1000 m stored under it is gone.
  EXPECT_EQ(vars.Get(id, simhost::UnitsId("meters")), 0.0);
}

}  // namespace
