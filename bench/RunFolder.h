// A folder of the benchmark run's own under the temporary folder, made on
// first use and removed with everything in it when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& RunFolder(const char* prefix) {
  static const struct Made {
    explicit Made(const char* prefix)
        : path((std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string()) {
      if (mkdtemp(path.data()) == nullptr) std::abort();
    }
    ~Made() { std::filesystem::remove_all(path); }
    std::string path;
  } folder(prefix);
  return folder.path;
}
