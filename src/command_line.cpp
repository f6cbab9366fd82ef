#include "command_line.hpp"

#include <unistd.h>

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/output/failed_write.hpp"

namespace {

#ifdef _WIN32
// Both labels have the same width, so that the descriptions usage() appends line up.
constexpr std::string_view help_options = "  -h, --help, /?  ";
constexpr std::string_view version_options = "  -V, --version   ";
constexpr std::string_view manual = "Pelny opis: plik CZYTAJ.txt obok programu.\n";
#else
constexpr std::string_view help_options = "  -h, --help     ";
constexpr std::string_view version_options = "  -V, --version  ";
constexpr std::string_view manual = "Pelny opis: man liczydlak\n";
#endif

std::string usage() {
  return std::string(
             "Uzycie: liczydlak [OPCJA]\n"
             "Interaktywny kalkulator konsolowy: dodaje, odejmuje, mnozy i dzieli liczby,\n"
             "poteguje je, pierwiastkuje i liczy silnie, a menu wyniku liczy dalej na\n"
             "ostatnim wyniku. Bez opcji zaczyna dialog: czyta ze standardowego wejscia\n"
             "i pisze na standardowe wyjscie.\n\n") +
         std::string(help_options) + "pokazuje ten opis i konczy program\n" +
         std::string(version_options) + "pokazuje wersje programu i konczy program\n\n" +
         std::string(manual);
}

// Gives the version text; the copyright line comes from the package's copyright file, whose terms
// this line sums up.
std::string version() {
  // Both macros must expand to string literals, which the compiler joins with their neighbours.
  return "liczydlak " LICZYDLAK_VERSION "\n" LICZYDLAK_COPYRIGHT
         "\nWarunki licencji nie sa jeszcze okreslone: wszelkie prawa zastrzezone.\n";
}

bool asks_for_help(std::string_view argument) {
#ifdef _WIN32
  if (argument == "/?") return true;
#endif
  return argument == "--help" || argument == "-h";
}

bool asks_for_version(std::string_view argument) {
  return argument == "--version" || argument == "-V";
}

// Writes the answer through the program's own output, so a failed write ends the run as it does in
// the dialogue.
int answer(const std::string& text) {
  // Must come before the write, or SIGPIPE could end the process before the write is seen to fail.
  console::keep_running_when_the_reader_goes();
  console::Output out = console::Output::to_fd(STDOUT_FILENO);
  out.write(text);
  out.flush();
  return 0;
}

}  // namespace

// Answers the arguments in order. "--" ends the options, as for any program: what follows it is an
// argument, and none is taken.
std::optional<int> answer_command_line(int argc, char** argv) {
  bool help = false;
  bool version_asked = false;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Only the first "--" is taken here: after it, "--help" or another "--" falls through to the
    // unknown branch.
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && asks_for_help(argument)) {
      help = true;
    } else if (!options_ended && asks_for_version(argument)) {
      version_asked = true;
    } else {
      console::tell_on_standard_error("liczydlak: nieznany argument '" + std::string(argument) +
                                      "'; sprobuj 'liczydlak --help'\n");
      // An option noted earlier is dropped: "--help x" prints the error alone.
      return 2;
    }
  }
  if (!help && !version_asked) return std::nullopt;
  // Help wins over the version in either order: "-V -h" prints the usage.
  return answer(help ? usage() : version());
}
