// Implements the console on Windows: colours and clears through the Win32 console calls on the
// standard output handle, pauses with Sleep, and the key wait through the runtime's _getch, which
// reads the console itself and leaves the standard input buffer alone. With standard output
// redirected the text goes alone, without pauses and without the key wait, whose message is not
// seen.
#include "console/terminal.hpp"

#include <conio.h>
#include <errno.h>
#include <io.h>
#include <windows.h>

#include "console/descriptors.hpp"
#include "console/input/line_source.hpp"

namespace console {

namespace {

// Fetches the handle at every call, so a console attached or swapped during the run is used.
HANDLE output_handle() {
  return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool output_is_console() {
  DWORD mode = 0;
  return GetConsoleMode(output_handle(), &mode) != 0;
}

class Win32Console final : public Terminal {
 public:
  explicit Win32Console(bool on_console) : on_console_(on_console) {}

  // Sets the attribute once everything written before it is on screen, line feeds held back at the
  // window's last row included: the console calls act at once, and a scroll fills the new row in
  // the colours of the moment.
  void attribute(Output& out, unsigned attr) override {
    if (!on_console_) return;
    out.colour({});
    out.flush();
    SetConsoleTextAttribute(output_handle(), static_cast<WORD>(attr));
  }

  void clear(Output& out, unsigned fill_attr) override {
    if (!on_console_) return;
    out.flush();
    const HANDLE handle = output_handle();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle, &info)) return;
    const SMALL_RECT window = info.srWindow;
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    DWORD written = 0;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
      const COORD start{window.Left, row};
      FillConsoleOutputAttribute(handle, static_cast<WORD>(fill_attr), width, start, &written);
      FillConsoleOutputCharacterA(handle, ' ', width, start, &written);
    }
    SetConsoleCursorPosition(handle, COORD{window.Left, window.Top});
    out.clear({}, Window{window.Bottom - window.Top + 1, static_cast<int>(width)});
  }

  void pause(Output& out, unsigned milliseconds) override {
    if (!on_console_) return;
    out.flush();
    Sleep(milliseconds);
  }

  // Waits for a key, only where the screen's message is seen: with standard output redirected
  // nobody knows to press one. Arrow and function keys come as 0 or 0xE0 and a second code; both
  // belong to one key.
  void key_wait(Output& out) override {
    out.flush();
    if (!on_console_) return;
    const int first = _getch();
    if (first == 0 || first == 0xe0) _getch();
  }

 private:
  bool on_console_;
};

}  // namespace

// Tells whether a read would not wait: a file never waits and a pipe tells how much it holds. The
// console is signalled for any input event, a key release or a mouse move too, long before a whole
// line is there, so it counts as waiting.
bool input_ready(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    default:
      return false;
  }
}

// Pauses a moment: the runtime's handles block, so a write is not expected to be refused; should
// one be, a short pause keeps the retry from spinning.
void wait_writable(int) {
  Sleep(1);
}

// Asks the system's own error of the write too: the runtime does not give every way a pipe's reader
// leaves as EPIPE, and the system's error, still at hand, tells.
bool reader_went_away(int error) {
  const DWORD system_error = GetLastError();
  return error == EPIPE || system_error == ERROR_BROKEN_PIPE || system_error == ERROR_NO_DATA ||
         system_error == ERROR_PIPE_NOT_CONNECTED;
}

// Does nothing: a console that closes ends its processes itself.
void end_if_terminal_hung_up(int) {}

std::unique_ptr<Terminal> platform_terminal() {
  return std::make_unique<Win32Console>(output_is_console());
}

// Gives each character one cell, as the console gives each character of the program's own text one.
int platform_cell_width(wchar_t) {
  return 1;
}

// Makes no line editor: the console collects a typed line itself, with its own echo, editing and
// recall.
std::unique_ptr<LineSource> platform_line_source(Output&) {
  return nullptr;
}

}  // namespace console
