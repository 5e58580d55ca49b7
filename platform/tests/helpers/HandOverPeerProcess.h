// The hand-over peer program beside the tests (a top-level window of class
// "HandOverPeer"), driven through its standard streams, and a runtime folder
// of the test's own for it.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tests/helpers/BesideTests.h"

extern char** environ;

namespace platform_test {

// A runtime folder of the test's own, for it and the peers it starts.
class PrivateRuntime {
 public:
  PrivateRuntime() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-runtime-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  ~PrivateRuntime() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Socket(pid_t process) const { return folder_ + "/corvane/windows-" + std::to_string(process); }

 private:
  std::string folder_;
};

// Says "ready" once its window is up; "exit" on its input ends it.
class Peer {
 public:
  explicit Peer(const char* title) {
    const std::string program = BesideTests("platform_HandOverPeer");
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(title), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = fdopen(toChild[1], "w");
    output_ = fdopen(fromChild[0], "r");
  }
  // Closing its input ends a peer that still runs.
  ~Peer() {
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
    Wait();
  }
  void Tell(const char* command) {
    // A peer that has ended reads nothing more.
    if (!input_ || pid_ <= 0) return;
    std::fprintf(input_, "%s\n", command);
    std::fflush(input_);
  }
  std::string Line() {
    char line[256] = {};
    if (!output_ || !std::fgets(line, sizeof line, output_)) return "(none)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void Wait() {
    if (pid_ <= 0) return;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

}  // namespace platform_test
