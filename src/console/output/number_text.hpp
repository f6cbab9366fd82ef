#pragma once

#include <string>

namespace console {

// Writes a double in fixed notation with six digits after the point: the whole integer part however
// long (the largest double has 309 digits), a minus sign for every negative value and for -0.
std::string fixed_six(double value);

}  // namespace console
