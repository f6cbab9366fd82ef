// The command line: the two options answer on standard output without starting the dialogue,
// "--" ends the options, and anything else ends the run with status 2 before it starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pipe_run.hpp"

namespace {

support::Run run_with(const std::vector<std::string>& arguments) {
  return support::run_with_arguments(arguments, support::whole_session);
}

void expect_answer(const support::Run& run) {
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no terminal controls";
  EXPECT_EQ(run.output.find("Jakie dzialanie"), std::string::npos) << "no dialogue";
}

// The options and where the manual is, as each platform has them.
#ifdef LICZYDLAK_UNDER_WINE
const std::string options_and_manual =
    "  -h, --help, /?  pokazuje ten opis i konczy program\n"
    "  -V, --version   pokazuje wersje programu i konczy program\n"
    "\n"
    "Pelny opis: plik CZYTAJ.txt obok programu.\n";
#else
const std::string options_and_manual =
    "  -h, --help     pokazuje ten opis i konczy program\n"
    "  -V, --version  pokazuje wersje programu i konczy program\n"
    "\n"
    "Pelny opis: man liczydlak\n";
#endif

// Whole, so that the descriptions of the options stand in one column.
TEST(CommandLine, HelpTellsTheOptionsAndTheManual) {
  const support::Run run = run_with({"--help"});
  expect_answer(run);
  EXPECT_EQ(run.output,
            "Uzycie: liczydlak [OPCJA]\n"
            "Interaktywny kalkulator konsolowy: dodaje, odejmuje, mnozy i dzieli liczby,\n"
            "poteguje je, pierwiastkuje i liczy silnie, a menu wyniku liczy dalej na\n"
            "ostatnim wyniku. Bez opcji zaczyna dialog: czyta ze standardowego wejscia\n"
            "i pisze na standardowe wyjscie.\n"
            "\n" +
                options_and_manual)
      << "the usage text, its options' descriptions in one column";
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

// A script's pipe whose reader has gone (`| true`) takes nothing, and the answer still ends with
// status 0, as a run of the dialogue does.
TEST(CommandLine, TheOptionsEndWithStatusZeroWhenTheReaderWentAway) {
  for (const char* option : {"--help", "--version"}) {
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    close(output[0]);
    const support::Run run =
        support::run_writing_to(output[1], support::whole_session, 20, {option});
    close(output[1]);
    EXPECT_TRUE(run.finished) << option;
    EXPECT_EQ(run.exit_status, 0) << option << " to a reader that went away: ended by a signal";
    EXPECT_EQ(run.errors, "") << option;
  }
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
