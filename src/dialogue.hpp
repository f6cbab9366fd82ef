#pragma once

#include "console/io.hpp"
#include "console/screen.hpp"

// Runs the whole calculator dialogue, from the title screen to the answer that ends the run or the
// end of standard input.
void run_calculator(console::Io& io, console::Screen& screen);
