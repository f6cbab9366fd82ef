/*
 * Controls a terminal harness run by node over two pipes, with one line for each command.
 * command() sends a line and gathers the answer up to the line that its caller recognises as the
 * last; the other methods build on it. Each question about the screen or cursor fetches a new
 * dump, so two calls may see different states. Bytes read beyond a finished line wait in pending_
 * for later use, so commands have to run one after another.
 */
#include "xterm_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pipe_run.hpp"
#include "screen_text.hpp"
#include "spawned_process.hpp"
#include "temporary_directory.hpp"

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

std::string hex(std::string_view bytes) {
  std::string text;
  char digits[3];
  for (const char c : bytes) {
    // The cast keeps a byte such as 0xc4 from being widened as a negative number, which would
    // print as ff. Hex also keeps a typed line feed from ending the command: "a" and a line feed
    // become 610a.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    text += digits;
  }
  return text;
}

std::string joined(const std::vector<std::string>& rows, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t r = from; r < to; ++r) text += without_trailing_blanks(rows[r]) + "\n";
  return text;
}

}  // namespace

XtermSession::XtermSession(int rows, int columns, bool reflow_cursor_line) {
  directory_ = new_temporary_directory("xterm");
  if (directory_.empty()) return;
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  pid_ = spawn({"node", XTERM_HARNESS, std::to_string(rows), std::to_string(columns),
                reflow_cursor_line ? "1" : "0", directory_ + "/raw", calculator_path()},
               {.in = in[0], .out = out[1]});
  // Only the child keeps these ends, so reading from the harness comes to an end when it has gone.
  close(in[0]);
  close(out[1]);
  to_harness_ = in[1];
  from_harness_ = out[0];
  if (pid_ < 0) return;
  // An "ok" to this harmless command shows that the harness is up and answering.
  started_ = command_done("delay 0");
}

XtermSession::~XtermSession() {
  // The order matters: the end of its input comes first, then the wait, and the directory that
  // holds its raw file goes last.
  if (to_harness_ >= 0) close(to_harness_);  // the harness ends the calculator and itself
  if (pid_ > 0) wait_end(pid_, 5);
  if (from_harness_ >= 0) close(from_harness_);
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

std::vector<std::string> XtermSession::command(
    const std::string& line, const std::function<bool(const std::string&)>& last) const {
  std::vector<std::string> lines;
  const std::string sent = line + "\n";
  if (write(to_harness_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
    return lines;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    // Lines already received are used before more is read. From "ok", a line feed and "ro", the
    // first line is taken and "ro" stays in pending_.
    for (std::size_t end = pending_.find('\n'); end != std::string::npos;
         end = pending_.find('\n')) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
      if (last(lines.back())) return lines;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{from_harness_, POLLIN, 0};
    // A time-out gives up the lines gathered so far, so callers get either a whole answer or an
    // empty one.
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) return {};
    char buffer[4096];
    const ssize_t n = read(from_harness_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool XtermSession::command_done(const std::string& line) const {
  const auto answer = command(line, [](const std::string&) { return true; });
  return answer.size() == 1 && answer[0] == "ok";
}

XtermSession::Dump XtermSession::dump() const {
  const auto lines = command("dump", [](const std::string& l) { return l == "end"; });
  Dump d;
  // A whole dump has at least the cursor line and "end"; otherwise the default Dump is returned.
  if (lines.size() < 2) return d;
  std::istringstream cursor(lines.front());
  std::string word;
  // The first word is skipped; after it come the cursor's row and column and the index of the
  // first visible row.
  cursor >> word >> d.cursor_row >> d.cursor_column >> d.base;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    // The first character is a mark, not text: "+abc" is the row "abc", continuing the one before.
    d.rows.push_back(lines[i].substr(1));
    d.continued.push_back(lines[i].starts_with('+'));
  }
  // screen() counts from base up to the number of rows, so a larger base gives an empty screen.
  if (d.base > d.rows.size()) d.base = d.rows.size();
  return d;
}

void XtermSession::type(std::string_view keys) {
  command_done("type " + hex(keys));
}

void XtermSession::resize(int rows, int columns) {
  command_done("resize " + std::to_string(rows) + " " + std::to_string(columns));
}

void XtermSession::delay_answers(int ms) {
  command_done("delay " + std::to_string(ms));
}

std::string XtermSession::screen() const {
  const Dump d = dump();
  return joined(d.rows, d.base, d.rows.size());
}

std::vector<std::string> XtermSession::lines() const {
  const Dump d = dump();
  std::vector<std::string> joined;
  for (std::size_t r = 0; r < d.rows.size(); ++r) {
    // The first row has nothing before it to continue, even when it is marked so.
    if (d.continued[r] && !joined.empty()) {
      joined.back() += d.rows[r];
    } else {
      joined.push_back(d.rows[r]);
    }
  }
  // Blanks are cut only after joining, since those at the end of a wrapped row belong to the line:
  // "ab " continued by "cd" is "ab cd".
  for (std::string& line : joined) line = without_trailing_blanks(line);
  return joined;
}

int XtermSession::cursor_row() const {
  return dump().cursor_row;
}

int XtermSession::cursor_column() const {
  return dump().cursor_column;
}

}  // namespace support
