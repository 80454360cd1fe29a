// A panel's parameters as a drawable reads them: by name in any letter case
// at creation, by declared id on every draw, each read after the panel's last
// change.
#include <gtest/gtest.h>

#include <cstdint>

#include "simhost/PanelParameters.h"

namespace {

TEST(PanelParametersTest, ReadsByIdFollowEveryChangeOfValuesAndDeclarations) {
  simhost::PanelParameters p;
  const host::IGaugeCDrawableDrawParameters& draw = *p.ForDraw();
  const host::IGaugeCDrawableCreateParameters& create = *p.ForCreate();
  p.Set("Range", "10");
  p.Set("COLOR", "0x00FF00");
  ASSERT_TRUE(create.SetupParameter("range", 0, 0));
  ASSERT_TRUE(create.SetupParameter("Colour", 3, 0));  // two names of id 3: the first with a value wins
  ASSERT_TRUE(create.SetupParameter("color", 3, 0));
  int32_t number = 0;
  double value = 0.0;
  ASSERT_TRUE(draw.GetParameterInt(0, &number));
  EXPECT_EQ(number, 10);
  ASSERT_TRUE(draw.GetParameterInt(3, &number));
  EXPECT_EQ(number, 0x00FF00) << "hexadecimal after 0x";

  p.Set("colour", "7");  // the first declared name now has a value
  ASSERT_TRUE(draw.GetParameterInt(3, &number));
  EXPECT_EQ(number, 7);
  p.Set("RANGE", "12.5");  // one parameter, whatever the case
  ASSERT_TRUE(draw.GetParameterDouble(0, &value));
  EXPECT_EQ(value, 12.5);
  ASSERT_TRUE(draw.GetParameterInt(0, &number));
  EXPECT_EQ(number, 12) << "an integer read takes the leading digits";
  p.Clear("Colour");
  ASSERT_TRUE(draw.GetParameterInt(3, &number));
  EXPECT_EQ(number, 0x00FF00) << "back to the second name";
  p.Clear("range");
  EXPECT_FALSE(draw.GetParameterDouble(0, &value));
  EXPECT_FALSE(draw.GetParameterInt(9, &number)) << "an id never declared";

  // By name, as at creation.
  bool flag = false;
  ASSERT_TRUE(create.GetParameterBool("cOlOr", &flag));
  EXPECT_TRUE(flag);
  p.Set("Font", "Arial");
  EXPECT_FALSE(create.GetParameterInt("font", &number)) << "not a number";
  const char* text = nullptr;
  ASSERT_TRUE(create.GetParameterString("FONT", &text));
  EXPECT_STREQ(text, "Arial");
  p.SetSilent(true);
  EXPECT_FALSE(draw.GetParameterInt(3, &number));
  EXPECT_FALSE(create.GetParameterString("font", &text));
}

}  // namespace
