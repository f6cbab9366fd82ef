// Draws the pictures of the README: the calculator in the pseudo-terminal, typed at as a person
// would, each picture taken while the program waits for a key, so it shows a whole screen.
// Argument: the folder the pictures go to.
#include <termios.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "screen_svg.hpp"
#include "terminal_session.hpp"

namespace {

struct Step {
  std::string_view keys;   // typed once the step before has been reached
  std::string_view shown;  // then awaited, with the cursor at row, column
  int row;
  int column;
  std::string_view picture = {};  // the file this screen is drawn into, if any
  std::string_view caption = {};
};

constexpr Step session[] = {
    {"", "8. Wyjscie", 24, 0, "title_screen.svg", "The title screen with the main menu"},
    {"1\n", "Podaj pierwszy skladnik:", 1, 25},
    {"12.5\n", "Podaj drugi skladnik:", 4, 22},
    {"30\n", "Suma wynosi 42.500000", 11, 50, "computation.svg", "An addition and its result"},
    {"\n", "Wynik to 42.500000", 17, 8},
    {"3\n", "Podaj liczbe, przez ktora chcesz pomnozyc:", 20, 43},
    {"2\n", "Wynik to 85.000000", 17, 8},
    {"2\n", "Podaj liczbe, ktora chcesz odjac:", 20, 34},
    {"4\n", "Wynik to 81.000000", 17, 8},
    {"6\n", "Podaj wykladnik pierwiastka:", 20, 29},
    {"2\n", "Wynik to 9.000000", 17, 8, "result_menu.svg",
     "The result menu after a multiplication, a subtraction and a square root"},
    {"7\n", "Jakie dzialanie chcesz wykonac ?", 14, 0},
    {"4\n", "Podaj dzielna:", 1, 15},
    {"7\n", "Podaj dzielnik:", 4, 16},
    {"0\n", "Cos mi sie wydaje ze przez 0 sie nie da...", 1, 44, "division_by_zero.svg",
     "A division by zero: any key leads back to the main menu"},
    {"x", "Jakie dzialanie chcesz wykonac ?", 14, 0},
    {"8\n", "Czy chcesz wylaczyc program? (T/N)", 2, 34},
};

// The program reads keys itself while it waits, at every entry as at the key wait: once it does
// and the screen shows the step, nothing more is drawn until the next key.
bool reached(const support::TerminalSession& t, const Step& step) {
  return t.screen().find(step.shown) != std::string::npos && t.cursor_row() == step.row &&
         t.cursor_column() == step.column && (t.modes().c_lflag & ICANON) == 0;
}

int take(const std::filesystem::path& folder) {
  support::TerminalSession t({}, 25, 80);
  for (const Step& step : session) {
    t.type(step.keys);
    if (!t.wait_until([&] { return reached(t, step); })) {
      std::cerr << "no \"" << step.shown << "\" with the cursor at row " << step.row << ", column "
                << step.column << " after typing \"" << step.keys
                << "\"; the screen, with the cursor at row " << t.cursor_row() << ", column "
                << t.cursor_column() << ":\n"
                << t.screen();
      return 1;
    }
    if (step.picture.empty()) continue;
    std::ofstream file(folder / step.picture, std::ios::binary);
    file << support::screen_svg(t, step.caption);
    if (!file.flush()) {
      std::cerr << "cannot write " << (folder / step.picture).string() << "\n";
      return 1;
    }
  }
  t.type("T\n");
  if (const int status = t.wait_exit(); status != 0) {
    std::cerr << "the calculator ended with status " << status << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: take_screenshots FOLDER\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    return take(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "take_screenshots: " << e.what() << "\n";
    return 1;
  }
}
