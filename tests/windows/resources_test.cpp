// Reads the version record and the icon back from the built Windows executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the command through the shell and returns what it writes to standard output. A pipe that
// cannot be opened gives an empty string and the exit status is not looked at, so callers check
// the text itself.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  pclose(pipe);
  return out;
}

std::string resource(const std::string& type_and_format) {
  return command_output("wrestool -x " + type_and_format + " '" LICZYDLAK_EXE "'");
}

// A file that cannot be opened reads as an empty string, hence the caller's check for emptiness.
std::string file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One node of a version record: length, value length, type, a UTF-16 key, the value and the
// child nodes, each part aligned to four bytes.
struct Node {
  std::string key;  // ASCII, as all keys here are
  std::string value;
  std::vector<Node> children;
};

// Little-endian: bytes 15 04 give 0x0415. The casts stop a byte above 0x7F from being
// sign-extended where char is signed. `at + 1` must lie inside `data`.
unsigned word_at(const std::string& data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

std::uint32_t dword_at(const std::string& data, std::size_t at) {
  return word_at(data, at) | static_cast<std::uint32_t>(word_at(data, at + 2)) << 16;
}

// Rounds up to a multiple of four: 37 becomes 40, 40 stays.
std::size_t aligned(std::size_t at) {
  return (at + 3) & ~std::size_t{3};
}

// Recursive: a node's length covers its children, so `end` bounds them. Offsets count from the
// start of `data`, which alignment relies on.
Node parse_node(const std::string& data, std::size_t start) {
  Node node;
  const std::size_t end = start + word_at(data, start);
  const std::size_t value_length = word_at(data, start + 2);
  const bool text = word_at(data, start + 4) == 1;
  std::size_t at = start + 6;
  for (; word_at(data, at) != 0; at += 2) node.key += static_cast<char>(word_at(data, at));
  at = aligned(at + 2);
  // A text value's length is counted in UTF-16 units, a binary one's in bytes.
  const std::size_t value_bytes = text ? 2 * value_length : value_length;
  if (text) {
    // Stops before the terminating zero: "Liczydlak" has length 10, so 20 bytes, and i runs from 0
    // to 16 for nine characters.
    for (std::size_t i = 0; i + 2 < value_bytes; i += 2) {
      node.value += static_cast<char>(word_at(data, at + i));
    }
  } else {
    node.value = data.substr(at, value_bytes);
  }
  at = aligned(at + value_bytes);
  while (at < end) {
    node.children.push_back(parse_node(data, at));
    // A child's length leaves out the padding after it, so the next start is aligned again.
    at = aligned(at + word_at(data, at));
  }
  return node;
}

// The pointer goes into `node` and is valid only as long as that node; null when no child has the
// key.
const Node* child(const Node& node, const std::string& key) {
  for (const Node& c : node.children) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

class VersionRecord : public testing::Test {
 protected:
  void SetUp() override {
    const std::string raw = resource("--raw --type=16");
    // 92 is the root node through its fixed value: 6 bytes of header, 32 of key with its zero, 2
    // of padding, 52 of value.
    ASSERT_GE(raw.size(), 92u) << "no version record in the executable";
    root = parse_node(raw, 0);
  }
  Node root;
};

TEST_F(VersionRecord, FixedPartHoldsTheProjectVersionAsFileAndProductVersion) {
  ASSERT_EQ(root.key, "VS_VERSION_INFO");
  ASSERT_EQ(root.value.size(), 52u);
  EXPECT_EQ(dword_at(root.value, 0), 0xfeef04bdu);
  // Two 16-bit parts share each word: 1 and 2 give 0x00010002.
  const std::uint32_t high = LICZYDLAK_VERSION_MAJOR << 16 | LICZYDLAK_VERSION_MINOR;
  const std::uint32_t low = LICZYDLAK_VERSION_PATCH << 16 | LICZYDLAK_VERSION_TWEAK;
  EXPECT_EQ(dword_at(root.value, 8), high);
  EXPECT_EQ(dword_at(root.value, 12), low);
  EXPECT_EQ(dword_at(root.value, 16), high);
  EXPECT_EQ(dword_at(root.value, 20), low);
}

TEST_F(VersionRecord, StringsArePolishInCodePage1252) {
  const Node* strings = child(root, "StringFileInfo");
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->children.size(), 1u);
  const Node& table = strings->children[0];
  // Hexadecimal language and code page: 0x0415 is 1045, 0x04E4 is 1252.
  EXPECT_EQ(table.key, "041504E4");
  std::map<std::string, std::string> values;
  // A missing key later reads as an empty string, so its comparison fails without a crash.
  for (const Node& entry : table.children) values[entry.key] = entry.value;
  EXPECT_EQ(values["FileVersion"], LICZYDLAK_VERSION);
  EXPECT_EQ(values["ProductVersion"], LICZYDLAK_VERSION);
  EXPECT_EQ(values["ProductName"], "Liczydlak");
  EXPECT_EQ(values["FileDescription"], "Kalkulator konsolowy");
  EXPECT_EQ(values["OriginalFilename"], "liczydlak.exe");
}

TEST_F(VersionRecord, TranslationIsPolishInCodePage1252) {
  const Node* vars = child(root, "VarFileInfo");
  ASSERT_NE(vars, nullptr);
  const Node* translation = child(*vars, "Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  EXPECT_EQ(word_at(translation->value, 0), 0x0415u);
  EXPECT_EQ(word_at(translation->value, 2), 1252u);
}

TEST(Resources, AllArePolish) {
  const std::string listing = command_output("wrestool -l '" LICZYDLAK_EXE "'");
  ASSERT_NE(listing, "");
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // The trailing space keeps a longer number beginning with 1045 from matching.
    EXPECT_NE(line.find("--language=1045 "), std::string::npos) << line;
  }
}

// The icon group read back is the icon rendered from the drawing; the resource data is padded.
TEST(Resources, IconIsTheRenderedDrawing) {
  const std::string built = file_bytes(LICZYDLAK_ICO);
  ASSERT_FALSE(built.empty());
  // Without --raw, wrestool joins the group and its images into an .ico file, comparable with the
  // built one.
  const std::string stored = resource("--type=14");
  ASSERT_GE(stored.size(), built.size());
  EXPECT_EQ(stored.substr(0, built.size()), built);
}

}  // namespace
