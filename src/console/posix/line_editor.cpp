// Edits lines on a POSIX terminal: libedit collects each typed line with its editing and recall,
// and hands it over whole at Enter, as a console that edits lines itself does. The program draws
// the line itself (LineDrawing), so what libedit would draw is dropped but for its bell, and it
// reads keys itself, so that every key is taken whole and nothing else is drawn in the window.
#include <histedit.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/input/line_source.hpp"
#include "console/posix/keys.hpp"
#include "console/posix/line_drawing.hpp"
#include "console/posix/own_modes.hpp"
#include "console/posix/terminfo.hpp"
#include "console/posix/window_size.hpp"
#include "console/window/utf8.hpp"

namespace console {

namespace {

struct Command {
  Key key;
  const wchar_t* name;
};

// What the keys that send sequences do. The editor gets each as one character of its own, bound
// to the command, so that a history search, which ends at the first character it does not take
// and hands that one on, sees the whole key. Every other sequence is taken whole and dropped, so
// that no command of the editor's own (ESC x) can draw on the screen.
constexpr Command commands[] = {
    {Key::up, L"ed-prev-history"},
    {Key::down, L"ed-next-history"},
    {Key::right, L"ed-next-char"},
    {Key::left, L"ed-prev-char"},
    {Key::home, L"ed-move-to-beg"},
    {Key::end, L"ed-move-to-end"},
    {Key::delete_char, L"ed-delete-next-char"},
    {Key::word_left, L"ed-prev-word"},
    {Key::word_right, L"em-next-word"},
    {Key::f8, L"liczydlak-recall-by-prefix"},
    {Key::enter, L"ed-newline"},
};

// The characters that stand for the keys: C1 controls, which nobody types as text and the
// editor binds like single keys.
constexpr wchar_t first_code = 0x80;
constexpr wchar_t last_code = 0x9f;
static_assert(static_cast<int>(Key::enter) <= last_code - first_code);

wchar_t code_of(Key key) {
  return first_code + static_cast<wchar_t>(key);
}

struct Binding {
  const char* keys;
  const char* command;
};

// Single keys that do otherwise than in the editor's emacs defaults: as in a shell's line; Ctrl-L
// draws the window again, as a detacher sends it when it attaches a new terminal.
constexpr Binding keys[] = {
    {"^W", "ed-delete-prev-word"}, {"^U", "vi-kill-line-prev"}, {"^R", "em-inc-search-prev"},
    {"^L", "liczydlak-redraw"},    {"^I", "ed-insert"},         {"^D", "liczydlak-end-or-delete"},
};

// Ends the input at Ctrl-D on an empty line, as at a terminal's plain read, but without the
// editor's "^D"; elsewhere deletes the character under the cursor.
unsigned char end_or_delete(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  if (line->buffer == line->lastchar) return CC_EOF;
  if (line->cursor == line->lastchar) return CC_NORM;
  el_cursor(el, 1);
  el_wdeletestr(el, 1);
  return CC_REFRESH;
}

// Has letters decoded as UTF-8 whatever the locale's own codeset: libedit drops a letter it cannot
// decode, which would change a typed number. Only the character type changes: numbers are read and
// written without the locale.
void decode_utf8() {
  const char* set = std::setlocale(LC_CTYPE, "");
  if (set == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

class LineEditor final : public LineSource {
 public:
  explicit LineEditor(Output& out);
  ~LineEditor() override;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  Line read_line(std::string& line) override;

 private:
  static LineEditor& of(EditLine* el);
  bool set_up();
  void drawn(std::string_view bytes);
  EditedLine edited() const;
  int next_character(wchar_t& character);
  bool next_key();
  bool take_key(const PressedKey& key);
  void after_signal();
  unsigned char recall_by_prefix();
  void replace_line_keeping_cursor(const char* text);

  Output& out_;
  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  FILE* screen_ = nullptr;  // what the editor would draw
  LineDrawing drawing_;
  bool whole_window_ = false;      // Ctrl-L: the window is drawn whole before the next key
  std::wstring characters_;        // those of the key in hand, handed to the editor one by one
  int recalled_ = -1;              // how far back the last of a run of F8 presses found its line
  std::optional<OwnModes> modes_;  // while a line is edited, and from the start to the first line
};

LineEditor& LineEditor::of(EditLine* el) {
  void* self = nullptr;
  el_get(el, EL_CLIENTDATA, &self);
  return *static_cast<LineEditor*>(self);
}

bool LineEditor::set_up() {
  decode_utf8();
  cookie_io_functions_t functions{};
  functions.write = [](void* self, const char* bytes, std::size_t size) -> ssize_t {
    static_cast<LineEditor*>(self)->drawn({bytes, size});
    return static_cast<ssize_t>(size);
  };
  screen_ = fopencookie(this, "w", functions);
  if (screen_ == nullptr) return false;
  setvbuf(screen_, nullptr, _IOFBF, 1 << 16);  // the editor flushes once a redraw is complete
  el_ = el_init_fd("liczydlak", stdin, screen_, stderr, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
  if (el_ == nullptr) return false;
  // Keeps the lines of this run alone in the history: nothing is read from or written to a file.
  history_ = history_init();
  HistEvent event;
  history(history_, &event, H_SETSIZE, 100);
  history(history_, &event, H_SETUNIQUE, 1);
  el_set(el_, EL_CLIENTDATA, this);
  el_set(el_, EL_EDITOR, "emacs");
  el_set(el_, EL_HIST, history, history_);
  el_set(
      el_, EL_GETCFN, +[](EditLine* el, wchar_t* c) { return of(el).next_character(*c); });
  // Adds the program's own commands by wide names: the editor keeps these pointers, and would never
  // free copies of narrow ones.
  el_wset(el_, EL_ADDFN, L"liczydlak-end-or-delete",
          L"End of input on an empty line, else delete the next character", end_or_delete);
  el_wset(
      el_, EL_ADDFN, L"liczydlak-recall-by-prefix",
      L"Recall the next older line that begins with the text before the cursor",
      +[](EditLine* el, int) { return of(el).recall_by_prefix(); });
  el_wset(
      el_, EL_ADDFN, L"liczydlak-redraw", L"Draw the whole window again",
      +[](EditLine* el, int) -> unsigned char {
        of(el).whole_window_ = true;
        return CC_NORM;
      });
  // Keeps the line feeds of what is typed meanwhile: the editor's modes would swap line feed and
  // carriage return, and lines typed ahead must reach the next reader, or the shell, as they were
  // typed.
  const char* keep_line_feeds[] = {"setty", "-d", "-inlcr", nullptr};
  el_parse(el_, 3, keep_line_feeds);
  for (const Command& command : commands) {
    const wchar_t code[] = {code_of(command.key), L'\0'};
    el_wset(el_, EL_BIND, code, command.name, nullptr);
  }
  for (const Binding& b : keys) el_set(el_, EL_BIND, b.keys, b.command, nullptr);
  return true;
}

// Sets the editor up in the shell's modes, which the editor learns its characters from, then takes
// the terminal: it is the program's from here on, so that keys typed during the title wait unseen
// for the first entry, which shows them, instead of being echoed into the banner.
LineEditor::LineEditor(Output& out) : out_(out), drawing_(out, painter(), window_to_draw) {
  out_.follow_window();
  if (set_up()) modes_.emplace(STDIN_FILENO);
}

// Switches the editor off before ending it, since ending it would flush what was typed ahead and
// set the modes it found at the start: the shell gets the terminal as the last read left it.
LineEditor::~LineEditor() {
  if (el_ != nullptr) {
    el_set(el_, EL_EDITMODE, 0);
    el_end(el_);
  }
  if (history_ != nullptr) history_end(history_);
  if (screen_ != nullptr) std::fclose(screen_);
}

LineSource::Line LineEditor::read_line(std::string& line) {
  if (el_ == nullptr) return Line::unavailable;
  // Sets the editor's modes at once, not after the prompt has been drawn with a draining switch:
  // keys typed in that moment would go through the terminal's own line.
  if (!modes_) modes_.emplace(STDIN_FILENO);
  drawing_.start();
  int count = 0;
  const char* text = el_gets(el_, &count);
  const bool ended = text == nullptr || count <= 0;
  if (ended) {
    out_.draw("\n");  // the shell's prompt comes on a row of its own
    out_.window()->lose_cursor();
  } else {
    line.assign(text, static_cast<std::size_t>(count));
    if (line.back() != '\n') line.push_back('\n');
    drawing_.finish(edited(), line);
  }
  modes_.reset();
  if (ended) return Line::ended;
  if (line.size() > 1) {
    HistEvent event;
    history(history_, &event, H_ENTER, line.substr(0, line.size() - 1).c_str());
  }
  return Line::read;
}

// Rings the editor's bell still, where a key can do nothing; the rest of what the editor draws is
// dropped.
void LineEditor::drawn(std::string_view bytes) {
  if (bytes.find('\a') != std::string_view::npos) out_.draw("\a");
}

// Gives the line as the editor holds it; the line feed that Enter adds is not part of it.
EditedLine LineEditor::edited() const {
  const LineInfoW* line = el_wline(el_);
  std::wstring_view text(line->buffer, static_cast<std::size_t>(line->lastchar - line->buffer));
  if (text.ends_with(L'\n')) text.remove_suffix(1);
  const auto cursor = static_cast<std::size_t>(line->cursor - line->buffer);
  return {text, std::min(cursor, text.size())};
}

int LineEditor::next_character(wchar_t& character) {
  while (characters_.empty()) {
    if (!next_key()) return 0;
  }
  character = characters_.front();
  characters_.erase(0, 1);
  return 1;
}

// Draws the line as the last key left it, then reads keys until one the editor takes; everything
// drawn so far goes out before each read.
bool LineEditor::next_key() {
  if (std::exchange(whole_window_, false)) {
    drawing_.whole(edited());
  } else {
    drawing_.draw(edited());
  }
  PressedKey key;
  do {
    out_.flush();
    if (!read_key(STDIN_FILENO, key, [this] { after_signal(); })) return false;
  } while (!take_key(key));
  return true;
}

// Hands the characters of `key` to the editor; false when it takes none.
bool LineEditor::take_key(const PressedKey& key) {
  if (key.key == Key::other) return false;
  if (key.key != Key::f8) recalled_ = -1;
  if (key.key != Key::text) {
    characters_.push_back(code_of(key.key));
    return true;
  }
  for (const wchar_t c : decoded(key.bytes)) {
    // Replaces a character that stands for a key: typed as text, it must not act as that key.
    characters_.push_back(c >= first_code && c <= last_code ? L'\uFFFD' : c);
  }
  return true;
}

// Recalls at F8, as on the Windows console, the newest earlier line that begins with the text
// before the cursor, then the next older one at each further press, round again past the oldest.
// The cursor stays where it was, so the text before it stays the same.
unsigned char LineEditor::recall_by_prefix() {
  const LineInfo* line = el_line(el_);
  const std::string prefix(line->buffer, line->cursor);
  HistEvent event;
  for (int round = 0; round < 2; ++round) {
    int back = 0;
    for (int found = history(history_, &event, H_FIRST); found != -1;
         found = history(history_, &event, H_NEXT), ++back) {
      if (back <= recalled_ || !std::string_view(event.str).starts_with(prefix)) continue;
      recalled_ = back;
      replace_line_keeping_cursor(event.str);
      return CC_REFRESH;
    }
    recalled_ = -1;
  }
  return CC_NORM;
}

void LineEditor::replace_line_keeping_cursor(const char* text) {
  const LineInfoW* line = el_wline(el_);
  const int before = static_cast<int>(line->cursor - line->buffer);
  el_cursor(el_, static_cast<int>(line->lastchar - line->cursor));
  el_wdeletestr(el_, static_cast<int>(line->lastchar - line->buffer));
  el_insertstr(el_, text);
  line = el_wline(el_);
  el_cursor(el_, before - static_cast<int>(line->cursor - line->buffer));
}

// Draws the window again whole where a signal asks for it; the read goes on.
void LineEditor::after_signal() {
  if (!OwnModes::window_to_draw_again()) return;
  drawing_.whole(edited());
  out_.flush();
}

}  // namespace

std::unique_ptr<LineSource> platform_line_source(Output& out) {
  if (!isatty(STDIN_FILENO) || !output_on_terminal() || !painter().draws()) return nullptr;
  return std::make_unique<LineEditor>(out);
}

}  // namespace console
