// FLI and FLC files of every chunk kind decode to the pictures written and
// to ffmpeg's indices and palettes; the key-frame cache shortens later
// reads; damaged files end in a status.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/FlicImport.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/FlicWriter.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"

namespace {

// FfmpegFrames and TopDown take their sizes from these constants, not from the file, so they only
// suit animations made at 64 x 24.
constexpr uint16_t kWidth = 64;
constexpr uint16_t kHeight = 24;
constexpr size_t kPixels = size_t{kWidth} * kHeight;

// The first 20 pixels of a row share one index, a run; after that the index moves by 7 per pixel,
// so no two neighbours match. Row 2 of Picture(3) is twenty times 5, then 146, 153 and so on.
FlicIndices Picture(uint32_t seed) {
  FlicIndices picture(kPixels);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      // Runs along the rows, so the byte-run coder makes both packet kinds.
      picture[y * kWidth + x] = static_cast<uint8_t>(x < 20 ? seed + y : (x * 7 + y * seed) % 251);
    }
  }
  return picture;
}

// The picture with a block of other indices, so deltas touch some lines only.
FlicIndices Changed(FlicIndices picture, uint32_t top, uint32_t left, uint8_t value) {
  // The block is 5 rows by 9 columns and is clipped at the picture's edges. The picture is taken
  // by value, so the caller's copy stays as the "before" side of a delta.
  for (uint32_t y = top; y < top + 5 && y < kHeight; ++y) {
    for (uint32_t x = left; x < left + 9 && x < kWidth; ++x) picture[y * kWidth + x] = static_cast<uint8_t>(value + x);
  }
  return picture;
}

// Gives 256 RGB triples with levels of 0-63 for FLI or 0-255 for FLC. At 256 levels entry 5 is 5,
// 5 x 3 + 32 = 47 and 255 - 5 = 250, which the key-frame test looks for.
std::vector<uint8_t> FullPalette(bool sixtyFour) {
  std::vector<uint8_t> rgb;
  for (uint32_t n = 0; n < 256; ++n) {
    const uint32_t limit = sixtyFour ? 64 : 256;
    rgb.insert(rgb.end(), {static_cast<uint8_t>(n % limit), static_cast<uint8_t>((n * 3 + 32) % limit),
                           static_cast<uint8_t>(limit - 1 - n % limit)});
  }
  return rgb;
}

// The file's bytes and the picture expected for each counted frame; the ring frame has no picture
// here.
struct Animation {
  std::vector<uint8_t> file;
  std::vector<FlicIndices> pictures;
};

// Makes five pictures that between them use the byte run, delta, black and copy chunks. FLC gets
// word deltas and FLI byte deltas, so both settings of `flc` are needed to cover every kind.
Animation MakeAnimation(bool flc, bool ring = true) {
  Animation a;
  const FlicIndices p0 = Picture(3), p1 = Changed(p0, 4, 10, 90), p2(kPixels, 0), p3 = Picture(11),
                    p4 = Changed(p3, 17, 50, 200);
  a.pictures = {p0, p1, p2, p3, p4};
  auto delta = [flc](const FlicIndices& before, const FlicIndices& after) {
    return flc ? FlicWordDelta(before, after, kWidth) : FlicByteDelta(before, after, kWidth);
  };
  // The number after each frame's chunks is its own delay in milliseconds, with 0 meaning the
  // file's default. The fourth frame replaces only palette entries 10-12 and 100, so the others
  // must carry over from the first.
  std::vector<FlicTestFrame> frames = {
      {{FlicPalette(!flc, {{0, FullPalette(!flc)}}), FlicByteRun(p0, kWidth)}, 0},
      {{delta(p0, p1)}, 40},
      {{FlicBlack()}, 0},
      {{FlicPalette(!flc, {{10, {1, 2, 3, 4, 5, 6, 63, 63, 32}}, {100, {7, 8, 9}}}), FlicCopy(p3)}, 0},
      {{delta(p3, p4)}, 0},
      {{delta(p4, p0)}, 0},  // the ring frame back to the first picture
  };
  if (!ring) frames.pop_back();
  // The count passed is 5 even when the ring frame makes six, because the ring frame only leads
  // back to the start and is not a picture of its own.
  a.file = WriteFlic(flc, kWidth, kHeight, flc ? 30 : 5, frames, 5, true);
  return a;
}

// ffmpeg's pal8 frames: indices, then 1024 palette bytes each.
std::vector<std::vector<uint8_t>> FfmpegFrames(const std::string& path) {
  // "-vsync 0" keeps ffmpeg from repeating or dropping frames to even out the delays, so its frame
  // f is the file's frame f.
  const std::string out = path + ".pal8";
  if (RunTool({"ffmpeg", "-v", "error", "-y", "-i", path, "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "pal8", out}) !=
      0) {
    return {};
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(out);
  std::vector<std::vector<uint8_t>> frames;
  // One frame is 1536 indices and 1024 palette bytes, 2560 in all; a shorter remainder at the end
  // is left out.
  for (size_t at = 0; at + kPixels + 1024 <= bytes.size(); at += kPixels + 1024) {
    frames.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + kPixels + 1024));
  }
  return frames;
}

// Imported rows are stored bottom first, so picture row 0 is read from row 23 of the buffer.
// Stepping by the stride and copying kWidth bytes leaves out any row padding.
FlicIndices TopDown(const ImportedImage& image) {
  FlicIndices out;
  for (uint32_t y = 0; y < kHeight; ++y) {
    const uint8_t* row = image.pixels.data() + size_t{kHeight - 1 - y} * image.info.stride;
    out.insert(out.end(), row, row + kWidth);
  }
  return out;
}

class FlicTest : public ::testing::Test {
 protected:
  // Writes FLI and FLC data alike under one name, replacing the file of the call before. The
  // importer is made by its class id, so the name's ending plays no part in choosing it.
  HRESULT Import(const std::vector<uint8_t>& file, ImportedFrames& frames) {
    const std::string path = folder_.Path("test.flc");
    WriteWholeFile(path, file);
    IImportReader* reader = MakeImport(CLSID_FLICImport);
    const HRESULT hr = ImportAllFrames(reader, path, frames);
    reader->Release();
    return hr;
  }
  // Stores the delta where the module reads it and publishes it, as a start of the server does.
  void PublishKeyFrameDelta(DWORD delta) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\Corvane\\MainPlugins\\Tools\\Import.FLIC", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "KeyFrameDelta", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&delta), sizeof delta);
    RegCloseKey(key);
    ReloadServerSettings("Corvane\\MainPlugins");
  }
  TemporaryRegistry registry_;
  TemporaryFolder folder_;
};

TEST_F(FlicTest, EveryChunkKindDecodesAsWrittenAndAsFfmpegDecodes) {
  for (bool flc : {false, true}) {
    SCOPED_TRACE(flc ? "FLC" : "FLI");
    const Animation a = MakeAnimation(flc);
    ImportedFrames ours;
    ASSERT_EQ(Import(a.file, ours), S_OK);
    EXPECT_EQ(ours.docKind, 2u);
    ASSERT_EQ(ours.info.frameCount, 5u);
    EXPECT_EQ(ours.info.pixelFormat, 2u);
    EXPECT_EQ(ours.info.stride, 64u);
    EXPECT_EQ(ours.info.flags & 1u, 1u);
    const int64_t defaultDelay = ours.info.defaultFrameDelayNs;  // the record is packed
    // The FLC header gives 30 ms directly. The FLI header counts 1/70 s ticks: 5 / 70 s is
    // 71428571 ns, cut to a whole number.
    EXPECT_EQ(defaultDelay, flc ? 30000000 : 71428571);
    EXPECT_EQ(ours.delaysNs[1], 40000000);
    EXPECT_EQ(ours.delaysNs[2], defaultDelay);
    const std::string path = folder_.Path(flc ? "ref.flc" : "ref.fli");
    WriteWholeFile(path, a.file);
    // Without ffmpeg the list is empty and the loop below compares only with the pictures the test
    // made itself.
    const auto reference = ToolAvailable("ffmpeg") ? FfmpegFrames(path) : std::vector<std::vector<uint8_t>>{};
    for (uint32_t f = 0; f < 5; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(TopDown(ours.frames[f]), a.pictures[f]);
      if (reference.empty()) continue;
      ASSERT_GT(reference.size(), f);
      EXPECT_EQ(TopDown(ours.frames[f]), FlicIndices(reference[f].begin(), reference[f].begin() + kPixels));
      const uint8_t* palette = reference[f].data() + kPixels;
      for (uint32_t n = 0; n < 256; ++n) {
        // pal8 palette entries are 32-bit values stored low byte first, so blue is at byte 0,
        // green at 1 and red at 2.
        uint32_t rgb[3] = {palette[n * 4 + 2], palette[n * 4 + 1], palette[n * 4]};
        // ffmpeg widens 64 levels by (v << 2) | (v >> 4), the filter by v x 255 / 63.
        if (!flc) {
          // The shift by 2 recovers the original level, and the filter's own formula is applied to
          // it. Level 32 is 130 in ffmpeg's output; 130 >> 2 is 32 again, and 32 x 255 / 63 gives
          // 129.
          for (uint32_t& v : rgb) v = (v >> 2) * 255 / 63;
        }
        ASSERT_EQ(ours.frames[f].palette[n], 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2]) << "entry " << n;
      }
    }
  }
}

// The reader's buffer is filled with 0xCD: frame 0 starts from index 0 and a
// black palette instead.
TEST_F(FlicTest, FrameZeroStartsBlackAndSixtyFourLevelsWidenAndClamp) {
  // The only chunk is a palette with two entries, so no index is ever written by the file. Levels
  // 63, 32 and 0 widen to 255, 129 and 0; 64 and 255 lie above the range and clamp to 63, giving
  // 255, and 1 becomes 4.
  const std::vector<FlicTestFrame> frames = {{{FlicPalette(true, {{0, {63, 32, 0, 64, 255, 1}}})}, 0}};
  ImportedFrames ours;
  ASSERT_EQ(Import(WriteFlic(false, kWidth, kHeight, 5, frames, 1, false), ours), S_OK);
  EXPECT_EQ(TopDown(ours.frames[0]), FlicIndices(kPixels, 0));
  EXPECT_EQ(ours.frames[0].palette[0], 0xFFFF8100u);
  EXPECT_EQ(ours.frames[0].palette[1], 0xFFFFFF04u);
  EXPECT_EQ(ours.frames[0].palette[2], 0xFF000000u) << "unset entries stay black";
  EXPECT_EQ(ours.info.flags & 1u, 0u);
}

TEST_F(FlicTest, KeyFramesShortenLaterReads) {
  std::vector<FlicTestFrame> frames = {{{FlicPalette(false, {{0, FullPalette(false)}}), FlicByteRun(Picture(1), kWidth)}, 0}};
  std::vector<FlicIndices> pictures = {Picture(1)};
  // Every frame after the first is a delta on the one before it, so a picture can only be reached
  // by decoding forward from frame 0 or from a kept key frame.
  for (uint32_t f = 1; f < 30; ++f) {
    pictures.push_back(Changed(pictures.back(), f % 20, (f * 5) % 56, static_cast<uint8_t>(f * 9)));
    frames.push_back({{FlicWordDelta(pictures[f - 1], pictures[f], kWidth)}, 0});
  }
  const std::string path = folder_.Path("thirty.flc");
  WriteWholeFile(path, WriteFlic(true, kWidth, kHeight, 20, frames, 30, false));
  for (uint32_t delta : {10u, 0u}) {
    SCOPED_TRACE(delta);
    PublishKeyFrameDelta(delta);
    IImportReader* reader = MakeImport(CLSID_FLICImport);
    // The count of decoded frames is not part of the reader interface, so the test needs the
    // concrete class.
    auto* filter = dynamic_cast<FLICImport*>(reader);
    ASSERT_NE(filter, nullptr);
    const std::u16string wide = WidePath(path);
    ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
    std::vector<uint8_t> cell(kPixels, 0x77);
    std::vector<uint32_t> palette(256);
    // Each pair is a frame to read and the running total of frames decoded afterwards. With a
    // delta of 10, frame 25 costs frames 0-25, 26 in all; frame 3 costs 4 more, 0-3; frame 26
    // costs 6, which is 21-26 on top of a picture kept at 20. With 0, frames 3 and 26 cost one
    // each, so the picture just before each was kept.
    const std::vector<std::pair<uint32_t, uint64_t>> reads =
        delta == 10 ? std::vector<std::pair<uint32_t, uint64_t>>{{25, 26}, {3, 30}, {26, 36}, {26, 42}}
                    : std::vector<std::pair<uint32_t, uint64_t>>{{25, 26}, {3, 27}, {26, 28}};
    for (const auto& [frame, decodedAfter] : reads) {
      SCOPED_TRACE(frame);
      ASSERT_EQ(reader->ReadPixels(nullptr, frame, 0, cell.data(), static_cast<uint32_t>(cell.size()), palette.data()),
                S_OK);
      EXPECT_EQ(filter->FramesDecoded(), decodedAfter);
      ImportedImage image;
      image.info.stride = kWidth;
      image.pixels = cell;
      EXPECT_EQ(TopDown(image), pictures[frame]);
      // Only frame 0 sets the palette, so a read that resumes from a key frame is right only if
      // the palette was kept along with the picture.
      EXPECT_EQ(palette[5], 0xFF000000u | 5u << 16 | 47u << 8 | 250u);
    }
    EXPECT_EQ(reader->ReadPixels(nullptr, 0, 1, cell.data(), static_cast<uint32_t>(cell.size()), nullptr), E_NOTIMPL);
    // Frames count from 0, so 30 is the first index past the end.
    EXPECT_EQ(reader->ReadPixels(nullptr, 30, 0, cell.data(), static_cast<uint32_t>(cell.size()), nullptr),
              E_INVALIDARG);
    reader->Close();
    reader->Release();
    // Takes back the published delta before the next round publishes its own.
    ResetServerSettings();
  }
}

TEST_F(FlicTest, ASecondOpenReplacesTheFirstAndCloseRemovesTheCache) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof(folder), folder);
  auto cacheFiles = [&] {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // True when the name starts with "FLI"; the comparison adds 1 or 0 to the count.
      count += entry.path().filename().string().rfind("FLI", 0) == 0;
    }
    return count;
  };
  // The temporary folder is shared with the rest of the system, so the checks below compare with
  // this count and not with zero.
  const size_t before = cacheFiles();
  // The name holds both wildcard characters, so Open has to take it literally and not as a search
  // pattern.
  const std::string path = folder_.Path("a*?.flc");
  WriteWholeFile(path, MakeAnimation(true).file);
  IImportReader* reader = MakeImport(CLSID_FLICImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  // One file more after two Opens: the second Open has removed the cache of the first.
  EXPECT_EQ(cacheFiles(), before + 1);
  reader->Close();
  EXPECT_EQ(cacheFiles(), before);
  reader->Release();
}

// A widely used editor leaves off the last frame's even-padding byte that the
// frame's size and the header's file size both count; the frames are whole.
TEST_F(FlicTest, ALastFrameWithoutItsPaddingByteReads) {
  IImportReader* reader = MakeImport(CLSID_FLICImport);
  ImportedFrames ours;
  ASSERT_EQ(ImportAllFrames(reader, CORV_TEST_DATA_DIR "/flic-last-frame-unpadded.flc", ours), S_OK);
  reader->Release();
  // The script beside the file writes entries 0-3 as red, green, blue and white and these indices.
  const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  const std::vector<std::vector<uint8_t>> indices = {{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2},
                                                     {3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0}};
  ASSERT_EQ(ours.frames.size(), indices.size());
  for (size_t f = 0; f < indices.size(); ++f) {
    std::vector<uint8_t> rgba;
    for (uint8_t index : indices[f]) rgba.insert(rgba.end(), colours[index], colours[index] + 4);
    EXPECT_EQ(ours.frames[f].Rgba(), rgba) << f;
  }
}

TEST_F(FlicTest, DamagedFilesFail) {
  // Made without the ring frame, so each cut below takes bytes from the header, the prefix chunk
  // or a frame that is counted as a picture.
  const std::vector<uint8_t> valid = MakeAnimation(true, false).file;
  ImportedFrames frames;
  ASSERT_EQ(Import(valid, frames), S_OK);
  for (size_t cut = 0; cut < valid.size(); cut += 3) {
    SCOPED_TRACE(cut);
    ImportedFrames damaged;
    // Any status but S_OK will do, since the place of the cut decides which step notices it.
    EXPECT_NE(Import(std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<long>(cut)), damaged), S_OK);
  }
  // The file header is 128 bytes and the prefix chunk 16, so the first frame is at 144. Its own
  // 16-byte header puts its first sub-chunk, the palette, at 160.
  const size_t frame = 128 + 16;  // after the prefix chunk
  const size_t sub = frame + 16;
  struct Patch {
    const char* name;
    size_t at;
    uint32_t value;
    int width;
  };
  // Sizes of 15 and 5 are one byte less than the 16-byte frame header and the 6-byte chunk header.
  // Such sizes, and 0, could stop a reader from moving forward. Byte 6 of the frame holds its
  // sub-chunk count, and byte 6 of the palette chunk its packet count.
  const std::vector<Patch> patches = {
      {"magic", 4, 0x1234, 2},
      {"no frames", 6, 0, 2},
      {"width 10001", 8, 10001, 2},
      {"height 65535", 10, 65535, 2},
      {"prefix size 0", 128, 0, 4},
      {"prefix size 5", 128, 5, 4},
      {"frame size 0", frame, 0, 4},
      {"frame size 15", frame, 15, 4},
      {"frame size past the end", frame, 0x00FFFFFF, 4},
      {"sub-chunk size 0", sub, 0, 4},
      {"sub-chunk size 5", sub, 5, 4},
      {"sub-chunk size past the frame", sub, 0x0000FFFF, 4},
      {"more sub-chunks than the frame holds", frame + 6, 40, 2},
      {"palette packets past the data", sub + 6, 0xFFFF, 2},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.name);
    std::vector<uint8_t> bytes = valid;
    // Writes the value low byte first, as the format stores numbers: 10001 is 0x2711, so 0x11 goes
    // in before 0x27.
    for (int n = 0; n < patch.width; ++n) bytes[patch.at + n] = static_cast<uint8_t>(patch.value >> (8 * n));
    ImportedFrames damaged;
    EXPECT_NE(Import(bytes, damaged), S_OK);
  }
}

}  // namespace
