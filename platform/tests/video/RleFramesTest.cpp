// RLE8 coding read back through the frame decoder: the rows that make
// runs, stretches of differing bytes, and both mixed, at the lengths where
// the codes change.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "video/FrameDecoder.h"
#include "video/RleFrames.h"

namespace {

using platform::VideoFormat;

// A grey palette, so an index decodes to its own value in every channel.
VideoFormat GreyFormat(int width, int height) {
  VideoFormat format;
  format.width = width;
  format.height = height;
  format.bits = 8;
  format.compression = BI_RLE8;
  for (int i = 0; i < 256; ++i) {
    format.palette.push_back(RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
  }
  return format;
}

TEST(RleFrames, DecodeToThePicturesTheyWereMadeFrom) {
  // The row makers capture nothing, so the lambdas convert to plain function pointers. A maker has
  // to return exactly width bytes, because the copy below takes its length from the returned row.
  struct Case {
    const char* what;
    int width;
    std::vector<uint8_t> (*row)(int width, int y);
  };
  const Case cases[] = {
      {"one pixel", 1, [](int, int y) { return std::vector<uint8_t>{static_cast<uint8_t>(y + 1)}; }},
      {"a run longer than one code", 600, [](int w, int) { return std::vector<uint8_t>(static_cast<size_t>(w), 9); }},
      {"all different, an odd stretch", 301,
       [](int w, int y) {
         // Neighbours differ by 7 modulo 256, so no run forms, and 301 pixels exceed the 255 that
         // one code can count, so the stretch has to be split.
         std::vector<uint8_t> row;
         for (int x = 0; x < w; ++x) row.push_back(static_cast<uint8_t>(x * 7 + y));
         return row;
       }},
      {"runs of one, two and three between stretches", 40,
       [](int w, int y) {
         // Adding y starts each row one step further into the pattern, so the row's ends cut the
         // runs at different places.
         const uint8_t pattern[] = {1, 2, 2, 3, 3, 3, 4, 5, 6, 7, 7};
         std::vector<uint8_t> row;
         for (int x = 0; x < w; ++x) row.push_back(static_cast<uint8_t>(pattern[(x + y) % 11] * 10));
         return row;
       }},
      {"two differing pixels", 2, [](int, int y) { return std::vector<uint8_t>{static_cast<uint8_t>(y), 200}; }},
  };
  constexpr int kHeight = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows are padded to a multiple of four bytes: width 301 gives 304, width 600 stays 600.
    size_t stride = (static_cast<size_t>(c.width) + 3) & ~size_t{3};
    std::vector<uint8_t> rows(stride * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
      std::vector<uint8_t> row = c.row(c.width, y);
      std::memcpy(rows.data() + static_cast<size_t>(y) * stride, row.data(), row.size());
    }
    std::vector<uint8_t> coded;
    platform::EncodeRle8(rows.data(), c.width, kHeight, stride, &coded);
    EXPECT_EQ(coded.size() % 2, 0u);
    VideoFormat format = GreyFormat(c.width, kHeight);
    // The filler exposes a pixel the decoder never writes, unless the expected value is itself
    // 0xAB.
    std::vector<uint8_t> picture(format.PictureStride() * kHeight, 0xAB);
    ASSERT_TRUE(platform::DecodeSample(format, coded.data(), coded.size(), picture.data()));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < c.width; ++x) {
        uint8_t expected = rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
        ASSERT_EQ(picture[static_cast<size_t>(y) * format.PictureStride() + static_cast<size_t>(x) * 3], expected)
            << "x " << x << " y " << y;
      }
    }
  }
  // Runs cost two bytes a row, not one a pixel.
  std::vector<uint8_t> flat(600 * 2, 5);
  std::vector<uint8_t> coded;
  platform::EncodeRle8(flat.data(), 600, 2, 600, &coded);
  // A code counts at most 255 pixels, so 600 equal ones take three (255 + 255 + 90), six bytes,
  // plus two for the row's end mark: 8 a row, 16 in all.
  EXPECT_LE(coded.size(), 2u * (3 * 2 + 2));
}

}  // namespace
