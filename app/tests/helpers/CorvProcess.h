// The real Corv started in folders of the test's own and driven through the
// platform's driver endpoint: input, the window listing, screenshots and the
// idle query. Nothing is ever posted into the program.
#pragma once

#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/helpers/RegistryValues.h"
#include "platform/tests/helpers/ProgramFolders.h"

namespace corvtest {

struct ListedWindow {
  uint32_t handle = 0;
  uint32_t parent = 0;
  std::string className;
  std::string text;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool visible = false;
  bool enabled = false;
};

// Registry, runtime, data, temporary and print folders of one test; the
// program is copied into a folder of its own beside the key file it needs,
// and finds the modules it loads by name in the build's folder.
class CorvFolders {
 public:
  CorvFolders() {
    const char* built = std::getenv("CORV_BIN_DIR");
    buildBin_ = built ? built : "";
    // A link where the file system allows one: each copy of the sanitized program is a quarter gigabyte.
    std::error_code linked;
    std::filesystem::create_hard_link(std::filesystem::path(buildBin_) / "Corv", Root() / "bin" / "Corv", linked);
    if (linked) std::filesystem::copy_file(std::filesystem::path(buildBin_) / "Corv", Root() / "bin" / "Corv");
    for (const auto& entry : std::filesystem::directory_iterator(buildBin_)) {
      if (entry.path().extension() == ".so") {
        std::filesystem::create_symlink(entry.path(), Root() / "bin" / entry.path().filename());
      }
    }
    std::ofstream(Root() / "bin" / "Corv.key") << "[Keys]\n";
    SetPixelCaret(false);
  }
  CorvFolders(const CorvFolders&) = delete;
  CorvFolders& operator=(const CorvFolders&) = delete;

  std::filesystem::path Root() const { return folders_.Root(); }
  std::string Program() const { return (Root() / "bin" / "Corv").string(); }
  std::string File(const char* name) const { return (Root() / "files" / name).string(); }
  std::string Socket(int n) const { return (Root() / "sockets" / ("driver" + std::to_string(n))).string(); }
  std::string RegistryFolder() const { return folders_.Folder("registry"); }

  // New windows show the blinking pixel caret; the tests compare the
  // canvas's pixels, so they start without it and the picture holds still.
  void SetPixelCaret(bool shown) const {
    SessionRegistry registry(RegistryFolder());
    SetRegistryWord(HKEY_CURRENT_USER, "Software\\Harrowmere\\Corvane\\Frame\\Display", "View.Cursor.Show",
                    shown ? 1 : 0);
  }

  // The files a set-up puts beside the program (key file, colour palette,
  // sample animation, help), as a new user finds them.
  void InstallBesideProgram() {
    const auto bin = Root() / "bin";
    for (const char* name : {"Corv.key", "Corv.cps", "startup.gif", "corv.chm"}) {
      std::filesystem::copy_file(std::filesystem::path(buildBin_) / name, bin / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::copy(std::filesystem::path(buildBin_) / "help", bin / "help",
                          std::filesystem::copy_options::recursive);
  }
  void SetDesktopSize(int width, int height) { desktopSize_ = std::to_string(width) + "x" + std::to_string(height); }

  std::vector<std::string> Environment(const std::string& socket) const {
    return EnvironmentWith({{"CORV_DESKTOP_SIZE", desktopSize_},
                            {"XDG_RUNTIME_DIR", folders_.Folder("runtime")},
                            {"XDG_DATA_HOME", folders_.Folder("data")},
                            {"CORV_REGISTRY_DIR", RegistryFolder()},
                            {"TMPDIR", folders_.Folder("tmp")},
                            {"CORV_PRINT_DIR", folders_.Folder("print")},
                            {"CORV_BIN_DIR", folders_.Folder("bin")},
                            {"CORV_DISPLAY", ScenarioDisplay()},
                            {"CORV_DRIVER_SOCKET", socket},
                            {"CORV_LAUNCH_LOG", (Root() / "launches.log").string()}});
  }

 private:
  // Headless unless the run asks for another display (the SDL run under Xvfb).
  static std::string ScenarioDisplay() {
    const char* chosen = std::getenv("CORV_SCENARIO_DISPLAY");
    return chosen && *chosen ? chosen : "headless";
  }

  ProgramFolders folders_{"corv-e2e", {"runtime", "data", "registry", "tmp", "print", "bin", "files", "sockets"}};
  std::string buildBin_;
  std::string desktopSize_ = "1280x800";
};

class CorvProcess {
 public:
  CorvProcess(const CorvFolders& folders, std::vector<std::string> arguments, int socketNumber = 0)
      : socketPath_(folders.Socket(socketNumber)) {
    const std::string program = folders.Program();
    arguments.insert(arguments.begin(), program);
    std::vector<std::string> environment = folders.Environment(socketPath_);
    std::vector<char*> argv = NullEnded(arguments);
    std::vector<char*> envp = NullEnded(environment);
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~CorvProcess() {
    if (connection_ >= 0) close(connection_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  CorvProcess(const CorvProcess&) = delete;
  CorvProcess& operator=(const CorvProcess&) = delete;

  // The exit code, or nothing when the program is still running after the limit.
  std::optional<int> WaitForExit(std::chrono::seconds limit = std::chrono::seconds(60)) {
    if (pid_ <= 0) return exitCode_;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_;
      }
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // One command, its reply lines up to "end" for a listing, else one line.
  std::string Ask(const std::string& command) {
    if (!Connect()) return "error no connection";
    const std::string line = command + "\n";
    if (send(connection_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
      return "error send";
    }
    const bool listing = command == "windows" || command == "menus";
    std::string reply;
    char c;
    while (recv(connection_, &c, 1, 0) == 1) {
      reply += c;
      if (c != '\n') continue;
      if (!listing || (reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "end\n") == 0)) break;
    }
    return reply;
  }

  std::vector<ListedWindow> Windows() {
    std::vector<ListedWindow> windows;
    std::istringstream lines(Ask("windows"));
    for (std::string line; std::getline(lines, line) && line != "end";) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (fields.size() != 7) continue;
      ListedWindow window;
      window.handle = static_cast<uint32_t>(std::stoul(fields[0]));
      window.parent = static_cast<uint32_t>(std::stoul(fields[1]));
      window.className = fields[2];
      window.text = fields[3];
      std::istringstream(fields[4]) >> window.left >> window.top >> window.right >> window.bottom;
      window.visible = fields[5] == "1";
      window.enabled = fields[6] == "1";
      windows.push_back(window);
    }
    return windows;
  }

  // The first visible window of the class (and text, when given).
  std::optional<ListedWindow> WaitForWindow(const std::string& className, const char* text = nullptr,
                                            std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (const ListedWindow& window : Windows()) {
        if (window.visible && window.className == className && (!text || window.text == text)) return window;
      }
      if (pid_ <= 0 || WaitForExit(std::chrono::seconds(0))) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  // Idle twice in a row: nothing queued and nothing to paint.
  bool WaitForIdle(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int quiet = 0;
    while (std::chrono::steady_clock::now() < until) {
      quiet = Ask("idle") == "idle 1\n" ? quiet + 1 : 0;
      if (quiet == 2) return true;
      if (WaitForExit(std::chrono::seconds(0))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void Key(unsigned virtualKey) {
    Ask("key " + std::to_string(virtualKey) + " down");
    Ask("key " + std::to_string(virtualKey) + " up");
  }
  // A key pressed while another is held.
  void Chord(unsigned held, unsigned virtualKey) {
    Ask("key " + std::to_string(held) + " down");
    Key(virtualKey);
    Ask("key " + std::to_string(held) + " up");
  }
  void Click(int x, int y) {
    Ask("move " + std::to_string(x) + " " + std::to_string(y));
    Ask("button left down");
    Ask("button left up");
  }

 private:
  bool Connect() {
    if (connection_ >= 0) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socketPath_.c_str(), sizeof(address.sun_path) - 1);
      if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        connection_ = connection;
        return true;
      }
      close(connection);
      if (pid_ <= 0 || WaitForExit(std::chrono::seconds(0))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string socketPath_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  int connection_ = -1;
};

}  // namespace corvtest
