/*
 * Starts child processes with posix_spawn and reports their exit codes. CreateProcessA checks its
 * input, splits the command line into argv, limits what the child inherits, and wraps the new pid
 * in a ProcessObject behind handles. GetExitCodeProcess finds that object again and asks it for
 * the status.
 */
#include <spawn.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "kernel/ErrnoMapping.h"
#include "kernel/KernelHandles.h"
#include "kernel/KernelSync.h"
#include "platform/process.h"
#include "process/ProcessObject.h"

extern char** environ;

using platform::KernelHandles;
using platform::ProcessObject;

namespace {

constexpr int kFirstInheritedLimit = 3;  // standard input, output and error

// Owns the spawn attributes for the life of one start.
class SpawnActions {
 public:
  SpawnActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    // Only a successfully initialized object may be destroyed.
    if (ready_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  bool ready() const { return ready_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ready_ = false;
};

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION processInformation) {
  // Creation flags and a custom environment are refused rather than ignored; the child gets this
  // process's environ. The security attributes, inherit flag and startup info are accepted and
  // have no effect.
  if (processInformation == nullptr || creationFlags != 0 || environment != nullptr ||
      (applicationName == nullptr && commandLine == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> arguments = PlatformSplitCommandLine(commandLine != nullptr ? commandLine : "");
  // With an application name, the command line supplies only argv, so its first word need not
  // match the program.
  std::string program = applicationName != nullptr ? applicationName : (arguments.empty() ? "" : arguments[0]);
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Without a command line, the program name serves as argv[0].
  if (arguments.empty()) arguments.push_back(program);
  std::vector<char*> argv;
  // argv points into the strings of arguments, which must not change from here until the spawn
  // returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  SpawnActions actions;
  // The child keeps descriptors 0 to 2 and loses everything from 3 up. These actions run in the
  // child before the program is loaded, so a relative program path holding '/' is resolved from
  // currentDirectory.
  if (!actions.ready() || posix_spawn_file_actions_addclosefrom_np(actions.get(), kFirstInheritedLimit) != 0 ||
      (currentDirectory != nullptr && posix_spawn_file_actions_addchdir_np(actions.get(), currentDirectory) != 0)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  pid_t pid = 0;
  // A bare name is searched on PATH; a name holding '/' is a path.
  bool searchPath = program.find('/') == std::string::npos;
  int error = searchPath ? posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ)
                         : posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (error != 0) {
    // posix_spawn returns its error instead of setting errno, so it is stored there before the
    // mapping.
    errno = error;
    platform::SetLastErrorForPath(program.c_str());
    return FALSE;
  }
  auto process = std::make_shared<ProcessObject>(pid);
  // Both handles name the same ProcessObject, so a wait on hThread also ends when the process
  // does. The pid likewise serves as both ids.
  processInformation->hProcess = KernelHandles::Insert(process);
  processInformation->hThread = KernelHandles::Insert(process);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto object = KernelHandles::Lookup<ProcessObject>(process);
  if (object == nullptr) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Reading the code may collect the child and change the object, which waits do under the same
  // lock.
  std::lock_guard lock(platform::KernelSync::Lock());
  *exitCode = object->ExitCodeLocked();
  return TRUE;
}
