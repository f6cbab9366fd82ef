#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace console {

// Tells what a key read from the terminal is, as far as the line editor gives it a meaning: text (a
// character typed), one of the editing keys, or another sequence, which is taken whole and does
// nothing.
enum class Key {
  text,
  other,
  left,
  right,
  up,
  down,
  home,
  end,
  delete_char,
  word_left,
  word_right,
  f8,
  enter,
};

// Holds a key read from the terminal: its bytes, and what they are.
struct PressedKey {
  std::string bytes;
  Key key = Key::text;
};

// Reads one key press from `fd` into `key`: its first byte, and the rest of a key that sends
// several as far as it follows within a moment. A sequence is read on while it is the start of
// a known one, the longest known one wins, and one that is not known ends as ECMA-48 shapes it
// (ESC [ parameters and a final byte, ESC O x, ESC x); a UTF-8 character is read whole. The
// known keys come from the terminal's terminfo entry, set up before the first key is read, and
// from a fixed list of what terminals commonly send, for entries that lack a key. `interrupted`
// is called before the wait and after every signal that ends it, and the wait goes on. False at
// the end of the input or on an error.
bool read_key(int fd, PressedKey& key, const std::function<void()>& interrupted = {});

}  // namespace console
