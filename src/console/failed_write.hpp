#pragma once

#include <string>

namespace console {

// The line that tells of standard output failing for good with `error` (an errno value).
std::string failed_write_message(int error);

// Ends the run once standard output has failed for good: quietly with status 0 when its reader
// went away, as the reader has seen what it wanted; otherwise with the reason on standard error
// and status 1, as the output is lost.
[[noreturn]] void end_after_failed_write(int error);

}  // namespace console
