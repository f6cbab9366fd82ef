#include "console/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using console::fixed_six;

TEST(NumberText, FixedWithSixDecimals) {
  struct {
    double value;
    const char* text;
  } const cases[] = {
      {5, "5.000000"},
      {1.0 / 3, "0.333333"},
      {2.0 / 3, "0.666667"},
      {-2.5, "-2.500000"},
      {-0.0, "-0.000000"},
      {-0.0000001, "-0.000000"},
      {1e20, "100000000000000000000.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_six(c.value), c.text) << c.text;
}

TEST(NumberText, WholeIntegerPartOfHugeValues) {
  double factorial = 1;
  for (int k = 2; k <= 170; ++k) factorial *= k;
  const std::string f = fixed_six(factorial);
  EXPECT_EQ(f.size(), 307u + 7u);
  EXPECT_EQ(f.substr(0, 16), "7257415615307994");
  EXPECT_EQ(f.substr(307), ".000000");

  const std::string largest = fixed_six(std::numeric_limits<double>::max());
  EXPECT_EQ(largest.size(), 309u + 7u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
  EXPECT_EQ(largest.substr(309), ".000000");
}

}  // namespace
