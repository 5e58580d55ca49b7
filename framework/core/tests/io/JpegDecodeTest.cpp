/*
 * Checks the JPEG decoder with images that are encoded in memory, damaged on purpose or made by
 * ImageMagick. EncodeTwoTone builds the input, DecodeBytes wraps it in a memory stream, and
 * DecodeStream runs JpegReadHeader and then JpegDecodeToDib, collecting the results in a Decoded.
 * The output rows lie bottom-up, so the tests look for the top of the image in the last row.
 */
#include "framework/core/io/JpegDecode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/core/io/JpegErrorManager.h"
#include "platform/tests/helpers/MissingTool.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Top half red (or light grey), bottom half blue (or dark grey); the halves
// meet on a block boundary so the first and last rows keep clean colours.
// With noise every scan carries real data, so cuts land inside it.
Bytes EncodeTwoTone(int width, int height, int components, bool progressive, bool noise = false) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors;
  // The error manager must be in place before the compressor is created, because creating it can
  // already report an error.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates this buffer and may replace it with a larger one while it grows; the
  // caller has to free it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space and overwrite earlier settings, so the colour space
  // comes before this call, quality and progression after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (progressive) {
    jpeg_simple_progression(&cinfo);
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
  uint32_t seed = 12345;
  while (cinfo.next_scanline < cinfo.image_height) {
    const bool top = cinfo.next_scanline < cinfo.image_height / 2;
    for (int x = 0; x < width; ++x) {
      if (components == 1) {
        row[x] = top ? 200 : 50;
      } else {
        row[x * 3 + 0] = top ? 255 : 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = top ? 0 : 255;
      }
    }
    if (noise) {
      for (JSAMPLE& sample : row) {
        // The fixed seed and the unsigned wrap-around give the same noise on each run, so the
        // damaged files are repeatable.
        seed = seed * 1103515245u + 12345u;
        // Halving makes room for the noise: at most 127 + 127 = 254, which still fits a sample.
        sample = static_cast<JSAMPLE>((sample / 2) + ((seed >> 16) & 0x7F));
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing writes the remaining data and sets the final buffer and size, so the copy has to
  // come after it.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes result(buffer, buffer + size);
  // Destroying the compressor does not release the memory destination's buffer.
  std::free(buffer);
  return result;
}

// Offset of the first scan's start marker.
size_t ScanStart(const Bytes& b) {
  size_t scan = 0;
  // Needs data that contains a scan, since the loop ends at nothing else; the callers pass
  // complete encoder output.
  while (!(b[scan] == 0xFF && b[scan + 1] == 0xDA)) {
    ++scan;
  }
  return scan;
}

// Cut halfway through the entropy-coded data of the last scan.
Bytes CutInScan(const Bytes& b) {
  size_t scan = ScanStart(b);
  // In entropy-coded data the encoder follows each 0xFF with a zero byte, so a match is a real
  // scan start. A progressive file has several scans and the last match wins. With that scan at
  // 600 of 1000 bytes, the cut falls at 800.
  for (size_t i = scan; i + 1 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xDA) {
      scan = i;
    }
  }
  return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(scan + (b.size() - scan) / 2));
}

// A decode of -2 means the header failed and decoding was not tried. Pixel counts y in stored
// rows, so y = 0 is the bottom of the image, and it steps by stride because rows may end in
// padding.
struct Decoded {
  int header = 0;
  int decode = -2;
  int width = 0;
  int height = 0;
  int components = 0;
  int32_t stride = 0;
  long warnings = 0;
  Bytes rows;
  const uint8_t* Pixel(int x, int y) const { return rows.data() + static_cast<size_t>(y) * stride + x * components; }
};

Decoded DecodeStream(DataStream* stream, void* context = nullptr, JpegProgressCallback progress = nullptr) {
  Decoded d;
  jpeg_decompress_struct cinfo{};
  JpegErrorManager errors;
  cinfo.err = JpegStdError(&errors);
  d.header = JpegReadHeader(&cinfo, stream);
  // The output size is known only after the header was read, and the row buffer is sized from it.
  if (d.header == 0) {
    d.width = static_cast<int>(cinfo.output_width);
    d.height = static_cast<int>(cinfo.output_height);
    d.components = cinfo.output_components;
    // The filler differs from the test colours, so a row the decoder skipped would show up in the
    // comparisons.
    d.rows.assign(static_cast<size_t>(JpegDibStride(&cinfo)) * cinfo.output_height, 0xEE);
    d.decode = JpegDecodeToDib(&cinfo, stream, d.rows.data(), static_cast<int64_t>(d.rows.size()), &d.stride,
                               context, progress);
  }
  d.warnings = errors.library.num_warnings; 
  // Runs after a failed header or decode too, so the library's memory is released on both paths.
  jpeg_destroy_decompress(&cinfo);
  return d;
}

// The bytes must not be empty, because OpenMemory gives null for an empty block.
Decoded DecodeBytes(const Bytes& bytes, void* context = nullptr, JpegProgressCallback progress = nullptr) {
  DataStream* stream = DataStream::OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()));
  Decoded d = DecodeStream(stream, context, progress);
  DataStream::Close(stream);
  return d;
}

void ExpectNear(const uint8_t* pixel, std::initializer_list<int> expected, const char* where) {
  int i = 0;
  for (int value : expected) {
    // JPEG is lossy even at quality 100, so the colours are compared with a tolerance.
    EXPECT_NEAR(pixel[i], value, 6) << where << " channel " << i;
    ++i;
  }
}

TEST(JpegDecodeTest, DecodesBottomUpRowsInBlueGreenRedOrder) {
  struct Case {
    const char* name;
    int width;
    int components;
    bool progressive;
    int32_t stride;
  };
  // Rows are padded to a multiple of 4 bytes: 3 * 3 = 9 becomes 12, 37 * 3 = 111 becomes 112, 2
  // becomes 4, and 8 needs no padding.
  const Case cases[] = {
      {"baseline colour", 3, 3, false, 12},
      {"progressive colour", 37, 3, true, 112},
      {"baseline grey", 2, 1, false, 4},
      {"progressive grey", 8, 1, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = DecodeBytes(EncodeTwoTone(c.width, 32, c.components, c.progressive));
    ASSERT_EQ(d.header, 0);
    ASSERT_EQ(d.decode, 0);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, 32);
    EXPECT_EQ(d.components, c.components);
    EXPECT_EQ(d.stride, c.stride);
    // The image's first (top, red) row is the last destination row.
    if (c.components == 3) {
      // Red is stored as {0, 0, 255} because blue comes first.
      ExpectNear(d.Pixel(0, 31), {0, 0, 255}, "top row");
      ExpectNear(d.Pixel(c.width - 1, 0), {255, 0, 0}, "bottom row");
    } else {
      ExpectNear(d.Pixel(0, 31), {200}, "top row");
      ExpectNear(d.Pixel(c.width - 1, 0), {50}, "bottom row");
    }
  }
}

struct ProgressLog {
  std::vector<float> reports;
  int stopAfter = -1;
};

// A nonzero return lets the decoder go on. It becomes 0 when the number of reports reaches
// stopAfter; the default of -1 matches no count, so such a log never stops the decode.
int RecordProgress(void* context, float progress) {
  auto* log = static_cast<ProgressLog*>(context);
  log->reports.push_back(progress);
  return static_cast<int>(log->reports.size()) != log->stopAfter;
}

TEST(JpegDecodeTest, ReportsProgressEveryHundredthOfTheRows) {
  ProgressLog log;
  const Decoded d = DecodeBytes(EncodeTwoTone(16, 400, 3, false), &log, RecordProgress);
  EXPECT_EQ(d.decode, 0);
  // With 400 rows there is a report every 4 rows, starting at row 0. The last one comes at row
  // 396, so the progress ends at 0.99 and not at 1.
  ASSERT_EQ(log.reports.size(), 100u);
  EXPECT_FLOAT_EQ(log.reports.front(), 0.0f);
  EXPECT_FLOAT_EQ(log.reports.back(), 396.0f / 400.0f);
}

TEST(JpegDecodeTest, CallbackThatStopsAtFirstReportFailsTheDecode) {
  ProgressLog log;
  log.stopAfter = 1;
  const Decoded d = DecodeBytes(EncodeTwoTone(16, 16, 3, false), &log, RecordProgress);
  EXPECT_EQ(d.decode, -1);
  EXPECT_EQ(log.reports.size(), 1u);
}

TEST(JpegDecodeTest, RefusesRowsSmallerThanTheImage) {
  const Bytes bytes = EncodeTwoTone(8, 8, 3, false);
  DataStream* stream = DataStream::OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()));
  jpeg_decompress_struct cinfo{};
  JpegErrorManager errors;
  cinfo.err = JpegStdError(&errors);
  ASSERT_EQ(JpegReadHeader(&cinfo, stream), 0);
  // One byte short: a row takes 8 * 3 = 24 bytes, so the image needs 192 and gets 191.
  Bytes rows(static_cast<size_t>(JpegDibStride(&cinfo)) * 8 - 1);
  int32_t stride = 0;
  EXPECT_EQ(JpegDecodeToDib(&cinfo, stream, rows.data(), static_cast<int64_t>(rows.size()), &stride, nullptr, nullptr),
            -1);
  jpeg_destroy_decompress(&cinfo);
  DataStream::Close(stream);
}

TEST(JpegDecodeTest, DamagedFilesFailOrDecodeWithoutCrashing) {
  const Bytes good = EncodeTwoTone(64, 64, 3, false, true);
  const Bytes progressive = EncodeTwoTone(64, 64, 3, true, true);
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    int header;
    int decode;  // -2: not reached
  };
  // Damage before the first scan fails in the header. Damage within the scans still gives a
  // picture, and the library's warning count is then the only sign of it.
  const Case cases[] = {
      {"not a jpeg", [] { return Bytes(100, 0x42); }, -1, -2},
      {"start marker only", [&] { return Bytes(good.begin(), good.begin() + 2); }, -1, -2},
      {"cut inside the header", [&] { return Bytes(good.begin(), good.begin() + 100); }, -1, -2},
      {"cut in the scan", [&] { return CutInScan(good); }, 0, 0},
      {"progressive cut in a scan", [&] { return CutInScan(progressive); }, 0, 0},
      {"zero height",
       [&] {
         Bytes b = good;
         // In the baseline frame header the height takes two bytes at offset 5 from the marker,
         // after the marker, the length and the precision.
         for (size_t i = 0; i + 8 < b.size(); ++i) {
           if (b[i] == 0xFF && b[i + 1] == 0xC0) {
             b[i + 5] = 0;
             b[i + 6] = 0;
             break;
           }
         }
         return b;
       },
       -1, -2},
      {"scrambled scan data",
       [&] {
         Bytes b = good;
         // The scan header of a three-component image takes 14 bytes, so starting at 16 leaves it
         // intact. The last two bytes, the end marker, are kept as well.
         for (size_t i = ScanStart(b) + 16; i < b.size() - 2; i += 3) {
           b[i] = static_cast<uint8_t>(b[i] * 31 + 7);
         }
         return b;
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.make();
    const Decoded d = DecodeBytes(bytes);
    EXPECT_EQ(d.header, c.header);
    EXPECT_EQ(d.decode, c.decode);
    if (c.decode == 0) {
      EXPECT_GT(d.warnings, 0);
    }
  }
}

TEST(JpegDecodeTest, EmptyFileIsAFatalError) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("jpeg-empty-" + std::to_string(getpid()) + ".jpg");
  // The test needs a real file, since OpenMemory refuses an empty block.
  std::fclose(std::fopen(path.c_str(), "wb"));
  DataStream* stream = DataStream::OpenFile(path.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(DecodeStream(stream).header, -1);
  DataStream::Close(stream);
  std::filesystem::remove(path);
}

TEST(JpegDecodeTest, ReadsFilesMadeByImageMagick) {
  // The shell's lookup ends with a nonzero status when the tool is not installed.
  if (std::system("command -v convert >/dev/null 2>&1") != 0) {
    SKIP_OR_FAIL_WITHOUT("ImageMagick's convert");
  }
  struct Case {
    const char* name;
    const char* options;
    int components;
  };
  const Case cases[] = {
      {"baseline", "-size 45x30 gradient:red-blue", 3},
      {"progressive", "-size 45x30 gradient:red-blue -interlace JPEG", 3},
      {"greyscale", "-size 45x30 gradient:white-black -colorspace Gray", 1},
  };
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jpeg-magick-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder / (std::string(c.name) + ".jpg");
    const std::string command = std::string("convert ") + c.options + " " + path.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    DataStream* stream = DataStream::OpenFile(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    const Decoded d = DecodeStream(stream);
    DataStream::Close(stream);
    EXPECT_EQ(d.decode, 0);
    EXPECT_EQ(d.width, 45);
    EXPECT_EQ(d.height, 30);
    EXPECT_EQ(d.components, c.components);
    // The gradient starts at its first colour at the top, stored last.
    if (c.components == 3) {
      // Index 2 is red and index 0 is blue. The limits are loose because only the direction of the
      // gradient matters here.
      EXPECT_GT(d.Pixel(0, 29)[2], 200);
      EXPECT_GT(d.Pixel(0, 0)[0], 200);
    } else {
      EXPECT_GT(d.Pixel(0, 29)[0], 200);
      EXPECT_LT(d.Pixel(0, 0)[0], 50);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
