#include "console/output/number_text.hpp"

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
  struct {
    const char* what;
    double value;
    std::string leading;  // the sign, if any, and the first digits
    std::size_t point;    // where the point stands: sign and integer digits before it
  } const cases[] = {
      {"170!", factorial, "7257415615307994", 307},
      {"the largest double", std::numeric_limits<double>::max(), "17976931348623157", 309},
      {"minus the largest double, the longest result", std::numeric_limits<double>::lowest(),
       "-17976931348623157", 1 + 309},
  };
  for (const auto& c : cases) {
    const std::string f = fixed_six(c.value);
    ASSERT_EQ(f.size(), c.point + 7) << c.what;
    EXPECT_EQ(f.substr(0, c.leading.size()), c.leading) << c.what;
    EXPECT_EQ(f.find_first_not_of("0123456789", c.value < 0 ? 1 : 0), c.point) << c.what;
    EXPECT_EQ(f.substr(c.point), ".000000") << c.what;
  }
}

}  // namespace
