// The command line: the two options answer on standard output without starting the dialogue,
// "--" ends the options, and anything else ends the run with status 2 before it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipe_run.hpp"

namespace {

// Input that would run a whole dialogue, had the options started one.
const std::string whole_session = "8\nT\n";

support::Run run_with(const std::vector<std::string>& arguments) {
  return support::run_with_arguments(arguments, whole_session);
}

void expect_answer(const support::Run& run) {
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no terminal controls";
  EXPECT_EQ(run.output.find("Jakie dzialanie"), std::string::npos) << "no dialogue";
}

TEST(CommandLine, HelpTellsTheOptionsAndTheManual) {
  const support::Run run = run_with({"--help"});
  expect_answer(run);
  EXPECT_TRUE(run.output.starts_with("Uzycie: liczydlak [OPCJA]\n")) << run.output;
  EXPECT_NE(run.output.find("-h, --help"), std::string::npos);
  EXPECT_NE(run.output.find("-V, --version"), std::string::npos);
  EXPECT_NE(run.output.find("\nPelny opis: "), std::string::npos);
  EXPECT_TRUE(run.output.ends_with("\n"));
}

TEST(CommandLine, VersionTellsTheProjectVersionAndTheLicence) {
  const support::Run run = run_with({"--version"});
  expect_answer(run);
  EXPECT_EQ(run.output, "liczydlak " LICZYDLAK_VERSION
                        "\nCopyright 2026 Pirmon54\n"
                        "Warunki licencji nie sa jeszcze okreslone: wszelkie prawa zastrzezone.\n");
}

TEST(CommandLine, ShortOptionsAnswerAsTheLongOnes) {
  struct Case {
    const char* short_option;
    const char* long_option;
  };
  for (const Case& c : {Case{"-h", "--help"}, Case{"-V", "--version"}}) {
    SCOPED_TRACE(c.short_option);
    const support::Run run = run_with({c.short_option});
    expect_answer(run);
    EXPECT_EQ(run.output, run_with({c.long_option}).output);
  }
}

TEST(CommandLine, TheEndOfTheOptionsAloneStartsTheDialogue) {
  const support::Run run = run_with({"--"});
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, run_with({}).output);
  EXPECT_NE(run.output.find("Jakie dzialanie"), std::string::npos) << run.output;
  EXPECT_EQ(run_with({"--help", "--"}).output, run_with({"--help"}).output);
}

TEST(CommandLine, AnUnknownArgumentIsToldAndEndsWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* told;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},      // an option the program does not know
      {{"5"}, "5"},                  // the program takes no operand
      {{"--help", "-x"}, "-x"},      // a known option does not excuse an unknown one
      {{"--", "5"}, "5"},            // past the end of the options, an argument is still refused
      {{"--", "--help"}, "--help"},  // and an option's name is an argument there
      {{"--", "--"}, "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    const support::Run run = run_with(c.arguments);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "liczydlak: nieznany argument '" + std::string(c.told) +
                              "'; sprobuj 'liczydlak --help'\n");
  }
}

}  // namespace
