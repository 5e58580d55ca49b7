/*
 * Runs command-line programs as child processes and turns the files they leave behind into vectors
 * that tests can compare. Each decoder passes a path to RunTool, has the program write raw samples
 * next to the input under a longer name, and loads that file with ReadWholeFile. A non-zero exit
 * code gives an empty result. The side files stay on disk, so inputs are best kept in a
 * TemporaryFolder, whose destructor removes them along with everything else.
 */
#include "ExternalTools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/tests/helpers/MissingTool.h"

extern char** environ;

int RunTool(const std::vector<std::string>& arguments, const std::string& outputPath) {
  // The pointers borrow the caller's strings, which outlive the call. posix_spawnp takes non-const
  // pointers and needs the null at the end.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.empty() ? "/dev/null" : outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno, and there is no child to wait
  // for then.
  if (started != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit code and counts as -1 too.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool ToolAvailable(const char* program, const char* versionOption) {
  if (RunTool({program, versionOption}) == 0) return true;
  // A test that would only check less without the program fails in CI.
  if (InContinuousIntegration()) ADD_FAILURE() << program << " is not installed";
  return false;
}

std::vector<uint8_t> MagickRgba(const std::string& path, uint32_t* width, uint32_t* height) {
  const std::string out = path + ".rgba";
  if (RunTool({kImageMagick, path, "-depth", "8", "rgba:" + out}) != 0) return {};
  if (width || height) {
    const std::string size = path + ".size";
    RunTool({"identify-im6.q16", "-format", "%w %h", path}, size);
    std::ifstream in(size);
    uint32_t w = 0, h = 0;
    in >> w >> h;
    if (width) *width = w;
    if (height) *height = h;
  }
  return ReadWholeFile(out);
}

std::vector<uint16_t> MagickRgba16(const std::string& path) {
  const std::string out = path + ".rgba16";
  if (RunTool({kImageMagick, path, "-depth", "16", "-endian", "LSB", "rgba:" + out}) != 0) return {};
  const std::vector<uint8_t> bytes = ReadWholeFile(out);
  std::vector<uint16_t> values(bytes.size() / 2);
  // The low byte comes first, matching "-endian LSB": bytes 34 12 give 0x1234.
  for (size_t n = 0; n < values.size(); ++n) values[n] = static_cast<uint16_t>(bytes[n * 2] | bytes[n * 2 + 1] << 8);
  return values;
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvmain-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  // A file that can't be opened reads as empty, just like one with no bytes.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::vector<uint8_t>> FfmpegRgbaFrames(const std::string& path, uint32_t width, uint32_t height) {
  const std::string out = path + ".rgba";
  // "-y" overwrites output left by an earlier decode of the same path, and "-vsync 0" keeps ffmpeg
  // from duplicating or dropping frames to even out the rate.
  if (RunTool({"ffmpeg", "-v", "error", "-y", "-i", path, "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "rgba", out}) !=
      0) {
    return {};
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(out);
  const size_t frameBytes = size_t{width} * height * 4;
  std::vector<std::vector<uint8_t>> frames;
  // A 2x2 frame takes 16 bytes, so 40 bytes give two frames and the last 8 are dropped. A zero
  // size would never advance, hence the first test.
  for (size_t at = 0; frameBytes > 0 && at + frameBytes <= bytes.size(); at += frameBytes) {
    frames.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + frameBytes));
  }
  return frames;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Bytes differ by 255 at most, so 256 can't be mistaken for a real difference.
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t n = 0; n < a.size(); ++n) largest = std::max(largest, std::abs(a[n] - b[n]));
  return largest;
}
