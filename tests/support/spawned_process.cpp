/*
 * Builds the three parts of a posix_spawnp call, which are the descriptor actions, the signal and
 * session attributes and the merged environment, then makes the call and frees the first two. The
 * words and the environment are copied into local vectors, because the C interface wants
 * null-terminated arrays of writable pointers.
 */
#include "spawned_process.hpp"

#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace support {

namespace {

std::string name_of(const std::string& entry) {
  // Without a '=' find returns npos, so the whole entry counts as the name.
  return entry.substr(0, entry.find('='));
}

// The test's environment with `entries` put over it, as putenv would.
std::vector<std::string> environment_with(const std::vector<std::string>& entries) {
  std::vector<std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string inherited = *entry;
    bool replaced = false;
    for (const std::string& e : entries) replaced = replaced || name_of(e) == name_of(inherited);
    // With A=1 inherited and A=2 given, A=1 is dropped here and A=2 is appended below.
    if (!replaced) all.push_back(inherited);
  }
  all.insert(all.end(), entries.begin(), entries.end());
  return all;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> list;
  // The pointers lead into the strings' own storage, so `words` must stay alive and unchanged
  // while the list is in use.
  for (std::string& word : words) list.push_back(word.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

pid_t spawn(const std::vector<std::string>& argv, StandardDescriptors descriptors,
            const std::vector<std::string>& environment, bool own_session) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& [from, number] : {std::pair{descriptors.in, STDIN_FILENO},
                                     {descriptors.out, STDOUT_FILENO},
                                     {descriptors.err, STDERR_FILENO}}) {
    if (from < 0) {
      posix_spawn_file_actions_addclose(&actions, number);
    } else if (from != number) {
      // The copy made by dup2 loses close-on-exec, so a pipe end opened with O_CLOEXEC reaches the
      // child under its standard number only.
      posix_spawn_file_actions_adddup2(&actions, from, number);
    }
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // An ignored signal stays ignored across exec; the set of defaults takes effect only with this
  // flag.
  posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF |
                                                           (own_session ? POSIX_SPAWN_SETSID : 0)));
  std::vector<std::string> words = argv;
  std::vector<std::string> entries = environment_with(environment);
  pid_t pid = -1;
  // `argv` must hold at least one word. The temporary pointer lists live until the call returns,
  // and failure comes back as an error number.
  const int failed = posix_spawnp(&pid, words[0].c_str(), &actions, &attributes,
                                  pointers(words).data(), pointers(entries).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

}  // namespace support
