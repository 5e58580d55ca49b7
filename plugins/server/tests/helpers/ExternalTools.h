// ImageMagick and ffmpeg, run with an argument vector and never a shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kImageMagick = "convert-im6.q16";

// The program's exit code, or -1 when it could not start; its standard
// output goes to outputPath when one is given.
int RunTool(const std::vector<std::string>& arguments, const std::string& outputPath = "");
// ImageMagick's own decode of a file as top-down RGBA bytes; empty on failure.
std::vector<uint8_t> MagickRgba(const std::string& path, uint32_t* width = nullptr, uint32_t* height = nullptr);
// The same at 16 bits a channel.
std::vector<uint16_t> MagickRgba16(const std::string& path);
// Whether the program runs; in CI a missing one also fails the test.
bool ToolAvailable(const char* program, const char* versionOption = "-version");

// ffmpeg's decode of every video frame as top-down RGBA bytes; empty on failure.
std::vector<std::vector<uint8_t>> FfmpegRgbaFrames(const std::string& path, uint32_t width, uint32_t height);
// The largest difference of two byte strings; 256 when their sizes differ.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// A private folder for one test's files, removed with it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
