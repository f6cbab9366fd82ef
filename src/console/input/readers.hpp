#pragma once

#include <string>

#include "console/input/input.hpp"

namespace console {

// Reads a number, a whole number or a word: the three formatted reads, each followed by the discard
// of exactly one character. They take only the characters that fit and leave the rest of the line
// for the next read; a read that stores nothing leaves its target as it was and sets the failure
// flag. Each returns true when it stored a value.
bool read_number(Input& in, double& target);
bool read_whole_number(Input& in, int& target);
bool read_word(Input& in, std::string& target);

// Takes every character up to and including the next line feed.
void drop_line(Input& in);

}  // namespace console
