// Pictures made and read back with ImageMagick's `convert`.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace corvtest {

// One frame a colour, each width x height; false when convert failed.
inline bool MakeImage(const std::string& path, int width, int height, std::initializer_list<const char*> colours) {
  std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height);
  for (const char* colour : colours) command += std::string(" xc:'") + colour + "'";
  command += " '" + path + "'";
  return std::system(command.c_str()) == 0;
}

// What ImageMagick reads from a file (all frames, one after the other), as RGB bytes.
inline std::string MagickPixels(const std::string& path) {
  const std::string command = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
  std::string bytes;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) bytes.append(buffer, n);
    pclose(pipe);
  }
  return bytes;
}

}  // namespace corvtest
