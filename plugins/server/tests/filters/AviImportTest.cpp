// The AVI import against ffmpeg: ffmpeg's own AVIs (raw DIBs of several
// depths, which it writes top-down, and Motion JPEG) arrive frame by frame
// as ffmpeg decodes them; sound streams are handed on; damaged files get a
// status.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/tests/helpers/MissingTool.h"
#include "pluginhost/contract/DocumentRequests.h"
#include "platform/video.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"
#include "plugins/server/tests/helpers/ProgressSinks.h"

namespace {

// Generates small AVI files with ffmpeg, reads them through the import reader and compares the
// frames with ffmpeg's own decoding. MakeAvi builds a file and returns its path, or an empty
// string when the tool fails, which the tests check before they open it. A test keeps one reader
// for all its files and reads, so a cancelled, refused or damaged read must leave that reader
// usable. The size here must agree with the literal 33x17 in MakeAvi.
constexpr uint32_t kWidth = 33;
constexpr uint32_t kHeight = 17;
constexpr uint32_t kFrames = 4;

std::string MakeAvi(const TemporaryFolder& folder, const std::string& name, const std::vector<std::string>& codec,
                    int audioStreams = 0, const std::string& rate = "10") {
  const std::string path = folder.Path(name);
  std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=33x17:rate=" + rate};
  for (int n = 0; n < audioStreams; ++n) {
    // Each sound stream gets its own pitch, 300 Hz, then 500 Hz, and lasts 0.4 seconds, as long as
    // four frames at the default rate.
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(300 + 200 * n) + ":duration=0.4"});
  }
  // Input 0 is the picture and the tones follow from 1, so the loop includes audioStreams itself:
  // two tones give the maps 0, 1 and 2, and none still maps the picture.
  for (int n = 0; n <= audioStreams; ++n) args.insert(args.end(), {"-map", std::to_string(n)});
  args.insert(args.end(), {"-frames:v", std::to_string(kFrames)});
  // The codec options come after the inputs and maps, because ffmpeg applies options to the next
  // file named, here the output path added last.
  args.insert(args.end(), codec.begin(), codec.end());
  if (audioStreams > 0) args.insert(args.end(), {"-c:a", "pcm_s16le"});
  args.push_back(path);
  return RunTool(args) == 0 ? path : std::string();
}

class AviImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable("ffmpeg")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
    reader_ = MakeImport(CLSID_AVIImport);
    ASSERT_NE(reader_, nullptr);
  }
  void TearDown() override {
    if (reader_) reader_->Release();
  }

  TemporaryFolder folder_;
  IImportReader* reader_ = nullptr;
};

struct CodecCase {
  const char* name;
  std::vector<std::string> codec;
  // Motion JPEG goes through two different IDCTs and colour conversions;
  // 5-bit samples are widened by rounding here, by bit copies in ffmpeg.
  int tolerance;
};

TEST_F(AviImportTest, FramesEqualFfmpegsDecode) {
  const std::vector<CodecCase> cases = {
      {"bgr24", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 0},
      {"bgra", {"-c:v", "rawvideo", "-pix_fmt", "bgra"}, 0},
      {"rgb555", {"-c:v", "rawvideo", "-pix_fmt", "rgb555le"}, 1},
      {"pal8", {"-c:v", "rawvideo", "-pix_fmt", "pal8"}, 0},
      {"mjpeg", {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj444p"}, 8},
  };
  for (const CodecCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeAvi(folder_, std::string(c.name) + ".avi", c.codec);
    ASSERT_FALSE(path.empty());
    const auto reference = FfmpegRgbaFrames(path, kWidth, kHeight);
    ASSERT_EQ(reference.size(), kFrames);
    ImportedFrames frames;
    ASSERT_EQ(ImportAllFrames(reader_, path, frames), S_OK);
    EXPECT_EQ(frames.docKind, kDocKindAnimation);
    EXPECT_EQ(frames.info.width, kWidth);
    EXPECT_EQ(frames.info.height, kHeight);
    // The same pixel format and flags are expected for all the codecs in the table, so callers
    // need not care whether the file held a palette, 16 bits or JPEG data.
    EXPECT_EQ(frames.info.pixelFormat, 7u);
    EXPECT_EQ(frames.info.flags, 0x11u);
    EXPECT_EQ(int64_t{frames.info.defaultFrameDelayNs}, 100'000'000);
    ASSERT_EQ(frames.frames.size(), kFrames);
    for (uint32_t n = 0; n < kFrames; ++n) {
      SCOPED_TRACE(n);
      // Ten frames a second give 100 ms, reported for each frame as well as in the default delay.
      EXPECT_EQ(frames.delaysNs[n], 100'000'000);
      EXPECT_LE(LargestDifference(frames.frames[n].Rgba(), reference[n]), c.tolerance);
    }
  }
}

TEST_F(AviImportTest, SoundStreamsAreHandedOnWithTheirOwnReferences) {
  const std::string path = MakeAvi(folder_, "sound.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 2);
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(reader_->Open(WidePath(path).c_str()), S_OK);
  SourceStreams streams{};
  EXPECT_EQ(reader_->GetSourceStreams(0, 2, &streams, sizeof(streams)), E_NOTIMPL);
  // The refused call must leave the record alone, so the count is still the 0 it was initialised
  // with.
  EXPECT_EQ(streams.count, 0u);
  ASSERT_EQ(reader_->GetSourceStreams(0, kSourceStreamsSound, &streams, sizeof(streams)), S_OK);
  ASSERT_EQ(streams.count, 2u);
  // Closing comes first on purpose: streams that lived on the reader's own references would be
  // gone by the calls below.
  reader_->Close();
  // The streams outlive the import that handed them out.
  for (uint32_t n = 0; n < streams.count; ++n) {
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfoA(streams.streams[n], &info, sizeof(info)), S_OK);
    EXPECT_EQ(info.fccType, streamtypeAUDIO);
    // Gives back the one reference that the caller was handed for this stream.
    AVIStreamRelease(streams.streams[n]);
  }
}

TEST_F(AviImportTest, CancelledAndRefusedReadsDoNotSpoilLaterOnes) {
  const std::string path = MakeAvi(folder_, "plain.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"});
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(reader_->Open(WidePath(path).c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader_->GetImageInfo(&info), S_OK);
  // The stride includes any padding of the rows, so this holds one whole frame. Widening the first
  // factor makes the product a size_t.
  std::vector<uint8_t> pixels(size_t{info.stride} * info.height);
  ProgressSinkAnswering stop(E_ABORT);
  ProgressSinkAnswering go(S_OK);
  // When the sink answers E_ABORT, the read reports E_FAIL and does not pass the sink's code on.
  EXPECT_EQ(reader_->ReadPixels(&stop, 1, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), nullptr), E_FAIL);
  // The third argument of 1 is refused as a bad argument, while a frame number past the end, 4 + 5
  // = 9 in the next call, counts as a failed read.
  EXPECT_EQ(reader_->ReadPixels(&go, 1, 1, pixels.data(), static_cast<uint32_t>(pixels.size()), nullptr),
            E_INVALIDARG);
  EXPECT_EQ(reader_->ReadPixels(&go, kFrames + 5, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), nullptr),
            E_FAIL);
  // Repeats the read that was cancelled, with the same reader and buffer, to show that the
  // failures above left nothing behind.
  EXPECT_EQ(reader_->ReadPixels(&go, 1, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), nullptr), S_OK);
  reader_->Close();
}

TEST_F(AviImportTest, DamagedFilesGetAStatus) {
  const std::string source = MakeAvi(folder_, "whole.avi", {"-c:v", "mjpeg", "-q:v", "2"});
  ASSERT_FALSE(source.empty());
  const std::vector<uint8_t> whole = ReadWholeFile(source);
  const std::string path = folder_.Path("damaged.avi");
  auto tryFile = [&](const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, bytes);
    ImportedFrames frames;
    const HRESULT result = ImportAllFrames(reader_, path, frames);
    // Both codes are accepted, because some damage leaves the frames readable. Any other status
    // fails the test.
    EXPECT_TRUE(result == S_OK || result == E_FAIL) << std::hex << result;
  };
  // Cuts the file at 0, 97, 194 bytes and so on, so the first attempt is an empty file.
  for (size_t cut = 0; cut < whole.size(); cut += 97) {
    SCOPED_TRACE(cut);
    tryFile(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
  }
  for (size_t at = 0; at < whole.size(); at += 61) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> bytes = whole;
    // XOR with a nonzero value changes every byte it touches. Each round starts from a fresh copy
    // and damages up to eight bytes, fewer where the file ends.
    for (size_t n = at; n < std::min(bytes.size(), at + 8); ++n) bytes[n] ^= 0xA5;
    tryFile(bytes);
  }
  WriteWholeFile(path, {'n', 'o', 't', ' ', 'a', 'v', 'i'});
  // Content that is no AVI already fails in Open, and a null path is reported as a bad argument
  // instead.
  EXPECT_EQ(reader_->Open(WidePath(path).c_str()), E_FAIL);
  EXPECT_EQ(reader_->Open(nullptr), E_INVALIDARG);
}

}  // namespace
