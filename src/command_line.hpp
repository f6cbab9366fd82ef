#pragma once

#include <optional>

// Answers the options of the command line. The program takes no other arguments: whatever it does
// not know ends the run before the dialogue starts, so that a mistyped option is not mistaken for a
// run that ignored it.
//
// Returns the exit status once the command line has been answered (the usage text, the version,
// or an unknown argument told on standard error), or nothing when the dialogue is to run. Nothing
// of the console is set up for an answer: no colours, no clear, no terminal description.
std::optional<int> answer_command_line(int argc, char** argv);
