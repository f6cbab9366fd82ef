// The keys of real terminals, as each sends them, at a line being edited and at the key wait: the
// bytes recorded from the emulators themselves, replayed into a pseudo-terminal with the TERM
// each of them sets.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal_session.hpp"

namespace {

using support::TerminalSession;

// One emulator's keys as it sends them with its keypad in the normal mode, in which the
// calculator puts it.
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
    if (mode != "normal") continue;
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

class TerminalKeys : public testing::TestWithParam<RecordedTerminal> {};

// The editing keys, the function keys and the other keys that must add nothing, and the numeric
// keypad, at the two entries of an addition.
TEST_P(TerminalKeys, RecordedKeysEditTheLinesOfAnAddition) {
  const RecordedTerminal& terminal = GetParam();
  TerminalSession t({"TERM=" + terminal.term});
  ASSERT_TRUE(start_addition(t));
  // The cursor after each group: 159|, 10|59, 105.|9, -|105.9, -105.95|, -105.95|, |105.95,
  // 105.95+*/|. F8 finds no earlier line that begins with "10"; Ctrl-Delete, which some terminals
  // send as Backspace, comes at the line's start; at the end of the line the keypad's keys with
  // NumLock off (End or Delete, or nothing) change nothing.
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
                            "Home",
                            "ctrl+Delete",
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
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 105.95+*/"))
      << "the keys as " << terminal.name << " sends them edited the line otherwise\n"
      << t.screen();
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 105.95+*/");
  t.type(pressed(terminal, {"BackSpace", "ctrl+BackSpace", "BackSpace", "BackSpace", "KP_Enter"}));
  ASSERT_TRUE(t.wait_for("Podaj drugi skladnik:")) << t.screen();
  // Up finds 105.9, Down goes back to the empty line, Up finds 105.9 again: -1105.9.
  t.type(pressed(terminal, {"Up", "Down", "Up", "Home", "KP_Subtract", "KP_1", "KP_Enter"}));
  EXPECT_TRUE(t.wait_for("Suma wynosi -1000.000000"))
      << "recall and the keypad's minus as " << terminal.name << " sends them\n"
      << t.screen();
  // Sent in the transmit mode, several of these keys would have typed nothing.
  const std::string transmit_mode = capability(terminal.term, "smkx");
  ASSERT_FALSE(transmit_mode.empty());
  EXPECT_EQ(t.raw().find(transmit_mode), std::string::npos)
      << "the program put the keypad into its transmit mode";
}

INSTANTIATE_TEST_SUITE_P(Emulators, TerminalKeys, testing::ValuesIn(recorded_terminals()),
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
    ASSERT_TRUE(reach_main_menu(t));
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
  ASSERT_TRUE(reach_main_menu(t));
  t.type("1" + enter);
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  t.type("12" + enter + "3" + enter);
  EXPECT_TRUE(t.wait_for("Suma wynosi 15.000000")) << t.screen();
}

// A full-screen program killed before it could reset them leaves the cursor keys and the keypad
// in their application mode; the terminal sends the keys as its modes say.
TEST(TerminalKeys, KeysLeftInTheApplicationModeArePutBackInTheNormalMode) {
  TerminalSession t({}, 30, 80, "printf '\\033[?1h\\033='; exec \"$0\"");
  ASSERT_TRUE(start_addition(t));
  t.type("12 34");
  t.press(VTERM_KEY_KP_5);
  for (VTermKey key : {VTERM_KEY_LEFT, VTERM_KEY_LEFT, VTERM_KEY_LEFT, VTERM_KEY_RIGHT})
    t.press(key);
  t.type("x");
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12 3x45"))
      << "the keys were read as the application mode sends them\n"
      << t.screen();
}

// Where the terminal stays in that mode all the same (an entry without rmkx), Up is ESC O A.
TEST(TerminalKeys, UpAsTheApplicationModeSendsItRecalls) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type("12\n");
  ASSERT_TRUE(t.wait_for("Podaj drugi skladnik:"));
  t.type("\x1bOA");
  ASSERT_TRUE(t.wait_for("Podaj drugi skladnik: 12")) << "ESC O A recalled nothing\n" << t.screen();
  t.type("\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 24.000000")) << t.screen();
}

}  // namespace
