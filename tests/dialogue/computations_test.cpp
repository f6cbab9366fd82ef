// The seven operations of the main menu, over pipes.
#include <string>

#include "dialogue_test.hpp"
#include "transcripts.hpp"

namespace {

using namespace transcript;

// The second prompt carries the two line feeds written before it, because piped input is not
// echoed and they stand in the output as they are.
struct Operation {
  const char* choice;
  const char* first_prompt;
  const char* second_prompt;  // "" for the factorial
  const char* label;
};

const Operation addition{"1",
                         "Podaj pierwszy skladnik: ", "\n\nPodaj drugi skladnik: ", "Suma wynosi "};
const Operation subtraction{"2", "Podaj odjemna: ", "\n\nPodaj odjemnik: ", "Roznica wynosi "};
const Operation multiplication{
    "3", "Podaj pierwszy czynnik: ", "\n\nPodaj drugi czynnik: ", "Iloczyn wynosi "};
const Operation division{"4", "Podaj dzielna: ", "\n\nPodaj dzielnik: ", "Iloraz wynosi "};
const Operation power{"5", "Podaj liczbe: ", "\n\nPodaj wykladnik: ", "Potega wynosi "};
const Operation root{"6", "Podaj liczbe: ", "\n\nPodaj wykladnik: ", "Pierwiastek wynosi "};
const Operation factorial{"7", "Podaj liczbe: ", "", "Silnia wynosi "};

// Operands are kept as the text to type, so spellings such as "1e300" go through the program's own
// number reading. The value is the exact text printed, expected once after the label and once more
// in the result menu.
struct Case {
  const Operation* op;
  const char* a;
  const char* b;
  std::string value;
};

// One computation, Enter at the result menu's entry, then 0 and T to finish.
void expect_computation(const Case& c) {
  // An empty second prompt marks an operation with one operand, and b is then not sent, since a
  // later read would take it. Factorial of 5 sends 7, 5, an empty line, 0, T; adding 2 and 3 sends
  // 1, 2, 3, an empty line, 0, T.
  const bool two = *c.op->second_prompt != '\0';
  const std::string input = std::string(c.op->choice) + "\n" + c.a + "\n" +
                            (two ? std::string(c.b) + "\n" : "") + "\n0\nT\n";
  expect_transcript(input, start() + "\n" + c.op->first_prompt + c.op->second_prompt + "\n\n\n" +
                               c.op->label + c.value + "\n" + press_enter + result_menu(c.value) +
                               question);
}

TEST(Computations, ResultsOfEveryOperation) {
  // The root rows agree with raising to 1/b: 16 with -2 gives 0.25, -8 with 3 gives no number
  // although -2 is its real cube root, and 8 with 0 gives infinity. A factorial of a fraction is
  // that of the next whole number up, so 2.5 gives 3! = 6, and a negative one gives 1. 171! is
  // past the range of a double. 9007199254740993 is 2^53 + 1, where counting up in doubles by ones
  // would stand still.
  const Case cases[] = {
      {&addition, "2", "3", "5.000000"},
      {&subtraction, "2", "3", "-1.000000"},
      {&multiplication, "2.5", "4", "10.000000"},
      {&multiplication, "0", "-5", "-0.000000"},
      {&division, "1", "3", "0.333333"},
      {&division, "0", "5", "0.000000"},
      {&division, "2", "3", "0.666667"},
      {&power, "2", "10", "1024.000000"},
      {&power, "2", "-1", "0.500000"},
      {&power, "-8", "0.5", "-nan"},
      {&root, "27", "3", "3.000000"},
      {&root, "16", "2", "4.000000"},
      {&root, "16", "-2", "0.250000"},
      {&root, "-8", "3", "-nan"},
      {&root, "8", "0", "inf"},
      {&factorial, "5", "", "120.000000"},
      {&factorial, "0", "", "1.000000"},
      {&factorial, "1", "", "1.000000"},
      {&factorial, "-3", "", "1.000000"},
      {&factorial, "2.5", "", "6.000000"},
      {&factorial, "3.01", "", "24.000000"},
      {&factorial, "171", "", "inf"},
      {&factorial, "1e300", "", "inf"},  // finishes at once
      {&factorial, "9007199254740993", "", "inf"},
  };
  for (const Case& c : cases) expect_computation(c);
}

TEST(Computations, FactorialOf170HasAllItsDigits) {
  const support::Run run = support::run_piped("7\n170\n\n0\nT\n");
  const std::string label = "Silnia wynosi ";
  const auto at = run.output.find(label);
  // Must stop the test: npos plus the label's 14 characters wraps round to 13, and the digits
  // would be taken from unrelated text.
  ASSERT_NE(at, std::string::npos);
  // 170! is about 7.26e306, which makes 307 digits, and the other 7 characters are the point and
  // six decimals.
  const std::string value = run.output.substr(at + label.size(), 307 + 7);
  EXPECT_EQ(value.substr(0, 16), "7257415615307994");
  EXPECT_EQ(value.find_first_not_of("0123456789"), 307u);
  EXPECT_EQ(value.substr(307), ".000000");
}

// The line feed that ends the divisor's line is enough for the key wait, so no empty line is sent
// and 8 already answers the main menu. A dividend of 0 checks that 0/0 takes the same way.
TEST(Computations, DivisionByZeroGoesBackToTheMainMenu) {
  for (const char* divisor : {"0", "-0", "0.0"}) {
    for (const char* dividend : {"1", "0"}) {
      expect_transcript(std::string("4\n") + dividend + "\n" + divisor + "\n8\nT\n",
                        start() + "\nPodaj dzielna: \n\nPodaj dzielnik: " + main_division_by_zero +
                            main_menu + question);
    }
  }
}

// Prompts are expected in full even when their answers are already waiting. In the first run the
// point is dropped, so the sum is 5 + 3 = 8 and not 0.5 + 3; in the last, 2 to the power 3 gives
// 8.
TEST(Computations, TypedAheadInputIsTakenAtOnce) {
  // 1.5 selects addition and leaves 5 as the first addend.
  expect_transcript(
      "1.5\n3\n\n0\nT\n",
      start() + "\nPodaj pierwszy skladnik: " + "\n\nPodaj drugi skladnik: \n\n\nSuma wynosi " +
          "8.000000\n" + press_enter + result_menu("8.000000") + question);
  // One line "1 2" fills both addends.
  expect_transcript(
      "1\n1 2\n\n0\nT\n",
      start() + "\nPodaj pierwszy skladnik: " + "\n\nPodaj drugi skladnik: \n\n\nSuma wynosi " +
          "3.000000\n" + press_enter + result_menu("3.000000") + question);
  // A divisor line "0 5": the key wait leaves the 5, which the main menu takes as power.
  expect_transcript("4\n1\n0 5\n2\n3\n\n0\nT\n",
                    start() + "\nPodaj dzielna: \n\nPodaj dzielnik: " + main_division_by_zero +
                        main_menu + "\nPodaj liczbe: \n\nPodaj wykladnik: \n\n\nPotega wynosi " +
                        "8.000000\n" + press_enter + result_menu("8.000000") + question);
}

}  // namespace
