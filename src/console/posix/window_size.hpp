#pragma once

#include "console/window/window_text.hpp"

namespace console {

// Reads the window's size as the terminal tells it now; no rows where it does not tell.
Window window_size();
// Gives the size to draw the window at: as the terminal tells it, or else as its entry gives it.
Window window_to_draw();

}  // namespace console
