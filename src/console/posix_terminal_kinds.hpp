#pragma once

#include <cstdlib>

#include "console/posix_cursor_report.hpp"

namespace console {

// What is known, before any resize, of how the terminal deals with the edited line when its
// window's width changes: the kinds of terminal that its environment (read through `variable`)
// names, where one answer of where the cursor went cannot tell them apart.
ResizeSeen resizes_known(char* (*variable)(const char* name) = std::getenv);

}  // namespace console
