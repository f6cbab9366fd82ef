#include "console/posix/keys.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/posix/terminfo.hpp"

namespace {

using console::Key;

// The keys read from `bytes`, all written at once, until the end of the input.
std::vector<std::pair<std::string, Key>> keys_in(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  std::vector<std::pair<std::string, Key>> keys;
  for (console::PressedKey key; console::read_key(fds[0], key);) {
    keys.emplace_back(key.bytes, key.key);
  }
  close(fds[0]);
  return keys;
}

// Sequences as terminfo writes them: \E for ESC.
std::string E(std::string_view text) {
  std::string bytes(text);
  for (std::size_t at = bytes.find("\\E"); at != std::string::npos; at = bytes.find("\\E", at)) {
    bytes.replace(at, 2, "\x1b");
  }
  return bytes;
}

// An entry where one key's sequence begins another's (Home, ESC H, and Home-Down, ESC H ESC A)
// and whose keys have no ECMA-48 shape, so that where each key ends shows.
TEST(Keys, EachKeyEndsWhereTheEntryOrItsShapeSays) {
  ASSERT_TRUE(console::set_up_terminfo("vip")) << "the vip entry is missing";
  struct {
    std::string bytes;
    std::vector<std::pair<std::string, Key>> keys;
  } const cases[] = {
      {E(R"(\EH\EA)"), {{E(R"(\EH\EA)"), Key::other}}},
      {E(R"(\EH5)"), {{E(R"(\EH)"), Key::home}, {"5", Key::text}}},  // no further than the longer
      {E(R"(\EH\ED)"), {{E(R"(\EH)"), Key::home}, {E(R"(\ED)"), Key::left}}},
      {E(R"(\EP)"), {{E(R"(\EP)"), Key::f8}}},
      {E(R"(\E\E[D)"), {{E(R"(\E)"), Key::other}, {E(R"(\E[D)"), Key::left}}},  // the fixed list's
      {E(R"(\E[2;3~5)"), {{E(R"(\E[2;3~)"), Key::other}, {"5", Key::text}}},   // unknown: its shape
      {E(R"(\E[1)") + "\r", {{E(R"(\E[1)"), Key::other}, {"\r", Key::text}}},  // a control ends it
      {E(R"(\EOq5)"), {{E(R"(\EOq)"), Key::other}, {"5", Key::text}}},
      {E(R"(\Ex)"), {{E(R"(\Ex)"), Key::other}}},
      {"\xc5\xbc", {{"\xc5\xbc", Key::text}}},
      {"\xc5" + E(R"(\E[D)"), {{"\xc5", Key::text}, {E(R"(\E[D)"), Key::left}}},  // no character
      // A lead byte is no continuation: the character after a stray one stays whole.
      {"1\xc5\u20ac2",
       {{"1", Key::text}, {"\xc5", Key::text}, {"\u20ac", Key::text}, {"2", Key::text}}},
      {E(R"(\E)"), {{E(R"(\E)"), Key::other}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keys_in(c.bytes), c.keys) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
