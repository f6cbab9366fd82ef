// The key reader on arbitrary bytes from the terminal: every byte lands in exactly one key, in
// order, and each key ends where the terminal's entry (TERM) or the key's shape says. The longest
// of the entry's keys that the bytes begin with is one key; a sequence that is none of them is
// read on as long as it begins one, and ends from there as ECMA-48 shapes it, or earlier at an
// ESC (and, after ESC [, at a byte no such sequence holds); a UTF-8 character ends after its
// continuation bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix/keys.hpp"
#include "console/posix/terminfo.hpp"
#include "console/window/utf8.hpp"

namespace {

std::vector<std::string> entry_keys;

void require(bool ok, const char* what, std::string_view key) {
  if (ok) return;
  std::fprintf(stderr, "key reader: %s (key of %zu bytes)\n", what, key.size());
  std::abort();
}

bool continuation(unsigned char c) {
  return (c & 0xc0) == 0x80;
}

// Whether `bytes` begin one of the entry's keys and are not yet all of it.
bool begin_an_entry_key(std::string_view bytes) {
  for (const std::string& key : entry_keys) {
    if (key.size() > bytes.size() && key.starts_with(bytes)) return true;
  }
  return false;
}

// ECMA-48's shape: ESC [, parameters and intermediates, and a final byte; ESC O and one
// character; ESC and one character.
bool whole_by_shape(std::string_view key) {
  if (key.size() < 2) return false;
  if (key[1] == '[') return key.size() > 2 && key.back() >= 0x40 && key.back() <= 0x7e;
  return key[1] != 'O' || key.size() > 2;
}

// Where the key that starts at `at` ends, as the entry or its shape says.
std::size_t where_key_ends(std::string_view bytes, std::size_t at) {
  const std::string_view rest = bytes.substr(at);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  if (byte(0) != 0x1b) {
    const std::size_t length = console::utf8_length(byte(0));
    std::size_t end = 1;
    while (end < rest.size() && end < length && continuation(byte(end))) ++end;
    return at + end;
  }
  std::size_t longest = 0;
  for (const std::string& key : entry_keys) {
    if (key.size() > longest && rest.starts_with(key)) longest = key.size();
  }
  if (longest > 0) return at + longest;
  // Read on while it begins one of the entry's keys; from there its shape ends it, or an ESC, or
  // after ESC [ a byte that no such sequence holds.
  std::size_t ahead = 1;
  while (ahead < rest.size() && begin_an_entry_key(rest.substr(0, ahead))) ++ahead;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (byte(i) == 0x1b || (i > 1 && rest[1] == '[' && (byte(i) < 0x20 || byte(i) > 0x7e))) {
      return at + i;
    }
    if (i + 1 >= ahead && whole_by_shape(rest.substr(0, i + 1))) return at + i + 1;
  }
  return bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* term = std::getenv("TERM");
  if (!console::set_up_terminfo(term != nullptr ? term : "xterm-256color")) {
    std::fprintf(stderr, "no terminal entry for TERM\n");
    std::abort();
  }
  for (const auto& [name, sequence] : console::terminfo().keys) {
    if (sequence.size() > 1 && sequence[0] == '\x1b') entry_keys.push_back(sequence);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file in memory: the reader reads it as it comes, with no wait at its end.
  const int fd = memfd_create("keys", MFD_CLOEXEC);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::abort();
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  console::PressedKey pressed;
  const std::string& key = pressed.bytes;
  while (console::read_key(fd, pressed)) {
    require(!key.empty(), "an empty key", key);
    require(bytes.substr(at).starts_with(key), "a key that is not the next bytes", key);
    require(at + key.size() == where_key_ends(bytes, at), "a key that ends elsewhere", key);
    require((pressed.key == console::Key::text) == (key[0] != '\x1b'),
            "text told a key, or a key told text", key);
    at += key.size();
  }
  require(at == size, "bytes left unread at the end of the input", key);
  close(fd);
  return 0;
}
