// The line editor of a POSIX terminal: libedit collects each typed line with its echo, editing and
// recall, and hands it over whole at Enter, as a console that edits lines itself does. It draws
// through the program's output, so a screen and the prompt leave in one write, and it reads keys
// itself, so that every key is taken whole and nothing else is drawn in the window.
#include <histedit.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_source.hpp"
#include "console/posix_editor_prompt.hpp"
#include "console/posix_keys.hpp"
#include "console/posix_line_place.hpp"
#include "console/posix_own_modes.hpp"
#include "console/posix_terminal.hpp"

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

// Single keys that do otherwise than in the editor's emacs defaults: as in a shell's line, and
// nothing that clears the window.
constexpr Binding keys[] = {
    {"^W", "ed-delete-prev-word"}, {"^U", "vi-kill-line-prev"}, {"^R", "em-inc-search-prev"},
    {"^L", "ed-redisplay"},        {"^I", "ed-insert"},         {"^D", "liczydlak-end-or-delete"},
};

// Ctrl-D: the end of input on an empty line, as at a terminal's plain read, but without the
// editor's "^D"; elsewhere it deletes the character under the cursor.
unsigned char end_or_delete(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  if (line->buffer == line->lastchar) return CC_EOF;
  if (line->cursor == line->lastchar) return CC_NORM;
  el_cursor(el, 1);
  el_wdeletestr(el, 1);
  return CC_REFRESH;
}

// libedit drops a letter it cannot decode, which would change a typed number, so letters are
// decoded as UTF-8 whatever the locale's own codeset. Only the character type changes: numbers
// are read and written without the locale.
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
  int next_character(wchar_t& character);
  bool next_key();
  bool take_key(const std::string& key);
  bool after_signal();
  unsigned char recall_by_prefix();
  void replace_line_keeping_cursor(const char* text);

  Output& out_;
  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  FILE* screen_ = nullptr;  // the editor's output, handed on to out_
  Prompt prompt_;
  std::wstring keys_;  // the characters of the key in hand, handed to the editor one by one
  int recalled_ = -1;  // how far back the last of a run of F8 presses found its line
  std::optional<LinePlace> place_;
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
  place_.emplace(out_, el_, prompt_, [this](const std::string& key) { take_key(key); });
  // The lines of this run alone: nothing is read from or written to a file.
  history_ = history_init();
  HistEvent event;
  history(history_, &event, H_SETSIZE, 100);
  history(history_, &event, H_SETUNIQUE, 1);
  el_set(el_, EL_CLIENTDATA, this);
  el_set(el_, EL_EDITOR, "emacs");
  el_set(el_, EL_HIST, history, history_);
  el_set(
      el_, EL_PROMPT_ESC, +[](EditLine* el) { return of(el).prompt_.text.data(); }, prompt_literal);
  el_set(
      el_, EL_GETCFN, +[](EditLine* el, wchar_t* c) { return of(el).next_character(*c); });
  // Wide names: the editor keeps these pointers, and would never free copies of narrow ones.
  el_wset(el_, EL_ADDFN, L"liczydlak-end-or-delete",
          L"End of input on an empty line, else delete the next character", end_or_delete);
  el_wset(
      el_, EL_ADDFN, L"liczydlak-recall-by-prefix",
      L"Recall the next older line that begins with the text before the cursor",
      +[](EditLine* el, int) { return of(el).recall_by_prefix(); });
  // The editor's modes would swap line feed and carriage return of what is typed meanwhile:
  // lines typed ahead must reach the next reader, or the shell, as they were typed.
  const char* keep_line_feeds[] = {"setty", "-d", "-inlcr", nullptr};
  el_parse(el_, 3, keep_line_feeds);
  for (const Command& command : commands) {
    const wchar_t code[] = {code_of(command.key), L'\0'};
    el_wset(el_, EL_BIND, code, command.name, nullptr);
  }
  for (const Binding& b : keys) el_set(el_, EL_BIND, b.keys, b.command, nullptr);
  return true;
}

// Set up in the shell's modes, which the editor learns its characters from. The terminal is the
// program's from here on, so that keys typed during the title wait unseen for the first entry,
// which shows them, instead of being echoed into the banner.
LineEditor::LineEditor(Output& out) : out_(out) {
  out_.keep_rows();
  if (set_up()) modes_.emplace(STDIN_FILENO);
}

// Ending the editor would flush what was typed ahead and set the modes it found at the start,
// so it is switched off first: the shell gets the terminal as the last read left it.
LineEditor::~LineEditor() {
  place_.reset();  // what the editor still draws as it ends is measured against no line
  if (el_ != nullptr) {
    el_set(el_, EL_EDITMODE, 0);
    el_end(el_);
  }
  if (history_ != nullptr) history_end(history_);
  if (screen_ != nullptr) std::fclose(screen_);
}

LineSource::Line LineEditor::read_line(std::string& line) {
  if (el_ == nullptr) return Line::unavailable;
  // The editor draws the row the dialogue has begun, from its start: the held part is taken out
  // of the output, and the cursor goes back over a part already shown.
  prompt_ = prompt_for(out_.row());
  place_->new_line();
  if (prompt_.width > 0 && out_.take_row()) out_.echo("\r");
  // The editor's modes are set at once, not after it has drawn the prompt with a draining
  // switch: keys typed in that moment would go through the terminal's own line. A stop or a
  // resize during the title needs no redraw: the line is drawn for the window as it is.
  if (modes_) {
    OwnModes::forget_signals();
  } else {
    modes_.emplace(STDIN_FILENO);
  }
  int count = 0;
  const char* text = el_gets(el_, &count);
  const bool ended = text == nullptr || count <= 0;
  if (ended) out_.echo("\n");  // the shell's prompt comes on a row of its own
  modes_.reset();
  out_.new_row();
  if (ended) return Line::ended;
  line.assign(text, static_cast<std::size_t>(count));
  if (line.back() != '\n') line.push_back('\n');
  if (line.size() > 1) {
    HistEvent event;
    history(history_, &event, H_ENTER, line.substr(0, line.size() - 1).c_str());
  }
  return Line::read;
}

void LineEditor::drawn(std::string_view bytes) {
  out_.echo(as_drawn(std::string(bytes), prompt_));
  if (place_) place_->drawn();  // none before the editor is set up, nor once it has ended
}

int LineEditor::next_character(wchar_t& character) {
  while (keys_.empty()) {
    if (!next_key()) return 0;
  }
  character = keys_.front();
  keys_.erase(0, 1);
  return 1;
}

// Reads keys until one the editor takes, or keys were typed while a redraw waited for the
// terminal; everything drawn so far goes out before each read.
bool LineEditor::next_key() {
  std::string key;
  place_->before_key();
  if (!keys_.empty()) return true;  // typed while the terminal was asked where the line starts
  do {
    out_.flush();
    if (!read_key(STDIN_FILENO, key, [this] { return after_signal(); })) return false;
  } while (!key.empty() && (place_->late_answer(key) || !take_key(key)));
  return true;
}

// Hands the characters of `key` to the editor; false when it takes none.
bool LineEditor::take_key(const std::string& key) {
  const Key what = key_of(key);
  if (what == Key::other) return false;
  if (what != Key::f8) recalled_ = -1;
  if (what != Key::text) {
    keys_.push_back(code_of(what));
    return true;
  }
  std::mbstate_t state{};
  for (std::size_t i = 0; i < key.size();) {
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, key.data() + i, key.size() - i, &state);
    if (n == 0) {
      n = 1;
    } else if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      c = L'\uFFFD';  // not a character: it must not vanish from the line
      n = 1;
      state = {};
    } else if (c >= first_code && c <= last_code) {
      c = L'\uFFFD';  // typed as text, it must not act as the key it stands for
    }
    keys_.push_back(c);
    i += n;
  }
  return true;
}

// F8, as on the Windows console: the newest earlier line that begins with the text before the
// cursor, then the next older one at each further press, round again past the oldest. The
// cursor stays where it was, so the text before it stays the same.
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

// After a stop the shell has had the terminal, and after a resize the editor's idea of where
// the line stands is stale: the line is drawn again in full from where it begins. True when keys
// were typed meanwhile: they come after the redraw.
bool LineEditor::after_signal() {
  const bool continued = OwnModes::continued();
  const bool resized = OwnModes::resized();
  if (!continued && !resized) return false;
  if (!continued && place_->resize_drawn_already()) return false;
  out_.echo(place_->way_back(resized));
  el_set(el_, EL_REFRESH);
  out_.flush();  // the read goes on at once: the line shows before the next key
  return !keys_.empty();
}

}  // namespace

std::unique_ptr<LineSource> platform_line_source(Output& out) {
  if (!isatty(STDIN_FILENO) || !output_on_terminal()) return nullptr;
  return std::make_unique<LineEditor>(out);
}

}  // namespace console
