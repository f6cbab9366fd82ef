// The title screen, the main menu, the invalid-choice screen and the exit confirmation, as a
// script over pipes sees them.
#include <gtest/gtest.h>

#include "dialogue_test.hpp"
#include "transcripts.hpp"

namespace {

using namespace transcript;

TEST(MainMenu, TitleMenuAndExit) {
  expect_transcript("8\nT\n", start() + question);
}

TEST(MainMenu, InvalidChoicesShowTheInvalidChoiceScreen) {
  for (const char* choice : {"0", "9", "-1", "100"}) {
    expect_transcript(std::string(choice) + "\n\n8\nT\n",
                      start() + invalid_choice + main_menu + question);
  }
}

TEST(MainMenu, EnterWaitTakesWhatTheChoiceLeft) {
  // 9 is refused, the discard takes x and the Enter wait y; 8 is then read from the same line.
  expect_transcript("9xy8\nT\n", start() + invalid_choice + main_menu + question);
}

TEST(MainMenu, OnlyNAndCapitalNGoOn) {
  expect_transcript("8\nn\n8\nN\n8\nT\n",
                    start() + question + main_menu + question + main_menu + question);
  for (const char* answer : {"T", "t", "Tak", "nie", "Nn", "x"}) {
    expect_transcript(std::string("8\n") + answer + "\n", start() + question);
  }
}

TEST(MainMenu, EmptyLinesDoNotAnswer) {
  expect_transcript("\n\n8\n\n\n\nT\n", start() + question);
}

TEST(MainMenu, AnswerLeavesTheRestOfItsLine) {
  // n is the answer; x is refused by the next main menu's choice entry.
  expect_transcript("8\nn x\n\n8\nT\n",
                    start() + question + main_menu + invalid_choice + main_menu + question);
}

TEST(MainMenu, LineWithoutANumberIsRefused) {
  // The rest of the refused line is dropped; the invalid-choice screen's Enter wait then takes
  // the empty line.
  for (const char* line : {"abc", "2147483648", "-", "x 8"}) {
    expect_transcript(std::string(line) + "\n\n8\nT\n",
                      start() + invalid_choice + main_menu + question);
  }
}

TEST(MainMenu, EndOfInputEndsTheRunAtOnceWithStatusZero) {
  struct {
    const char* input;
    std::string output;
  } const cases[] = {
      {"", start()},
      {"8\n", start() + question},
      {"8\nn", start() + question + main_menu},  // n at the very end still counts
      {"0\n", start() + invalid_choice + main_menu},
      {"1\n", start() + "\nPodaj pierwszy skladnik: "},
      {"1\n2", start() + "\nPodaj pierwszy skladnik: \n\nPodaj drugi skladnik: "},
      // A refused line is dropped up to the end of the input and no further.
      {"1\nabc", start() + "\nPodaj pierwszy skladnik: Podaj pierwszy skladnik: "},
  };
  for (const auto& c : cases) expect_transcript(c.input, c.output);
}

TEST(MainMenu, NumberEntryAsksAgainAfterALineWithoutANumber) {
  // "abc", an overflow and a lone sign are each dropped with their line; 2 + 3 then goes on.
  expect_transcript("1\nabc\n1e400\n- 7\n2\n3\n\n7\n8\nT\n",
                    start() + "\nPodaj pierwszy skladnik: Podaj pierwszy skladnik: " +
                        "Podaj pierwszy skladnik: Podaj pierwszy skladnik: " +
                        "\n\nPodaj drugi skladnik: \n\n\nSuma wynosi 5.000000\n" + press_enter +
                        result_menu("5.000000") + main_menu + question);
}

}  // namespace
