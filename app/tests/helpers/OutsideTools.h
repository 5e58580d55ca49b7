// The common tools the acceptance tests make their inputs with and read the
// program's files back with (ImageMagick, gifsicle, ffmpeg), each started
// with an argument vector: no shell ever sees a path.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tests/helpers/ProgramFolders.h"
#include "platform/tests/helpers/XServer.h"

namespace corvtest {

struct ToolResult {
  int exitCode = -1;
  std::string output;  // what the tool wrote to its standard output
};

// Runs the tool found on PATH; its standard error goes nowhere.
inline ToolResult RunTool(std::vector<std::string> arguments) {
  ToolResult result;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = NullEnded(arguments);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char buffer[65536];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
  close(pipeEnds[0]);
  if (!started) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

inline bool HaveTool(const char* name) { return !FindOnPath(name).empty(); }

// Every frame of a file as ImageMagick reads it, as 8-bit RGB or RGBA bytes.
inline std::string MagickBytes(const std::string& path, const char* channels = "rgb") {
  return RunTool({"convert", path, "-depth", "8", std::string(channels) + ":-"}).output;
}

// One line per frame of `identify -format`.
inline std::vector<std::string> MagickIdentify(const std::string& path, const std::string& format) {
  std::vector<std::string> lines;
  const std::string output = RunTool({"identify", "-format", format + "\\n", path}).output;
  size_t from = 0;
  for (size_t end; (end = output.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(output.substr(from, end - from));
  }
  return lines;
}

}  // namespace corvtest
