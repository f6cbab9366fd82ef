#pragma once

#include <gtest/gtest.h>

#include <string>

// Why a test cannot run on this machine, or nothing when it can. Each gives nothing as well under
// LICZYDLAK_NO_SKIPS, which the test command sets once it has installed everything: there the test
// goes on, and fails where what it needs is missing.
namespace support {

// What the xterm.js harness lacks (node, or the packages that `npm ci` installs in tests/xterm,
// which a build without the network never has).
std::string xterm_harness_missing();
// A tracer (strace, as dpkg-depcheck runs a whole package build under it) takes the stops of
// job control from the processes it follows, so Ctrl-Z and SIGTSTP cannot be tested there.
std::string traced();
// What refused_writes needs: a kernel that takes filters of system calls (seccomp).
std::string system_call_filters_missing();

}  // namespace support

#define LICZYDLAK_SKIP_FOR(reason) \
  if (const std::string why = (reason); !why.empty()) GTEST_SKIP() << why

// Reports the test skipped, with why, where the xterm.js harness cannot run.
#define SKIP_WITHOUT_XTERM_HARNESS() LICZYDLAK_SKIP_FOR(support::xterm_harness_missing())
// Reports a test of job control skipped, with why, under a tracer.
#define SKIP_UNDER_A_TRACER() LICZYDLAK_SKIP_FOR(support::traced())
// Reports a test skipped, with why, where the kernel cannot refuse the calculator's writes.
#define SKIP_WITHOUT_SYSTEM_CALL_FILTERS() \
  LICZYDLAK_SKIP_FOR(support::system_call_filters_missing())
