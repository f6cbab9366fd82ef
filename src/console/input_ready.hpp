#pragma once

namespace console {

// Whether a read of fd would return without waiting for the user (with data, at its end, or with
// an error). A wrong "no" costs only an early flush of the output, so when in doubt it says no.
bool input_ready(int fd);

}  // namespace console
