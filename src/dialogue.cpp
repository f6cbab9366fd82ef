#include "dialogue.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

using console::Choice;
using console::Io;
using console::Screen;
using console::Wait;

namespace {

// Holds every value the dialogue keeps, for the whole run.
struct Values {
  double first = 0;
  double second = 0;
  double number = 0;
  double result = 0;
  double counter = 0;
  int choice = 0;
  int co = 0;
  std::string answer = "n";  // so the first main menu follows the title without a question
};

// Tells where a screen hands over to.
enum class Next { main_menu, exit_confirmation, end_of_input };

constexpr std::array<std::string_view, 6> banner = {
    "\tX    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X\n",
    "\tX     X  X         X X   X X   X X    X   X X  X \n",
    "\tX     X  X        X   X X  X   X X    X   X XXX  \n",
    "\tX     X  X       X     X   X   X X    XXXXX X X  \n",
    "\tX     X  X      X      X   X   X X    X   X X  X \n",
    "\tXXXX XXX  XXXX XXXXX   X   XXXX  XXXX X   X X   X\n",
};

constexpr std::string_view main_menu_text =
    "Jakie dzialanie chcesz wykonac ?\n1. Dodawanie\n2. Odejmowanie\n3. Mnozenie\n4. Dzielenie\n"
    "5. Potegowanie\n6. Pierwiastkowanie\n7. Silnia\n_____________________________________\n\n"
    "8. Wyjscie\n\n\n\n";

constexpr std::string_view result_menu_text =
    "\n\n\nCo chcesz teraz zrobic?\n\n1. Dodaj do wyniku\n2. Odejmij od wyniku\n3. Pomnoz wynik\n"
    "4. Podziel wynik\n5. Podnies wynik do potegi\n6. Wyciagnij pierwiastek z wyniku\n"
    "7. Wroc do menu\n0. Zakoncz\n\n\t";

constexpr std::string_view invalid_choice_message =
    "\tNieprawidlowa wartosc. \n\tNacisnij Enter aby wrocic do menu...";
constexpr std::string_view main_division_by_zero =
    "\tCos mi sie wydaje ze przez 0 sie nie da...\n\tNacisnij Enter aby wrocic do menu...";
constexpr std::string_view result_division_by_zero =
    "\tCos mi sie wydaje ze przez 0 sie nie da...\n\tNacisnij Enter aby wykonac inne operacje na "
    "wyniku...";

void title_screen(Io& io, Screen& screen) {
  for (std::string_view line : banner) {
    io.write(line);
    screen.pause(150);
  }
  io.write("\t\t\t\t");
  screen.textcolor(26);
  io.write("by Pirmon54");
  screen.textcolor(1);
  io.write("\n\n\n\n");
}

// Computes the factorial of the number, the result known at once above 170, where every step of the
// loop would multiply +inf; this also spares the endless loop that a counter past 2^53 would run.
void factorial(Values& v) {
  if (v.number > 170) {
    v.result = std::numeric_limits<double>::infinity();
    return;
  }
  while (v.number > v.counter) {
    v.result = (v.counter + 1) * v.result;
    v.counter = v.counter + 1;
  }
}

// Computes the arithmetic of both menus: 1 add, 2 subtract, 3 multiply, 4 divide, 5 raise `a` to
// the power `b`, 6 take the root of degree `b` of `a`. Nothing is checked: infinities and NaNs come
// out as they arise.
double arithmetic(int operation, double a, double b) {
  switch (operation) {
    case 1:
      return a + b;
    case 2:
      return a - b;
    case 3:
      return a * b;
    case 4:
      return a / b;
    case 5:
      return std::pow(a, b);
    default: {
      const double exponent = 1 / b;  // rounded to a double before the call
      return std::pow(a, exponent);
    }
  }
}

struct TwoOperands {
  std::string_view first_prompt;
  std::string_view second_prompt;
  std::string_view label;
};

// Main-menu choices 1 to 5.
constexpr std::array<TwoOperands, 5> two_operand_operations = {{
    {"Podaj pierwszy skladnik: ", "\n\nPodaj drugi skladnik: ", "\n\n\nSuma wynosi "},
    {"Podaj odjemna: ", "\n\nPodaj odjemnik: ", "\n\n\nRoznica wynosi "},
    {"Podaj pierwszy czynnik: ", "\n\nPodaj drugi czynnik: ", "\n\n\nIloczyn wynosi "},
    {"Podaj dzielna: ", "\n\nPodaj dzielnik: ", "\n\n\nIloraz wynosi "},
    {"Podaj liczbe: ", "\n\nPodaj wykladnik: ", "\n\n\nPotega wynosi "},
}};

Next result_menu(Io& io, Screen& screen, Values& v);

// Runs one of the main menu's operations 1 to 7, from its first prompt to the result menu.
Next computation(Io& io, Screen& screen, Values& v) {
  if (v.choice == 7) {
    v.result = 1;
    v.counter = 1;
  }
  io.end_of_line();
  std::string_view label;
  if (v.choice <= 5) {
    const TwoOperands& op = two_operand_operations[static_cast<std::size_t>(v.choice - 1)];
    if (!io.number_entry(op.first_prompt, v.first)) return Next::end_of_input;
    if (!io.number_entry(op.second_prompt, v.second)) return Next::end_of_input;
    label = op.label;
    if (v.choice == 4 && v.second == 0) {
      screen.error_screen(main_division_by_zero, Wait::key);
      return Next::main_menu;
    }
    v.result = arithmetic(v.choice, v.first, v.second);
  } else if (v.choice == 6) {
    if (!io.number_entry("Podaj liczbe: ", v.number)) return Next::end_of_input;
    if (!io.number_entry("\n\nPodaj wykladnik: ", v.first)) return Next::end_of_input;
    v.result = arithmetic(6, v.number, v.first);
    label = "\n\n\nPierwiastek wynosi ";
  } else {
    if (!io.number_entry("Podaj liczbe: ", v.number)) return Next::end_of_input;
    factorial(v);
    label = "\n\n\nSilnia wynosi ";
  }
  io.result_line(label, v.result);
  return result_menu(io, screen, v);
}

// Prompts of the result menu's options 1 to 6.
constexpr std::array<std::string_view, 6> result_prompts = {
    "\n\nPodaj liczbe, ktora chcesz dodac: ",
    "\n\nPodaj liczbe, ktora chcesz odjac: ",
    "\n\nPodaj liczbe, przez ktora chcesz pomnozyc: ",
    "\n\nPodaj liczbe, przez ktora chcesz podzielic: ",
    "\n\nPodaj wykladnik potegi: ",
    "\n\nPodaj wykladnik pierwiastka: ",
};

Next result_menu(Io& io, Screen& screen, Values& v) {
  io.end_of_line();
  io.write("\n\nAby wykonac inne operacje na wyniku nacisnij ENTER");
  io.enter_wait();
  bool iteration_head = true;
  for (;;) {
    if (iteration_head) v.co = 1;
    iteration_head = true;
    screen.clrscr();
    screen.textcolor(12);
    io.result_line("\n\n\n\t\t\tWynik to ", v.result);
    screen.textcolor(1);
    io.write(result_menu_text);
    const Choice entry = io.choice_entry(v.co);
    if (entry == Choice::input_ended) return Next::end_of_input;
    if (entry == Choice::refused) {
      iteration_head = false;  // straight back to the redraw
      continue;
    }
    if (v.co == 7) {
      screen.clrscr();
      return Next::main_menu;
    }
    if (v.co < 1 || v.co > 7) return Next::exit_confirmation;
    if (!io.number_entry(result_prompts[static_cast<std::size_t>(v.co - 1)], v.number)) {
      return Next::end_of_input;
    }
    if (v.co == 4 && v.number == 0) {
      screen.error_screen(result_division_by_zero, Wait::key);
      iteration_head = false;  // the redraw follows with co still 4
      continue;
    }
    v.result = arithmetic(v.co, v.result, v.number);
    io.result_line("\n", v.result);
  }
}

// Shows the main menu as often as the user comes back to it; then the exit confirmation follows.
Next main_menu_pass(Io& io, Screen& screen, Values& v) {
  for (;;) {
    io.write(main_menu_text);
    const Choice entry = io.choice_entry(v.choice);
    if (entry == Choice::input_ended) return Next::end_of_input;
    screen.clrscr();
    if (entry == Choice::stored && v.choice >= 1 && v.choice <= 7) {
      const Next next = computation(io, screen, v);
      if (next != Next::main_menu) return next;
    } else if (entry == Choice::stored && v.choice == 8) {
      return Next::exit_confirmation;
    } else {
      screen.error_screen(invalid_choice_message, Wait::enter);
    }
  }
}

}  // namespace

void run_calculator(Io& io, Screen& screen) {
  Values v;
  screen.textcolor(4);
  screen.textbackground(7);
  screen.clrscr();
  title_screen(io, screen);
  while (v.answer == "n" || v.answer == "N") {
    if (main_menu_pass(io, screen, v) == Next::end_of_input) return;
    screen.clrscr();
    io.write("\n\nCzy chcesz wylaczyc program? (T/N)");
    if (!io.answer_entry(v.answer)) return;
    screen.clrscr();
  }
}
