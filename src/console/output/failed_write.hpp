#pragma once

#include <string_view>

namespace console {

// Writes a line on standard error, when there is anywhere to tell it.
void tell_on_standard_error(std::string_view line);

// Ends the run once standard output has failed for good: quietly with status 0 when its reader
// went away, as the reader has seen what it wanted; as the hang-up signal would when its terminal
// hung up; otherwise with the reason on standard error and status 1, as the output is lost.
[[noreturn]] void end_after_failed_write(int error);

}  // namespace console
