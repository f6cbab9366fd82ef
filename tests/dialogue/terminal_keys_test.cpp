// The keys of real terminals, as each sends them, at a line being edited and at the key wait: the
// bytes recorded from the emulators themselves, replayed into a pseudo-terminal with the TERM
// each of them sets.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "process_checks.hpp"
#include "terminal_session.hpp"

namespace {

using support::TerminalSession;

// One emulator's keys as it sends them in the keypad's transmit mode, which the calculator sets
// while it edits a line.
struct RecordedTerminal {
  std::string name;
  std::string term;
  std::map<std::string, std::string> keys;  // "(nothing)" where the emulator keeps the key
};

// Named so in the test's listing and its failures.
void PrintTo(const RecordedTerminal& terminal, std::ostream* out) {
  *out << terminal.name << " (TERM=" << terminal.term << ")";
}

std::string unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'x') {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      const std::map<char, char> named = {{'e', '\x1b'}, {'t', '\t'}, {'r', '\r'},
                                          {'n', '\n'},   {'b', '\b'}, {'\\', '\\'}};
      bytes += named.at(c);
    }
  }
  return bytes;
}

std::vector<RecordedTerminal> recorded_terminals() {
  std::ifstream file(TERMINAL_KEYS);
  std::vector<RecordedTerminal> terminals;
  std::string line;
  std::getline(file, line);  // the columns' names
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string name, term, mode, key, bytes;
    std::getline(row, name, '\t');
    std::getline(row, term, '\t');
    std::getline(row, mode, '\t');
    std::getline(row, key, '\t');
    std::getline(row, bytes);
    if (mode != "keypad") continue;
    if (terminals.empty() || terminals.back().name != name) terminals.push_back({name, term, {}});
    terminals.back().keys[key] = unescaped(bytes);
  }
  return terminals;
}

// What the named keys send, one after another; a key the emulator keeps sends nothing.
std::string pressed(const RecordedTerminal& terminal, const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    const auto key = terminal.keys.find(name);
    if (key == terminal.keys.end()) {
      ADD_FAILURE() << terminal.name << " has no recorded " << name;
    } else if (key->second != "(nothing)") {
      bytes += key->second;
    }
  }
  return bytes;
}

// A string capability of `term`, as terminfo gives it.
std::string capability(const std::string& term, const std::string& name) {
  FILE* tput = popen(("tput -T" + term + " " + name).c_str(), "r");
  std::string value;
  for (int c; tput != nullptr && (c = std::fgetc(tput)) != EOF;) value += static_cast<char>(c);
  if (tput != nullptr) pclose(tput);
  return value;
}

// Whether the keypad is in transmit mode after all the program has written.
class KeypadMode {
 public:
  explicit KeypadMode(const std::string& term = "xterm-256color")
      : set_(capability(term, "smkx")), end_(capability(term, "rmkx")) {}

  bool transmits(const TerminalSession& t) const {
    const std::size_t set = t.raw().rfind(set_);
    const std::size_t end = t.raw().rfind(end_);
    return set != std::string::npos && (end == std::string::npos || end < set);
  }

 private:
  std::string set_, end_;
};

class RecordedKeys : public testing::TestWithParam<RecordedTerminal> {};

// The editing keys, the function keys and the other keys that must add nothing, and the numeric
// keypad, at the two entries of an addition.
TEST_P(RecordedKeys, EditTheLinesOfAnAddition) {
  const RecordedTerminal& terminal = GetParam();
  TerminalSession t({"TERM=" + terminal.term});
  ASSERT_TRUE(t.wait_for("8. Wyjscie"));
  t.type("1\n");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  const KeypadMode keypad(terminal.term);
  ASSERT_TRUE(t.wait_until([&] { return keypad.transmits(t); }));
  // The cursor after each group: 159|, 10|59, 105.|9, -|105.9, -105.95|, -105.95|, |105.95,
  // 105.95+*/|. F8 finds no earlier line that begins with "10"; at the end of the line the keypad's
  // keys with NumLock off (End or Delete, or nothing) change nothing.
  t.type(pressed(terminal, {"KP_1",
                            "KP_5",
                            "KP_9",
                            "F1",
                            "F2",
                            "F3",
                            "F4",
                            "Left",
                            "Left",
                            "KP_0",
                            "F5",
                            "F6",
                            "F7",
                            "F8",
                            "F9",
                            "Right",
                            "KP_Decimal",
                            "F10",
                            "F11",
                            "F12",
                            "Insert",
                            "Prior",
                            "Next",
                            "shift+Tab",
                            "ctrl+Delete",
                            "Home",
                            "KP_Subtract",
                            "End",
                            "KP_5",
                            "KP_1 (NumLock off)",
                            "KP_Decimal (NumLock off)",
                            "ctrl+Left",
                            "Delete",
                            "ctrl+Right",
                            "KP_Add",
                            "KP_Multiply",
                            "KP_Divide"}));
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 105.95+*/")) << t.screen();
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 105.95+*/");
  t.type(pressed(terminal, {"BackSpace", "ctrl+BackSpace", "BackSpace", "BackSpace", "KP_Enter"}));
  ASSERT_TRUE(t.wait_for("Podaj drugi skladnik:")) << t.screen();
  // Up finds 105.9, Down goes back to the empty line, Up finds 105.9 again.
  t.type(pressed(terminal, {"Up", "Down", "Up", "Home", "KP_1", "KP_Enter"}));
  EXPECT_TRUE(t.wait_for("Suma wynosi 1211.800000")) << t.screen();
}

INSTANTIATE_TEST_SUITE_P(Emulators, RecordedKeys, testing::ValuesIn(recorded_terminals()),
                         [](const testing::TestParamInfo<RecordedTerminal>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(TerminalKeys, AKeyOfAnUnusualShapeAddsNothing) {
  struct {
    const char* term;
    const char* key;
  } const cases[] = {
      {"linux", "\x1b[[A"},                  // F1: a final byte, then one more
      {"rxvt-unicode-256color", "\x1b[3$"},  // Shift-Delete: it ends in an intermediate byte
  };
  for (const auto& c : cases) {
    TerminalSession t({std::string("TERM=") + c.term});
    ASSERT_TRUE(t.wait_for("8. Wyjscie"));
    ASSERT_TRUE(support::reach_key_wait_after_division_by_zero(t));
    t.type(c.key);  // at the key wait: nothing of it may reach the menu
    ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
    t.type("1\n");
    ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:")) << c.term << "\n" << t.screen();
    t.type(std::string("1") + c.key + "2");
    ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12")) << c.term << "\n" << t.screen();
    EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 12") << c.term;
    t.type("\n3\n");
    EXPECT_TRUE(t.wait_for("Suma wynosi 15.000000")) << c.term << "\n" << t.screen();
  }
}

// The keypad's Enter as transmit mode sends it where NumLock does not make it a plain one (kent).
TEST(TerminalKeys, TheKeypadsOwnEnterEndsTheLine) {
  const std::string enter = capability("xterm-256color", "kent");
  ASSERT_FALSE(enter.empty());
  TerminalSession t;
  ASSERT_TRUE(t.wait_for("8. Wyjscie"));
  t.type("1" + enter);
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  t.type("12" + enter + "3" + enter);
  EXPECT_TRUE(t.wait_for("Suma wynosi 15.000000")) << t.screen();
}

TEST(TerminalKeys, TheKeypadTransmitsOnlyWhileALineIsEdited) {
  const KeypadMode keypad;
  TerminalSession t;
  ASSERT_TRUE(t.wait_until([&] { return keypad.transmits(t); })) << "at the menu's choice";
  t.type("4\n1\n0\n");
  ASSERT_TRUE(t.wait_for("Cos mi sie wydaje ze przez 0 sie nie da..."));
  EXPECT_FALSE(keypad.transmits(t)) << "at the key wait, once the line is handed on";
  t.type(" ");
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("1\n");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  ASSERT_TRUE(t.wait_until([&] { return keypad.transmits(t); })) << "at an entry";
  t.type("\x1a");
  EXPECT_TRUE(t.wait_until([&] {
    return support::process_state(t.pid()) == 'T' && !keypad.transmits(t);
  })) << "while stopped";
  t.signal(SIGCONT);
  EXPECT_TRUE(t.wait_until([&] { return keypad.transmits(t); })) << "once continued";
  t.type("\x03");
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_FALSE(keypad.transmits(t)) << "after Ctrl-C";

  TerminalSession ended;
  ASSERT_TRUE(ended.wait_for("8. Wyjscie"));
  ended.type("8\nT\n");
  EXPECT_EQ(ended.wait_exit(), 0);
  EXPECT_FALSE(keypad.transmits(ended)) << "at the end of the run";
}

}  // namespace
