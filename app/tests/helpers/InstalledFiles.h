// The files installed beside the program, read from the source tree.
#pragma once

#include <filesystem>
#include <string>

// The tests' data folder is app/tests/data (it need not exist); the installed
// files live in app/resources/installed.
inline std::string InstalledFile(const char* name) {
  const std::filesystem::path app = std::filesystem::path(CORV_TEST_DATA_DIR).parent_path().parent_path();
  return (app / "resources" / "installed" / name).string();
}
