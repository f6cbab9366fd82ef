// Reads terminfo, in this one place. The program sends nothing that is not read here, and reads
// each capability once: what it sends for a colour change, which a scripted run makes a hundred
// thousand times, must cost no more than a parameter filled in.
#include "console/posix/terminfo.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/posix/known_terminals.hpp"

#define NCURSES_NOMACROS
#include <term.h>
// Drops term.h's macro for `lines`: it names each capability by a macro of its own, this one as a
// field of Terminfo is named.
#undef lines

namespace console {

namespace {

// Strips the padding itself: tputs would not do, as with no curses screen set up it always pads,
// with a run of NUL characters as long as the delay.
std::string as_sent(std::string_view sequence) {
  std::string out;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence.substr(i, 2) == "$<") {
      const std::size_t end = sequence.find_first_not_of("0123456789.*/", i + 2);
      if (end != std::string_view::npos && sequence[end] == '>') {
        i = end;
        continue;
      }
    }
    out += sequence[i];
  }
  return out;
}

std::string string_of(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return as_sent(value);
}

bool flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

int number(const char* name) {
  const int n = tigetnum(const_cast<char*>(name));
  return n >= 0 ? n : -1;
}

// A mouse report begins with kmous and goes on with the position: not a key of its own.
constexpr std::string_view mouse = "kmous";

void add_key(Terminfo& entry, const char* name) {
  if (name[0] != 'k' || name == mouse) return;
  if (std::string sequence = string_of(name); !sequence.empty()) {
    entry.keys.emplace_back(name, std::move(sequence));
  }
}

void read_keys(Terminfo& entry) {
  for (int i = 0; strnames[i] != nullptr; ++i) add_key(entry, strnames[i]);
  if (cur_term == nullptr) return;
  // Skips the extended flags and numbers: the extended names list the entry's flags, then its
  // numbers, then its strings.
  const TERMTYPE& type = cur_term->type;
  const int first = type.ext_Booleans + type.ext_Numbers;
  for (int i = first; i < first + type.ext_Strings; ++i) add_key(entry, type.ext_Names[i]);
}

// Reads a capability of another entry than the one set up, which stays the one in use.
std::string capability_of(const char* entry, const char* name) {
  TERMINAL* const in_use = cur_term;
  int error = 0;
  std::string value;
  if (setupterm(entry, STDOUT_FILENO, &error) == 0) {
    TERMINAL* const other = cur_term;
    value = string_of(name);
    set_curterm(in_use);
    del_curterm(other);
  } else {
    set_curterm(in_use);
  }
  return value;
}

// Reads a capability of the terminal, or where its entry lacks it, of its family's: kitty's own
// entry cannot set the cursor's colour, which kitty does as xterm does.
std::string family_capability(std::string_view term, const char* name) {
  std::string value = string_of(name);
  for (const char* entry : named_by(term).family_entries) {
    if (!value.empty()) break;
    value = capability_of(entry, name);
  }
  return value;
}

// Each field of Terminfo by the capability it holds.
template <typename Field>
using Named = std::pair<Field Terminfo::*, const char*>;

constexpr Named<std::string> strings[] = {
    {&Terminfo::clear, "clear"}, {&Terminfo::cup, "cup"},     {&Terminfo::el, "el"},
    {&Terminfo::setaf, "setaf"}, {&Terminfo::setab, "setab"}, {&Terminfo::bold, "bold"},
    {&Terminfo::sgr0, "sgr0"},   {&Terminfo::rmkx, "rmkx"},   {&Terminfo::smir, "smir"},
    {&Terminfo::rmir, "rmir"},   {&Terminfo::ich1, "ich1"},
};
constexpr Named<std::string> family_strings[] = {
    {&Terminfo::set_cursor, "Cs"},
    {&Terminfo::reset_cursor, "Cr"},
};
constexpr Named<bool> flags[] = {
    {&Terminfo::bce, "bce"}, {&Terminfo::am, "am"}, {&Terminfo::xenl, "xenl"}};
constexpr Named<int> numbers[] = {
    {&Terminfo::colors, "colors"}, {&Terminfo::lines, "lines"}, {&Terminfo::cols, "cols"}};

Terminfo read_entry(std::string_view term) {
  Terminfo entry;
  for (const auto& [field, name] : strings) entry.*field = string_of(name);
  for (const auto& [field, name] : family_strings) entry.*field = family_capability(term, name);
  for (const auto& [field, name] : flags) entry.*field = flag(name);
  for (const auto& [field, name] : numbers) entry.*field = number(name);
  read_keys(entry);
  return entry;
}

template <typename... Parameters>
std::string filled_in(const std::string& capability, Parameters... parameters) {
  if (capability.empty()) return {};
  return tiparm(capability.c_str(), parameters...);
}

Terminfo& entry_set_up() {
  static Terminfo entry;
  return entry;
}

bool set_up_entry(const char* term) {
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) == 0) return true;
  for (const char* entry : named_by(term).family_entries) {
    if (setupterm(entry, STDOUT_FILENO, &error) == 0) return ::setenv("TERM", entry, 1) == 0;
  }
  return false;
}

}  // namespace

bool set_up_terminfo(const char* term) {
  if (!set_up_entry(term)) return false;
  entry_set_up() = read_entry(term);
  return true;
}

const Terminfo& terminfo() {
  return entry_set_up();
}

const std::string& given_term() {
  static const std::string term = [] {
    const char* name = std::getenv("TERM");
    return name == nullptr ? std::string() : std::string(name);
  }();
  return term;
}

bool colours_wanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

namespace {
bool on_terminal = false;
}  // namespace

bool set_up_output_terminal() {
  static const bool set_up = [] {
    on_terminal = isatty(STDOUT_FILENO) && !names_no_terminal(given_term()) &&
                  set_up_terminfo(given_term().c_str());
    return true;
  }();
  return set_up && on_terminal;
}

bool output_on_terminal() {
  return on_terminal;
}

std::string with_parameter(const std::string& capability, int n) {
  return filled_in(capability, n);
}

std::string with_parameter(const std::string& capability, const char* text) {
  return filled_in(capability, text);
}

std::string with_parameters(const std::string& capability, int first, int second) {
  return filled_in(capability, first, second);
}

}  // namespace console
