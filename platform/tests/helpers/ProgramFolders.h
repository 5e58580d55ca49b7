// Folders of a test's own for the programs it starts, so that parallel tests
// and a running Corvane never meet, and the environment that sends a started
// program there.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

class ProgramFolders {
 public:
  // A fresh folder in the temporary folder, named from the prefix, holding
  // the named folders, each for the owner alone.
  ProgramFolders(const char* prefix, std::initializer_list<const char*> names) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (const char* name : names) {
      std::filesystem::create_directory(root_ / name);
      std::filesystem::permissions(root_ / name, std::filesystem::perms::owner_all);
    }
  }
  ~ProgramFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ProgramFolders(const ProgramFolders&) = delete;
  ProgramFolders& operator=(const ProgramFolders&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::string Folder(const char* name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// This process's environment with the given variables, which replace any
// inherited ones of the same names.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& own) {
  std::vector<std::string> variables;
  for (const auto& [name, value] : own) variables.push_back(name + "=" + value);
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& entry : own) replaced = replaced || entry.first == name;
    if (!replaced) variables.push_back(text);
  }
  return variables;
}

// The null-ended list of pointers into the strings that the spawn and exec
// calls take for arguments and environment.
inline std::vector<char*> NullEnded(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}
