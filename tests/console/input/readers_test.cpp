#include "console/input/readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

namespace {

using console::Input;

// What a read left behind: the characters still to come.
std::string rest(Input& in) {
  std::string text;
  for (int c = in.get(); c != Input::end; c = in.get()) text.push_back(static_cast<char>(c));
  return text;
}

// A case's name, the same in every build and one that ctest -R can select: its input, with each
// character that a name cannot hold spelt as a word. A name of digits alone would be taken for
// a case's number, so an input that ends without a line feed says so.
std::string spelt(std::string_view input) {
  std::string name;
  bool in_word = false;
  for (const char c : input) {
    const bool letter = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!name.empty() && !(letter && in_word)) name += '_';
    in_word = letter;
    if (letter) {
      name += c;
      continue;
    }
    switch (c) {
      case '\n':
        name += "LF";
        break;
      case '\t':
        name += "Tab";
        break;
      case ' ':
        name += "Space";
        break;
      case '.':
        name += "Point";
        break;
      case ',':
        name += "Comma";
        break;
      case '+':
        name += "Plus";
        break;
      case '-':
        name += "Minus";
        break;
      default:
        name += "Char" + std::to_string(static_cast<unsigned char>(c));
    }
  }
  if (name.empty()) return "Empty";
  return input.ends_with('\n') ? name : name + "_NoLF";
}

// A case of a table of reads: what the read stored, the target afterwards (it starts at 42) and
// what the read left.
template <typename Value>
struct ReadOf {
  const char* input;
  bool stored;
  Value value;
  const char* rest;
};
using NumberCase = ReadOf<double>;
using WholeCase = ReadOf<int>;

// Holds a case of either table; its type tells which read it is for.
struct ReadCase {
  ReadCase(NumberCase c) : read(c) {}
  ReadCase(WholeCase c) : read(c) {}
  const char* input() const {
    return std::visit([](const auto& c) { return c.input; }, read);
  }
  std::variant<NumberCase, WholeCase> read;
};

std::string named_by_input(const testing::TestParamInfo<ReadCase>& info) {
  return spelt(info.param.input());
}

// A case is shown by its input alone: its bytes would show addresses, which change between
// builds, in the listing of the tests too.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.input()));
}

bool read_into(Input& in, double& target) {
  return console::read_number(in, target);
}

bool read_into(Input& in, int& target) {
  return console::read_whole_number(in, target);
}

// Reads the case's input as its table's read does, into a target that starts at 42, and checks
// what the read stored and what it left.
template <typename Value>
void expect_read(const ReadOf<Value>& c) {
  Input in = Input::from_text(c.input);
  Value target = 42;
  EXPECT_EQ(read_into(in, target), c.stored);
  EXPECT_EQ(target, c.value);
  EXPECT_EQ(rest(in), c.rest);
}

// Runs the tables of numbers and of whole numbers as two instantiations of one test, so that every
// read is a test of this one suite.
class Readers : public testing::TestWithParam<ReadCase> {};

TEST_P(Readers, StoresTakesAndLeaves) {
  std::visit([](const auto& c) { expect_read(c); }, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    NumberTable, Readers,
    testing::Values(NumberCase{"5\n", true, 5, ""}, NumberCase{".5\n", true, 0.5, ""},
                    NumberCase{"5.\n", true, 5, ""}, NumberCase{"+7\n", true, 7, ""},
                    NumberCase{"007\n", true, 7, ""}, NumberCase{"1e3\n", true, 1000, ""},
                    NumberCase{"2.5E-1\n", true, 0.25, ""},
                    NumberCase{"\n\n \t3\n", true, 3, ""},  // empty lines are passed over
                    NumberCase{"1 2\n", true, 1, "2\n"}, NumberCase{"1,5\n", true, 1, "5\n"},
                    NumberCase{"1.5.3\n", true, 1.5, "3\n"},
                    NumberCase{"1e5.3\n", true, 1e5, "3\n"},
                    NumberCase{"1e\n", true, 1, ""},      // a dangling mark stays taken
                    NumberCase{"2E+x\n", true, 2, "\n"},  // and so does its sign
                    NumberCase{"0x10\n", true, 0, "10\n"},
                    NumberCase{"1e-310\n", true, 1e-310, ""},  // subnormal, still a value
                    NumberCase{"abc\n", false, 42, "abc\n"}, NumberCase{"-\n", false, 42, "\n"},
                    NumberCase{"-.x\n", false, 42, "x\n"}, NumberCase{".e5\n", false, 42, "e5\n"},
                    NumberCase{"inf\n", false, 42, "inf\n"}, NumberCase{"1e400\n", false, 42, "\n"},
                    NumberCase{"2e-324\n", false, 42, "\n"},  // underflows to zero
                    NumberCase{"5", true, 5, ""}, NumberCase{"", false, 42, ""},
                    NumberCase{" \n ", false, 42, ""}),
    named_by_input);

TEST(Readers, NumberMinusZeroKeepsItsSign) {
  Input in = Input::from_text("-0\n");
  double target = 42;
  ASSERT_TRUE(console::read_number(in, target));
  EXPECT_TRUE(target == 0 && std::signbit(target));
}

TEST(Readers, NumberFlagsAfterEndOfInput) {
  Input in = Input::from_text("5");
  double target = 0;
  EXPECT_TRUE(console::read_number(in, target));
  EXPECT_TRUE(in.eof());
  Input empty = Input::from_text("  ");
  EXPECT_FALSE(console::read_number(empty, target));
  EXPECT_TRUE(empty.eof());
}

TEST(Readers, NumberFromAStreamThatIsNotGoodTakesNothing) {
  Input in = Input::from_text("7\n");
  in.set_fail();
  double target = 42;
  EXPECT_FALSE(console::read_number(in, target));
  EXPECT_EQ(target, 42);
  EXPECT_EQ(rest(in), "7\n");
}

INSTANTIATE_TEST_SUITE_P(
    WholeNumberTable, Readers,
    testing::Values(WholeCase{"8\n", true, 8, ""}, WholeCase{"+3\n", true, 3, ""},
                    WholeCase{"007\n", true, 7, ""}, WholeCase{"-1\n", true, -1, ""},
                    WholeCase{"2.5\n", true, 2, "5\n"}, WholeCase{"9ab\n", true, 9, "b\n"},
                    WholeCase{"0x1\n", true, 0, "1\n"},
                    WholeCase{"-2147483648\n", true, -2147483648, ""},
                    WholeCase{"2147483647\n", true, 2147483647, ""},
                    WholeCase{"2147483648\n", false, 42, "\n"},  // every digit was taken
                    WholeCase{"abc\n", false, 42, "abc\n"}, WholeCase{"-x\n", false, 42, "x\n"},
                    WholeCase{"12", true, 12, ""}, WholeCase{"", false, 42, ""}),
    named_by_input);

TEST(Readers, WordIsStoredAsTyped) {
  Input in = Input::from_text("\n\n  Tak\n");
  std::string word = "n";
  EXPECT_TRUE(console::read_word(in, word));
  EXPECT_EQ(word, "Tak");
  EXPECT_EQ(rest(in), "");
}

TEST(Readers, WordLeavesTheRestOfTheLine) {
  Input in = Input::from_text("n x\n");
  std::string word;
  EXPECT_TRUE(console::read_word(in, word));
  EXPECT_EQ(word, "n");
  EXPECT_EQ(rest(in), "x\n");
}

TEST(Readers, WordAtTheEndOfInput) {
  Input ended = Input::from_text(" \n");
  std::string word = "n";
  EXPECT_FALSE(console::read_word(ended, word));
  EXPECT_EQ(word, "n");
  Input last = Input::from_text("T");
  EXPECT_TRUE(console::read_word(last, word));
  EXPECT_EQ(word, "T");
  EXPECT_TRUE(last.eof());
}

TEST(Readers, DropLineTakesThroughTheLineFeedOnly) {
  Input in = Input::from_text("abc 1\n2\n");
  console::drop_line(in);
  EXPECT_EQ(rest(in), "2\n");
}

}  // namespace
