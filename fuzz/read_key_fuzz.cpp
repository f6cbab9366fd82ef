// The key reader on arbitrary bytes from the terminal: every byte lands in exactly one key, in
// order, and each key ends where the terminal's entry or the key's shape says. The longest of the
// entry's keys that the bytes begin with is one key; a sequence that is none of them ends as
// ECMA-48 shapes it, or earlier at an ESC (and, after ESC [, at a byte no such sequence holds); a
// UTF-8 character ends after its continuation bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix_keys.hpp"

#define NCURSES_NOMACROS
#include <term.h>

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

// Where the key that starts at `at` ends, as its shape says.
std::size_t shape_end(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (byte(at) != 0x1b) {
    const std::size_t length = console::utf8_length(byte(at));
    std::size_t end = at + 1;
    while (end < bytes.size() && end < at + length && continuation(byte(end))) ++end;
    return end;
  }
  std::size_t longest = 0;
  for (const std::string& key : entry_keys) {
    if (key.size() > longest && bytes.substr(at).starts_with(key)) longest = key.size();
  }
  if (longest > 0) return at + longest;
  if (at + 1 == bytes.size() || byte(at + 1) == 0x1b) return at + 1;
  if (bytes[at + 1] == 'O') return at + 2 == bytes.size() || byte(at + 2) == 0x1b ? at + 2 : at + 3;
  if (bytes[at + 1] != '[') return at + 2;
  std::size_t end = at + 2;
  for (; end < bytes.size(); ++end) {
    if (byte(end) < 0x20 || byte(end) > 0x7e) return end;
    if (byte(end) >= 0x40) return end + 1;
  }
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* term = std::getenv("TERM");
  int error = 0;
  if (setupterm(term != nullptr ? term : "xterm-256color", STDOUT_FILENO, &error) != 0) {
    std::fprintf(stderr, "no terminal entry for TERM\n");
    std::abort();
  }
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const char* value = tigetstr(const_cast<char*>(strnames[i]));
    if (strnames[i][0] != 'k' || std::string_view(strnames[i]) == "kmous") continue;
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    if (value[0] == '\x1b' && value[1] != '\0') entry_keys.emplace_back(value);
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
  std::string key;
  while (console::read_key(fd, key)) {
    require(!key.empty(), "an empty key", key);
    require(bytes.substr(at).starts_with(key), "a key that is not the next bytes", key);
    require(at + key.size() == shape_end(bytes, at), "a key that ends elsewhere", key);
    at += key.size();
  }
  require(at == size, "bytes left unread at the end of the input", key);
  close(fd);
  return 0;
}
