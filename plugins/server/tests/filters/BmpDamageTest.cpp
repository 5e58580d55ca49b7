// Damaged and hostile BMP files end in a status, never outside a buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "plugins/server/filters/BmpHeaders.h"
#include "plugins/server/filters/BmpRle.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"

namespace {

// A valid 8-bit file of 4 x 2 pixels with a full palette, to damage.
std::vector<uint8_t> ValidBmp(uint32_t compression = kBiRgb, std::vector<uint8_t> data = {}) {
  constexpr uint32_t kWidth = 4, kHeight = 2, kColors = 256;
  // Rows of four one-byte pixels need no padding, so the default data is 4 * 2 = 8 bytes. Data
  // passed by the caller is taken as it is, whatever its length.
  if (data.empty()) data.assign(kWidth * kHeight, 7);
  // The pixels start behind both headers and the full palette, at 14 + 40 + 1024 = 1078. The file
  // size stays 0 until the length of the data is added below, which makes 1086 for the default
  // pixels.
  BmpFileHeader file{kBmpSignature, 0, 0, 0, 14 + 40 + kColors * 4};
  BmpInfoHeader info{40, kWidth, kHeight, 1, 8, compression, static_cast<uint32_t>(data.size()), 2835, 2835, kColors, 0};
  file.size = file.offBits + static_cast<uint32_t>(data.size());
  std::vector<uint8_t> bytes(sizeof(file) + sizeof(info));
  std::memcpy(bytes.data(), &file, sizeof(file));
  std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
  // Entry n is the grey (n, n, n), stored in four bytes with the last one 0.
  for (uint32_t n = 0; n < kColors; ++n) bytes.insert(bytes.end(), {uint8_t(n), uint8_t(n), uint8_t(n), 0});
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Overwrites bytes in place and never grows the vector, so offset plus the size of T must lie
// inside it. T decides how many bytes are written, which is why the tables spell it out. Offsets
// count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the width, 22
// the height, 26 the planes, 28 the bits per pixel, 30 the compression, 34 the image size and 46
// the number of colours.
template <typename T>
void Patch(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

class BmpDamageTest : public ::testing::Test {
 protected:

  HRESULT Read(const std::vector<uint8_t>& bytes, ImportedImage& image) {
    const std::string path = folder_.Path("damaged.bmp");
    WriteWholeFile(path, bytes);
    // A new reader for each file keeps one damaged case from influencing the next, and it is
    // released whatever the import returned.
    IImportReader* reader = MakeImport(CLSID_BMPImport);
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }
  HRESULT Read(const std::vector<uint8_t>& bytes) {
    ImportedImage image;
    return Read(bytes, image);
  }

  TemporaryFolder folder_;
};

TEST_F(BmpDamageTest, ForeignAndRefusedFilesFailAtOpen) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The 12 replaces the header size of 40. The cut at 40 bytes leaves the file header whole and
  // just 26 of the 40 bytes of the information header.
  const Case cases[] = {
      {"no BM", [](auto& b) { b[0] = 'X'; }},
      {"OS/2 header", [](auto& b) { Patch<uint32_t>(b, 14, 12); }},
      {"BI_BITFIELDS", [](auto& b) { Patch<uint32_t>(b, 30, 3); }},
      {"two planes", [](auto& b) { Patch<uint16_t>(b, 26, 2); }},
      {"cut in the header", [](auto& b) { b.resize(40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = ValidBmp();
    c.damage(bytes);
    EXPECT_EQ(Read(bytes), E_FAIL);
  }
  // The undamaged file must load, or the failures above would say nothing about the damage.
  EXPECT_EQ(Read(ValidBmp()), S_OK);
}

TEST_F(BmpDamageTest, DamagedContentGivesAStatus) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    HRESULT expected;
  };
  // E_FAIL is expected where the content runs out, E_NOTIMPL where the header names sides, a depth
  // or a coding that is not taken. A count of 1000 colours still loads, although the table holds
  // 256. A cut at 54 + 100 bytes leaves 25 palette entries. INT32_MIN has no positive counterpart
  // in 32 bits, so a plain change of sign cannot turn it into a row count.
  const Case cases[] = {
      {"1000 palette entries", [](auto& b) { Patch<uint32_t>(b, 46, 1000); }, S_OK},
      {"palette cut short", [](auto& b) { b.resize(54 + 100); }, E_FAIL},
      {"pixel offset past the end", [](auto& b) { Patch<uint32_t>(b, 10, 0x7FFFFFF0u); }, E_FAIL},
      {"pixels cut short", [](auto& b) { b.resize(b.size() - 3); }, E_FAIL},
      {"huge sides", [](auto& b) { Patch<int32_t>(b, 18, 0x7FFFFFFF); Patch<int32_t>(b, 22, 0x7FFFFFFF); }, E_NOTIMPL},
      {"most negative height", [](auto& b) { Patch<int32_t>(b, 22, INT32_MIN); }, E_NOTIMPL},
      {"zero width", [](auto& b) { Patch<int32_t>(b, 18, 0); }, E_NOTIMPL},
      {"12 bits", [](auto& b) { Patch<uint16_t>(b, 28, 12); }, E_NOTIMPL},
      {"RLE8 at 4 bits", [](auto& b) { Patch<uint32_t>(b, 30, kBiRle8); Patch<uint16_t>(b, 28, 4); }, E_NOTIMPL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = ValidBmp();
    c.damage(bytes);
    EXPECT_EQ(Read(bytes), c.expected);
  }
}

TEST_F(BmpDamageTest, HostileRunLengthDataStaysInsideTheImage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    uint32_t sizeImage;
    HRESULT expected;
  };
  // The data is read in pairs of count and index. A leading 0 is an escape: 0 0 ends the row, 0 1
  // ends the image, 0 2 moves on by the next two bytes, and 0 with 3 or more announces that many
  // literal indices. The first case thus asks for 255 pixels in rows of 4, and the third promises
  // 200 indices but holds three.
  const Case cases[] = {
      {"runs past the row and the image", {255, 1, 255, 2, 0, 0, 255, 3, 0, 0, 255, 4, 0, 1}, 14, S_OK},
      {"delta past the end", {0, 2, 200, 200, 5, 9, 0, 1}, 8, S_OK},
      {"literal longer than the data", {0, 200, 1, 2, 3}, 5, E_FAIL},
      {"4 GB declared size", {2, 5, 0, 1}, 0xFFFFFFFFu, S_OK},
      {"no end markers", {4, 6}, 2, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = ValidBmp(kBiRle8, c.data);
    // ValidBmp has entered the real length of the data, so the declared size is replaced
    // afterwards. In the 4 GB case just four bytes follow.
    Patch<uint32_t>(bytes, 34, c.sizeImage);
    ImportedImage image;
    EXPECT_EQ(Read(bytes, image), c.expected);
    // Four by two pixels of one byte each, also where the import fails, so the size of the image
    // does not depend on the coded data.
    EXPECT_EQ(image.pixels.size(), 8u);
  }
  std::vector<uint8_t> topDown = ValidBmp(kBiRle8, {4, 1, 0, 1});
  // A negative height marks rows stored from the top down, which is refused together with
  // run-length coding.
  Patch<int32_t>(topDown, 22, -2);
  EXPECT_EQ(Read(topDown), E_NOTIMPL);
}

// The common tools refuse a file whose last literal run holds fewer indices
// than it says, and so does the filter.
TEST_F(BmpDamageTest, ALiteralRunCutShortByTheEndOfThePixelsIsDamage) {
  ImportedImage image;
  IImportReader* reader = MakeImport(CLSID_BMPImport);
  EXPECT_EQ(ImportFile(reader, CORV_TEST_DATA_DIR "/bmp-rle-run-past-end.bmp", image), E_FAIL);
  reader->Release();
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& coded, uint32_t width, uint32_t height, uint32_t stride,
                            uint32_t bits) {
  // The buffer starts as zeros, so whatever the decoder does not write reads as 0, and the
  // expected rows must hold 0 there as well. The callback keeps answering S_OK, so it never stops
  // the decoding.
  std::vector<uint8_t> out(size_t{stride} * height, 0);
  EXPECT_EQ(DecodeBmpRle(coded.data(), coded.size(), out.data(), out.size(), width, height, stride, bits,
                         [](uint32_t) { return S_OK; }),
            S_OK);
  return out;
}

TEST(BmpRleTest, WorstCaseRowsRoundTrip) {
  // "a b c c" comes out at twice its size before the end markers.
  const std::vector<uint8_t> row8 = {1, 2, 3, 3};
  std::vector<uint8_t> coded;
  EncodeBmpRle(row8.data(), 4, 4, 1, 8, coded);
  // The indices 1 and 2 become runs of one, because a literal run needs at least three indices:
  // after a leading 0, the values 0 to 2 are escapes. Then come 2 3 for the pair, 0 0 for the end
  // of the row and 0 1 for the end of the image.
  EXPECT_EQ(coded, (std::vector<uint8_t>{1, 1, 1, 2, 2, 3, 0, 0, 0, 1}));
  EXPECT_EQ(Decode(coded, 4, 1, 4, 8), row8);

  // Every byte a pair of its own: the pattern changes from byte to byte.
  const std::vector<uint8_t> row4 = {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0x78, 0x78};
  coded.clear();
  EncodeBmpRle(row4.data(), 16, 8, 1, 4, coded);
  EXPECT_EQ(Decode(coded, 16, 1, 8, 4), row4);

  // Literal runs of odd length are padded; rows of several lines keep apart.
  std::vector<uint8_t> image(12 * 3);
  // The bytes go 0, 2, 4, 1, 3 and start over, so no two neighbours are equal and the 8-bit pass
  // finds no runs.
  for (size_t n = 0; n < image.size(); ++n) image[n] = static_cast<uint8_t>(n * 7 % 5);
  for (uint32_t bits : {8u, 4u}) {
    // Both widths are odd and end inside the 12 bytes of a row: 11 pixels at 8 bits take 11 bytes,
    // and 21 pixels at 4 bits take ten and a half.
    const uint32_t width = bits == 8 ? 11 : 21;
    std::vector<uint8_t> rows = image;
    for (uint32_t y = 0; y < 3; ++y) {
      // Bits beyond the width are not part of the image and decode as 0, so the expected rows are
      // cleared there. At 4 bits that is the lower half of byte 10, behind the last pixel, and all
      // of byte 11.
      if (bits == 8) rows[y * 12 + 11] = 0;
      if (bits == 4) rows[y * 12 + 10] &= 0xF0, rows[y * 12 + 11] = 0;
    }
    coded.clear();
    EncodeBmpRle(rows.data(), width, 12, 3, bits, coded);
    EXPECT_EQ(Decode(coded, width, 3, 12, bits), rows) << bits;
  }
}

// The indices of each 4-bit literal run the coder writes, for rows whose
// literals are 3 to 7 indices long and one longer than a run can hold.
TEST(BmpRleTest, FourBitLiteralsAreOfEvenLength) {
  for (uint32_t literal : {3u, 4u, 5u, 6u, 7u, 300u}) {
    SCOPED_TRACE(literal);
    const uint32_t width = literal + 4;
    // Eight 4-bit pixels fill four bytes, and a started group counts in full: width 7 gives a
    // stride of 4, width 304 gives 152.
    const uint32_t stride = (width + 7) / 8 * 4;
    std::vector<uint8_t> row(stride, 0);
    for (uint32_t x = 0; x < width; ++x) {
      // The indices run 0, 5, 3, 1, 6, 4, 2, with 8 added in every other group of seven, so
      // neighbours always differ. They stay at 14 or below, which leaves 15 for the run of four
      // that ends the row.
      const uint8_t index = x < literal ? static_cast<uint8_t>(x * 5 % 7 + x / 7 % 2 * 8) : 15;
      row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    std::vector<uint8_t> coded;
    EncodeBmpRle(row.data(), width, stride, 1, 4, coded);
    EXPECT_EQ(Decode(coded, width, 1, stride, 4), row);
    std::vector<uint32_t> literals;
    for (size_t at = 0; at + 1 < coded.size(); at += 2) {
      // Passes over runs and end markers, which are two bytes each; a 0 followed by 3 or more
      // starts a literal run.
      if (coded[at] != 0 || coded[at + 1] < 3) continue;
      literals.push_back(coded[at + 1]);
      // Steps over the indices of the run, two to a byte and padded to an even number of bytes: 6
      // indices take 3 bytes and one of padding, and (6 + 3) / 4 * 2 = 4. The loop itself adds the
      // 2 for the leading pair.
      at += (coded[at + 1] + 3u) / 4 * 2;
    }
    // Stretches of 3 or 4 may be coded without any literal run. From 5 on there must be one, or
    // the check below would pass on an empty list.
    EXPECT_FALSE(literal > 4 && literals.empty());
    for (uint32_t length : literals) EXPECT_EQ(length % 2, 0u) << length;
  }
}

}  // namespace
