#include "skips.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "spawned_process.hpp"

namespace support {

namespace {

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry in PATH leaves the bare program name, which is looked up in the current
    // directory.
    if (access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool skips_allowed() {
  // Being set is enough: an empty value forbids skips too.
  return std::getenv("LICZYDLAK_NO_SKIPS") == nullptr;
}

}  // namespace

std::string xterm_harness_missing() {
  if (!skips_allowed()) return "";
  if (!on_path("node")) return "needs node, which is not on PATH";
  const std::filesystem::path modules =
      std::filesystem::path(XTERM_HARNESS).parent_path() / "node_modules";
  // node-pty ships no binary for Linux: it is built as npm installs it.
  for (const char* file : {"@xterm/headless/package.json", "node-pty/build/Release/pty.node"}) {
    if (!std::filesystem::exists(modules / file)) {
      return "needs the xterm.js harness's packages (npm ci in tests/xterm): no " +
             (modules / file).string();
    }
  }
  return "";
}

std::string traced() {
  if (!skips_allowed()) return "";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The name takes 10 characters; stoi passes over the blanks after it, and 0 means no tracer.
    if (line.starts_with("TracerPid:") && std::stoi(line.substr(10)) != 0) {
      return "runs under a tracer, which takes the stops of job control";
    }
  }
  return "";
}

std::string system_call_filters_missing() {
  if (!skips_allowed()) return "";
  const pid_t pid = spawn({REFUSED_WRITES, "5", "true"}, {});
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return "could not start " REFUSED_WRITES;
  const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == 125;  // no filter taken
  return refused ? "needs a kernel that takes filters of system calls (seccomp)" : "";
}

}  // namespace support
