/*
 * Checks that FormatFixed writes a double exactly as printf's "%f" does in the C locale, returns
 * false for a null or too small buffer, and keeps the decimal point when the process locale uses a
 * comma.
 */
#include "zentasys/frame/FixedText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace {

TEST(FixedTextTest, MatchesPrintfFixedInTheCLocale) {
  const double values[] = {0.0, 0.5, -12.0, 1.0 / 3.0, 2.5e-7, 0.0000005, 0.0000015, 123456789.123456789,
                           1e20, -0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    char expected[400];
    std::snprintf(expected, sizeof(expected), "%f", value);
    // The largest double has 309 digits before the point; with the point, six decimals and the
    // terminating null it takes 317 bytes, so 400 holds every value here.
    char text[400];
    ASSERT_TRUE(FormatFixed(value, text, sizeof(text))) << expected;
    EXPECT_STREQ(text, expected);
  }
}

TEST(FixedTextTest, ATooSmallBufferGivesNothing) {
  char text[8] = "xxxxxxx";
  EXPECT_FALSE(FormatFixed(100.0, text, sizeof(text)));  // "100.000000" needs 11
  EXPECT_STREQ(text, "");
  char exact[11];
  EXPECT_TRUE(FormatFixed(100.0, exact, sizeof(exact)));
  EXPECT_STREQ(exact, "100.000000");
  EXPECT_FALSE(FormatFixed(1.0, nullptr, 10));
}

TEST(FixedTextTest, IgnoresACommaDecimalLocale) {
  const char* const locales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"};
  const char* chosen = nullptr;
  for (const char* name : locales) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char text[32];
  const bool ok = FormatFixed(0.5, text, sizeof(text));
  // Restored before the assertions: a failing ASSERT_TRUE returns at once and would leave the
  // comma locale set for later tests.
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(ok);
  EXPECT_STREQ(text, "0.500000") << chosen;
}

}  // namespace
