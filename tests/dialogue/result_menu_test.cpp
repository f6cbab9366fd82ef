// The result menu, over pipes: every run starts with 2 + 3 and goes on from 5.
#include <string>

#include "dialogue_test.hpp"
#include "transcripts.hpp"

namespace {

using namespace transcript;

// What a run prints up to the first result menu. A pipe echoes nothing, so the 2 and the 3 never
// show after their prompts.
const std::string after_sum = start() +
                              "\nPodaj pierwszy skladnik: \n\nPodaj drugi skladnik: \n\n\nSuma "
                              "wynosi 5.000000\n" +
                              press_enter + result_menu("5.000000");
// Chooses the addition, gives 2 and 3, and ends with an empty line for the Enter wait.
const std::string sum_input = "1\n2\n3\n\n";

TEST(ResultMenu, ChainOfOperations) {
  // Each result is the next operation's left operand: 5 + 3 = 8, 8 * 0.5 = 4, 4 to the power 2 =
  // 16, the 4th root of 16 = 2, 2 - 7 = -5, -5 / 4 = -1.25.
  expect_transcript(
      sum_input + "1\n3\n3\n0.5\n5\n2\n6\n4\n2\n7\n4\n4\n0\nT\n",
      after_sum + "\n\nPodaj liczbe, ktora chcesz dodac: \n8.000000" + result_menu("8.000000") +
          "\n\nPodaj liczbe, przez ktora chcesz pomnozyc: \n4.000000" + result_menu("4.000000") +
          "\n\nPodaj wykladnik potegi: \n16.000000" + result_menu("16.000000") +
          "\n\nPodaj wykladnik pierwiastka: \n2.000000" + result_menu("2.000000") +
          "\n\nPodaj liczbe, ktora chcesz odjac: \n-5.000000" + result_menu("-5.000000") +
          "\n\nPodaj liczbe, przez ktora chcesz podzielic: \n-1.250000" + result_menu("-1.250000") +
          question);
}

TEST(ResultMenu, EveryOtherChoiceGoesToTheExitConfirmation) {
  // Numbers outside 1 to 7: both neighbours of that range, the largest 32-bit int, and negatives
  // whose digit alone would be an operation.
  for (const char* choice : {"0", "8", "9", "1000", "2147483647", "-1", "-4"}) {
    expect_transcript(sum_input + choice + "\nT\n", after_sum + question);
  }
}

TEST(ResultMenu, SevenGoesBackToTheMainMenu) {
  // The n declines the exit and brings the main menu back, so the second 8 has to ask again.
  expect_transcript(sum_input + "7\n8\nn\n8\nT\n",
                    after_sum + main_menu + question + main_menu + question);
}

TEST(ResultMenu, DivisionByZeroKeepsTheResult) {
  const std::string prompt = "\n\nPodaj liczbe, przez ktora chcesz podzielic: ";
  for (const char* divisor : {"0", "-0", "0.0"}) {
    // The second division gives 2.5 only if the refused one left the 5 alone. No Enter is waited
    // for in between: the line after the divisor is already the next choice.
    expect_transcript(sum_input + "4\n" + divisor + "\n4\n2\n0\nT\n",
                      after_sum + prompt + result_division_by_zero + result_menu("5.000000") +
                          prompt + "\n2.500000" + result_menu("2.500000") + question);
  }
}

TEST(ResultMenu, RootAndPowerTakeWhatPowGives) {
  // The 0th root raises 5 to 1/0, which is infinity.
  expect_transcript(
      sum_input + "6\n0\n0\nT\n",
      after_sum + "\n\nPodaj wykladnik pierwiastka: \ninf" + result_menu("inf") + question);
  // 5 - 13 = -8, and a negative base with the fractional exponent 1/3 gives NaN, although -2 is a
  // real cube root.
  expect_transcript(sum_input + "2\n13\n6\n3\n0\nT\n",
                    after_sum + "\n\nPodaj liczbe, ktora chcesz odjac: \n-8.000000" +
                        result_menu("-8.000000") + "\n\nPodaj wykladnik pierwiastka: \n-nan" +
                        result_menu("-nan") + question);
}

// The first result tells 5 from .5 as the operand: 5 - 5 = 0, where .5 would leave 4.5.
TEST(ResultMenu, TypedAheadInput) {
  // A choice of 2.5 subtracts the 5 left on its line.
  expect_transcript(sum_input + "2.5\n0\nT\n",
                    after_sum + "\n\nPodaj liczbe, ktora chcesz odjac: \n0.000000" +
                        result_menu("0.000000") + question);
  // "25" at the Enter wait: the wait takes the 2, and the 5 selects the power at once.
  expect_transcript("1\n2\n3\n25\n2\n0\nT\n",
                    start() +
                        "\nPodaj pierwszy skladnik: \n\nPodaj drugi skladnik: \n\n\nSuma wynosi "
                        "5.000000\n" +
                        press_enter + result_menu("5.000000") +
                        "\n\nPodaj wykladnik potegi: \n25.000000" + result_menu("25.000000") +
                        question);
}

TEST(ResultMenu, RefusedChoiceRedrawsAndEndOfInputEnds) {
  expect_transcript(sum_input + "abc\n0\nT\n", after_sum + result_menu("5.000000") + question);
  // Input that ends at the menu ends the run there, without the exit question.
  expect_transcript(sum_input, after_sum);
  // Ending at the operand's prompt leaves that prompt last, with no newline or result after it.
  expect_transcript(sum_input + "1\n", after_sum + "\n\nPodaj liczbe, ktora chcesz dodac: ");
}

}  // namespace
