// The calculator inside GNU screen, which by its defaults erases in its own default colours (its
// entries have no bce), itself in a pseudo-terminal read by libvterm: what its window shows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen_colours.hpp"
#include "terminal_session.hpp"

namespace {

using support::TerminalSession;

// A server of its own: its socket in a directory of the test, the test's configuration alone,
// TERM set to `term` in its window, and terminfo entries of the test's own beside the system's.
class GnuScreen {
 public:
  explicit GnuScreen(const std::string& term, const std::string& own_entries = {}) {
    std::string base =
        (std::filesystem::temp_directory_path() / "liczydlak-screen-XXXXXX").string();
    if (mkdtemp(base.data()) == nullptr) return;
    directory_ = base;
    std::ofstream(directory_ + "/screenrc") << "startup_message off\nterm " << term << "\n";
    if (own_entries.empty()) return;
    std::ofstream(directory_ + "/entries") << own_entries;
    std::system(("tic -o '" + directory_ + "/terminfo' '" + directory_ + "/entries'").c_str());
  }
  ~GnuScreen() {
    if (directory_.empty()) return;
    std::system(("SCREENDIR='" + directory_ + "' screen -X quit >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(directory_);
  }
  GnuScreen(const GnuScreen&) = delete;
  GnuScreen& operator=(const GnuScreen&) = delete;

  std::vector<std::string> environment() const {
    return {"SCREENDIR=" + directory_, "SYSSCREENRC=/dev/null",
            "TERMINFO=" + directory_ + "/terminfo"};
  }
  // The calculator, as $0 of the command line.
  std::string command_line() const { return "exec screen -c '" + directory_ + "/screenrc' \"$0\""; }

 private:
  std::string directory_;
};

// The first cell whose background is not the light grey of the clear, or "" when there is none.
std::string cell_not_grey(const TerminalSession& t) {
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.columns(); ++c) {
      if (t.cell(r, c).bg != support::light_grey) {
        return "row " + std::to_string(r) + " column " + std::to_string(c);
      }
    }
  }
  return "";
}

// The last cell, where a character can scroll the window, as GNU screen's own entry has it
// (the cursor held in the last column) and as an entry without that says.
TEST(GnuScreen, AClearLeavesEveryCellInTheFillColour) {
  struct Case {
    const char* term;
    const char* own_entries;
  };
  for (const Case& c :
       {Case{"screen", ""}, Case{"screen-noxenl",
                                 "screen-noxenl|screen that scrolls at the last cell,"
                                 "\n\txenl@, use=screen,\n"}}) {
    SCOPED_TRACE(c.term);
    const GnuScreen screen(c.term, c.own_entries);
    TerminalSession t(screen.environment(), 30, 80, screen.command_line());
    ASSERT_TRUE(t.wait_for("8. Wyjscie")) << t.screen();
    t.type("0\n");
    ASSERT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc.")) << t.screen();
    EXPECT_TRUE(t.wait_until([&] { return cell_not_grey(t).empty(); }))
        << "the terminal's own background at " << cell_not_grey(t);
    t.type("\n8\n");
    EXPECT_EQ(support::answer_exit_question_yes(t), 0);
  }
}

}  // namespace
