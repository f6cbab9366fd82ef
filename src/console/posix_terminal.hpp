#pragma once

#include <string>

namespace console {

// Whether standard output is a terminal that can move the cursor: TERM is set, is not "dumb", and
// terminfo describes it or its family (set up for the capabilities on the first call).
bool output_on_terminal();

// A string capability of that terminal as it is sent (without padding), or "" when it has none.
std::string capability(const char* name);
// A capability with its one parameter filled in, as it is sent; "" for "".
std::string with_parameter(const std::string& cap, unsigned n);
// Such a capability, as it is sent, with its two parameters filled in.
std::string with_parameters(const std::string& sent, int first, int second);
// Whether that terminal has a flag capability.
bool flag(const char* name);
// A number capability of that terminal, or -1 when it has none.
int number(const char* name);

// TERM as the program found it, before any entry of its family took the place of its own.
const std::string& given_term();
// Whether the user lets the program colour its text (NO_COLOR is not set, or empty).
bool colours_wanted();

}  // namespace console
