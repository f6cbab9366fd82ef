/*
 * Holds the calculator's texts as plain bytes, without colour codes or carriage returns, so that a
 * test can join them with the echoed keys and compare the whole output.
 */
#include "transcripts.hpp"

namespace transcript {

// The blanks before some line feeds count in a byte comparison. The four closing line feeds take
// the menu from row 6 to row 10.
const std::string title =
    "\tX    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X\n"
    "\tX     X  X         X X   X X   X X    X   X X  X \n"
    "\tX     X  X        X   X X  X   X X    X   X XXX  \n"
    "\tX     X  X       X     X   X   X X    XXXXX X X  \n"
    "\tX     X  X      X      X   X   X X    X   X X  X \n"
    "\tXXXX XXX  XXXX XXXXX   X   XXXX  XXXX X   X X   X\n"
    "\t\t\t\tby Pirmon54\n\n\n\n";

const std::string main_menu =
    "Jakie dzialanie chcesz wykonac ?\n1. Dodawanie\n2. Odejmowanie\n3. Mnozenie\n4. Dzielenie\n"
    "5. Potegowanie\n6. Pierwiastkowanie\n7. Silnia\n_____________________________________\n\n"
    "8. Wyjscie\n\n\n\n";

const std::string invalid_choice =
    "\tNieprawidlowa wartosc. \n\tNacisnij Enter aby wrocic do menu...";
const std::string main_division_by_zero =
    "\tCos mi sie wydaje ze przez 0 sie nie da...\n\tNacisnij Enter aby wrocic do menu...";
const std::string result_division_by_zero =
    "\tCos mi sie wydaje ze przez 0 sie nie da...\n"
    "\tNacisnij Enter aby wykonac inne operacje na wyniku...";
const std::string question = "\n\nCzy chcesz wylaczyc program? (T/N)";
const std::string press_enter = "\n\nAby wykonac inne operacje na wyniku nacisnij ENTER";

// Not to be called from another file's static initializer, which may run before these strings are
// constructed.
std::string start() {
  return title + main_menu;
}

// The value is inserted as given, so it needs the program's format, such as 5.000000. On a cleared
// screen the last tab leaves the cursor at row 17, column 8.
std::string result_menu(const std::string& value) {
  return "\n\n\n\t\t\tWynik to " + value +
         "\n\n\nCo chcesz teraz zrobic?\n\n1. Dodaj do wyniku\n2. Odejmij od wyniku\n"
         "3. Pomnoz wynik\n4. Podziel wynik\n5. Podnies wynik do potegi\n"
         "6. Wyciagnij pierwiastek z wyniku\n7. Wroc do menu\n0. Zakoncz\n\n\t";
}

}  // namespace transcript
