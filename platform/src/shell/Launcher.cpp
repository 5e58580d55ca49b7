/*
 * Starts a program directly from an argument vector and reports how that went. Launch first looks
 * for a log path in the environment; with one set, Record appends the arguments there and nothing
 * is spawned. Otherwise it spawns the program and polls it briefly, so an opener that fails at
 * once is reported as Failed, while one still running is left to a detached thread that reaps it.
 */
#include "shell/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// How long an opener may take to fail before the caller is told it started.
constexpr auto kFailureWait = std::chrono::milliseconds(300);
constexpr auto kPollStep = std::chrono::milliseconds(5);

bool Record(const char* logPath, const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : "\t") + argument;
  line += '\n';
  int file = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return false;
  // Held until close, so lines from several processes do not mix.
  flock(file, LOCK_EX);
  bool written = write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(file);
  return written;
}

}  // namespace

LaunchResult Launch(const std::vector<std::string>& arguments) {
  if (const char* log = std::getenv("CORV_LAUNCH_LOG"); log != nullptr && *log != '\0') {
    return Record(log, arguments) ? LaunchResult::Recorded : LaunchResult::Failed;
  }
  std::vector<char*> vector;
  for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);
  pid_t child = 0;
  int error = posix_spawnp(&child, vector[0], nullptr, nullptr, vector.data(), environ);
  // Only these two errors count as a program that is not there.
  if (error != 0) return error == ENOENT || error == EACCES ? LaunchResult::Missing : LaunchResult::Failed;
  auto deadline = std::chrono::steady_clock::now() + kFailureWait;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    // A quick exit with status 0 is success too, since an opener may hand over and leave.
    if (done == child)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? LaunchResult::Started : LaunchResult::Failed;
    if (done < 0) return LaunchResult::Failed;
    std::this_thread::sleep_for(kPollStep);
  }
  // Still running: someone must reap it, and the caller does not wait.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return LaunchResult::Started;
}

}  // namespace platform
