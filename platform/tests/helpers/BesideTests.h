// The path of a program built beside the running test program.
#pragma once

#include <unistd.h>

#include <string>

inline std::string BesideTests(const char* program) {
  char self[4096] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
  return path.substr(0, path.find_last_of('/') + 1) + program;
}
