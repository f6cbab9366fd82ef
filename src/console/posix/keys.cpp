// Reads the keys of the terminal at hand: which sequences it sends for which key, from its terminfo
// entry, and where each key ends as it is read, so that nothing of a key lands in a line or in the
// next entry.
#include "console/posix/keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "console/posix/own_modes.hpp"
#include "console/posix/terminfo.hpp"
#include "console/window/utf8.hpp"

namespace console {

namespace {

// The editing keys as the terminal's entry names them.
constexpr std::pair<const char*, Key> entry_keys[] = {
    {"kcub1", Key::left},        {"kcuf1", Key::right},
    {"kcuu1", Key::up},          {"kcud1", Key::down},
    {"khome", Key::home},        {"kend", Key::end},
    {"kdch1", Key::delete_char}, {"kLFT5", Key::word_left},
    {"kRIT5", Key::word_right},  {"kf8", Key::f8},
    {"kent", Key::enter},
};

// The fixed list: what terminals commonly send for the editing keys, for entries that lack a key
// or describe another terminal than the one at hand (ESC [ P is st's Delete). ESC O C and ESC O D
// are Ctrl-Right and Ctrl-Left where the arrows send ESC [ C and ESC [ D (PuTTY's); no terminal
// sends them for a plain arrow while its keypad is in the normal mode.
constexpr std::pair<const char*, Key> fixed_keys[] = {
    {"\x1b[A", Key::up},           {"\x1bOA", Key::up},
    {"\x1b[B", Key::down},         {"\x1bOB", Key::down},
    {"\x1b[C", Key::right},        {"\x1bOC", Key::word_right},
    {"\x1b[D", Key::left},         {"\x1bOD", Key::word_left},
    {"\x1b[H", Key::home},         {"\x1bOH", Key::home},
    {"\x1b[1~", Key::home},        {"\x1b[7~", Key::home},
    {"\x1b[F", Key::end},          {"\x1bOF", Key::end},
    {"\x1b[4~", Key::end},         {"\x1b[8~", Key::end},
    {"\x1b[3~", Key::delete_char}, {"\x1b[P", Key::delete_char},
    {"\x1b[1;5D", Key::word_left}, {"\x1b[1;5C", Key::word_right},
    {"\x1b[19~", Key::f8},
};

// Turns a cursor key's sequence into what the normal mode sends: terminfo describes the keys as the
// keypad's transmit mode sends them, and the program puts the terminal in the normal mode at the
// start (rmkx), as the line editors of shells keep it, so that PuTTY's keypad types its digits; a
// terminal in the normal mode sends the cursor keys that the entry gives as ESC O x as ESC [ x.
std::string in_normal_mode(std::string sequence, Key key) {
  const bool cursor = key == Key::left || key == Key::right || key == Key::up || key == Key::down ||
                      key == Key::home || key == Key::end;
  if (cursor && sequence.size() == 3 && sequence.starts_with("\x1bO")) sequence[1] = '[';
  return sequence;
}

// Holds the known sequences in order, each with its key: the entry's editing keys first, then the
// fixed list, then the entry's other keys, each sequence with the first key that names it.
class KeyMap {
 public:
  explicit KeyMap(const Terminfo& entry) {
    for (const auto& [name, key] : entry_keys) {
      const auto named = std::ranges::find(entry.keys, name, &KeyCapability::first);
      if (named != entry.keys.end()) add(in_normal_mode(named->second, key), key);
    }
    for (const auto& [sequence, key] : fixed_keys) add(sequence, key);
    for (const auto& [name, sequence] : entry.keys) add(sequence, Key::other);
  }

  const Key* find(std::string_view sequence) const {
    const auto at = lower_bound(sequence);
    return at != keys_.end() && at->first == sequence ? &at->second : nullptr;
  }

  // Tells whether `sequence` is the start of a longer known one.
  bool begins_one(std::string_view sequence) const {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), sequence,
                                     [](std::string_view s, const auto& k) { return s < k.first; });
    return at != keys_.end() && at->first.starts_with(sequence);
  }

  // Gives the length of the longest known sequence that `sequence` begins with, or 0.
  std::size_t known_start(std::string_view sequence) const {
    for (std::size_t n = sequence.size(); n > 1; --n) {
      if (find(sequence.substr(0, n)) != nullptr) return n;
    }
    return 0;
  }

 private:
  std::vector<std::pair<std::string, Key>>::const_iterator lower_bound(
      std::string_view sequence) const {
    return std::lower_bound(keys_.begin(), keys_.end(), sequence,
                            [](const auto& k, std::string_view s) { return k.first < s; });
  }

  // Adds only sequences that begin with ESC: the other keys (Backspace, say) are single characters
  // that the editor and the terminal's own modes know.
  void add(const std::string& sequence, Key key) {
    if (sequence.size() < 2 || sequence[0] != '\x1b') return;
    const auto at = lower_bound(sequence);
    if (at != keys_.end() && at->first == sequence) return;
    keys_.emplace(at, sequence, key);
  }

  std::vector<std::pair<std::string, Key>> keys_;
};

// Builds the key map at the first key, once the terminal's entry is set up.
const KeyMap& key_map() {
  static const KeyMap map(terminfo());
  return map;
}

// Bytes read after a key that turned out not to belong to it: the start of the next key.
std::string bytes_ahead;

bool left_over_byte(std::string& key) {
  if (bytes_ahead.empty()) return false;
  key += bytes_ahead.front();
  bytes_ahead.erase(0, 1);
  return true;
}

// Reads one byte that follows within a moment, as the rest of a key's sequence does.
bool next_byte(int fd, std::string& key) {
  if (left_over_byte(key)) return true;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 50) != 1) return false;
  const int c = byte_if_ready(fd);
  if (c < 0) return false;
  key.push_back(static_cast<char>(c));
  return true;
}

// Tells whether a sequence that is not known is whole by ECMA-48's shape: ESC [, parameters and
// intermediates, and a final byte; ESC O and one character; ESC and one character.
bool whole_by_shape(std::string_view key) {
  if (key.size() < 2) return false;
  if (key[1] == '[') return key.size() > 2 && key.back() >= 0x40 && key.back() <= 0x7e;
  if (key[1] == 'O') return key.size() > 2;
  return true;
}

// Finds where a sequence that is not known ends before its shape does: at another ESC, which begins
// the next key, or at a byte that no ESC [ sequence holds (a control, a letter beyond ASCII).
std::size_t early_end(std::string_view key) {
  for (std::size_t i = 1; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c == 0x1b || (i > 1 && key[1] == '[' && (c < 0x20 || c > 0x7e))) return i;
  }
  return std::string_view::npos;
}

// Reads the rest of a sequence and gives the key it is.
Key rest_of_sequence(int fd, std::string& key) {
  const KeyMap& map = key_map();
  bool more = true;
  while (map.begins_one(key) && (more = next_byte(fd, key))) {
  }
  if (const Key* found = map.find(key)) return *found;
  // Leaves what follows a known sequence for the next key.
  std::size_t end = map.known_start(key);
  if (end == 0) end = early_end(key);
  while (end == std::string::npos && more && !whole_by_shape(key) && (more = next_byte(fd, key))) {
    end = early_end(key);
  }
  if (end != std::string::npos) {
    bytes_ahead.insert(0, key, end);
    key.resize(end);
  }
  const Key* found = map.find(key);
  return found != nullptr ? *found : Key::other;
}

// Reads the rest of a UTF-8 character. A byte that does not continue the character begins the next
// key: the ESC of a key typed after a stray byte must not reach the editor as a character.
void rest_of_character(int fd, std::string& key) {
  const std::size_t length = utf8_length(static_cast<unsigned char>(key[0]));
  while (key.size() < length && next_byte(fd, key)) {
    if ((static_cast<unsigned char>(key.back()) & 0xc0) != 0x80) {
      bytes_ahead.insert(0, 1, key.back());
      key.pop_back();
      return;
    }
  }
}

}  // namespace

bool read_key(int fd, PressedKey& pressed, const std::function<void()>& interrupted) {
  std::string& key = pressed.bytes;
  key.clear();
  if (!left_over_byte(key)) {
    const int c = read_byte(fd, interrupted);
    if (c == input_ended) return false;
    key.push_back(static_cast<char>(c));
  }
  if (key[0] == '\x1b') {
    pressed.key = rest_of_sequence(fd, key);
  } else {
    rest_of_character(fd, key);
    pressed.key = Key::text;
  }
  return true;
}

}  // namespace console
