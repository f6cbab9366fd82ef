#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace support {

// The standard descriptors a started process gets: each the test's descriptor that it gets under
// that number, -1 to have it closed, or its own number to share the test's.
struct StandardDescriptors {
  int in = STDIN_FILENO;
  int out = STDOUT_FILENO;
  int err = STDERR_FILENO;
};

// Starts `argv`, its first word looked up on PATH, with `descriptors`, the test's environment with
// the `environment` entries ("NAME=value") over it, and SIGPIPE's default action, as from a shell,
// whatever the tests ignore themselves; in a session of its own with `own_session`, so that it has
// no controlling terminal. Its process id, or -1 when it could not start.
pid_t spawn(const std::vector<std::string>& argv, StandardDescriptors descriptors,
            const std::vector<std::string>& environment = {}, bool own_session = false);

}  // namespace support
