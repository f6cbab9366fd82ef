#pragma once

namespace console {

// Declares what the platform tells of the file descriptors behind standard input and output. Each
// platform's console file implements these.

// Tells whether a read of fd would return without waiting for the user (with data, at its end, or
// with an error). A wrong "no" costs only an early flush of the output, so when in doubt it says
// no.
bool input_ready(int fd);

// Waits until fd takes output again, after a write refused because it would have blocked (an
// output that someone else left non-blocking).
void wait_writable(int fd);

// Tells whether a write that has just failed with `error` (an errno value) failed because the
// reader of the output went away.
bool reader_went_away(int error);

// Ends the run as the terminal's hang-up signal would have ended it, where a write to standard
// output has just failed with `error` because its terminal hung up (the window was closed, and
// the shell kept the signal from the program); returns otherwise.
void end_if_terminal_hung_up(int error);

}  // namespace console
