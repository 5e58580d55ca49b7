// What the setup tests share: a temporary registry and folder per test, the
// driver run as a child process (an argument vector, no shell), and
// registry trees dumped through the registry API as short texts.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/win32.h"

extern char** environ;

namespace setup_test {

inline std::string BinFolder() {
  const char* folder = std::getenv("CORV_BIN_DIR");
  return folder != nullptr ? folder : ".";
}

inline std::string DriverPath() { return BinFolder() + "/hmsetup"; }

// A folder of files for one test, removed with it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-setup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(File(name), std::ios::binary) << content;
    return File(name);
  }

 private:
  std::string path_;
};

// Gives the programs a test starts their own runtime, data, temporary and
// print folders inside the test's folder, and puts the old ones back after.
class ChildFolders {
 public:
  explicit ChildFolders(const TemporaryFolder& folder) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      std::string path = folder.File(std::string("env-") + name);
      std::filesystem::create_directories(path);
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
      setenv(name, path.c_str(), 1);
    }
  }
  ~ChildFolders() {
    for (const auto& [name, old] : saved_) {
      if (old) {
        setenv(name, old->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  ChildFolders(const ChildFolders&) = delete;
  ChildFolders& operator=(const ChildFolders&) = delete;

 private:
  static constexpr const char* kNames[] = {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TMPDIR", "CORV_PRINT_DIR"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Saves what this process wrote, so a child sees it.
inline void FlushRegistry() {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) RegFlushKey(root);
}

// Runs the program with the arguments, its output into outputFile; answers
// its exit status, or -1 when it could not start or did not exit.
inline int RunProgram(const std::vector<std::string>& arguments, const std::string& outputFile) {
  FlushRegistry();
  std::vector<char*> argv;
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Every key and value below root\subKey, one a line, subkeys indented by
// two blanks: "Name" for a key, "  value=data" for a value (texts without
// their terminator, DWORDs in decimal, the default value as "@").
inline void DumpKey(HKEY key, const std::string& indent, std::string& out) {
  for (DWORD index = 0;; ++index) {
    char name[1024];
    BYTE data[4096];
    DWORD nameLength = sizeof name;
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    out += indent + (name[0] == '\0' ? "@" : name) + "=";
    if (type == REG_DWORD && size == 4) {
      DWORD number = 0;
      std::memcpy(&number, data, 4);
      out += std::to_string(number);
    } else {
      out += std::string(reinterpret_cast<char*>(data), strnlen(reinterpret_cast<char*>(data), size));
    }
    out += "\n";
  }
  for (DWORD index = 0;; ++index) {
    char name[1024];
    DWORD nameLength = sizeof name;
    if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out += indent + name + "\n";
    HKEY child;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
      DumpKey(child, indent + "  ", out);
      RegCloseKey(child);
    }
  }
}

// "(missing)" when the key does not exist.
inline std::string Dump(HKEY root, const std::string& subKey) {
  HKEY key;
  if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "(missing)";
  std::string out;
  DumpKey(key, "", out);
  RegCloseKey(key);
  return out;
}

inline void SetText(HKEY root, const std::string& subKey, const char* name, const std::string& text) {
  HKEY key;
  RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

inline void SetDword(HKEY root, const std::string& subKey, const char* name, DWORD value) {
  HKEY key;
  RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

inline void CreateKey(HKEY root, const std::string& subKey) {
  HKEY key;
  RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(key);
}

constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

}  // namespace setup_test
