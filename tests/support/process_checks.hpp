#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <termios.h>

#include <cstring>
#include <fstream>
#include <string>

namespace support {

// The modes a program could change: input, output and local flags, and the control characters.
inline bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The state letter of /proc/<pid>/stat: 'T' while stopped.
inline char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '?' : line[name_end + 2];
}

// Whether the process waits in the system call numbered `call` (/proc/<pid>/syscall names the
// call it is blocked in).
inline bool waits_in(pid_t pid, long call) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  return syscall >> number && number == std::to_string(call);
}

inline bool waits_in_write(pid_t pid) {
  return waits_in(pid, SYS_write);
}

// Whether the process waits for a key: the program waits in ppoll, with the signals it hears.
inline bool waits_for_a_key(pid_t pid) {
  return waits_in(pid, SYS_ppoll);
}

// Whether `sig` is sent to the process but not yet taken (/proc/<pid>/status, SigPnd and ShdPnd).
inline bool signal_pending(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ULL << (sig - 1);
  for (std::string line; std::getline(status, line);) {
    if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
        (std::stoull(line.substr(7), nullptr, 16) & bit) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace support
