// Damaged and hostile PNG files end in E_FAIL.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"

namespace {

// Damages copies of one valid PNG and checks that the import refuses each with E_FAIL. ChunkStarts
// finds the chunks by their big-endian lengths, and the tests cut or patch at offsets from those
// starts. Read passes the bytes to a new import reader through a temporary file.
uint32_t BigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Offsets of every chunk, the signature's end first.
std::vector<size_t> ChunkStarts(const std::vector<uint8_t>& png) {
  std::vector<size_t> starts;
  // A chunk is length, type, data and checksum, 12 bytes besides its data. The first starts at 8;
  // with IHDR's 13 data bytes the next starts at 8 + 12 + 13 = 33.
  for (size_t at = 8; at + 8 <= png.size(); at += 12 + BigEndian(&png[at])) starts.push_back(at);
  return starts;
}

class PngDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 40x30 interlaced plasma at 8 bits a channel.
    valid_ = ReadWholeFile(CORV_TEST_DATA_DIR "/damage-base.png");
    ASSERT_GT(valid_.size(), 100u);
  }

  HRESULT Read(const std::vector<uint8_t>& bytes) {
    const std::string path = folder_.Path("damaged.png");
    WriteWholeFile(path, bytes);
    IImportReader* reader = MakeImport(CLSID_PNGImport);
    ImportedImage image;
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  TemporaryFolder folder_;
  std::vector<uint8_t> valid_;
};

TEST_F(PngDamageTest, AFileCutAnywhereFails) {
  ASSERT_EQ(Read(valid_), S_OK);
  for (size_t start : ChunkStarts(valid_)) {
    // Cuts before the chunk, inside its type and 12 bytes in. For an empty last chunk the third is
    // the whole file, which the check below skips.
    for (size_t cut : {start, start + 6, start + 12}) {
      if (cut >= valid_.size()) continue;
      SCOPED_TRACE(cut);
      EXPECT_EQ(Read(std::vector<uint8_t>(valid_.begin(), valid_.begin() + static_cast<long>(cut))), E_FAIL);
    }
  }
}

TEST_F(PngDamageTest, BadChecksumsAndHugeSidesFail) {
  const std::vector<size_t> starts = ChunkStarts(valid_);
  for (size_t start : starts) {
    const std::string type(valid_.begin() + static_cast<long>(start) + 4, valid_.begin() + static_cast<long>(start) + 8);
    if (type != "IHDR" && type != "IDAT") continue;
    SCOPED_TRACE(type);
    std::vector<uint8_t> bytes = valid_;
    // The checksum follows the data; for IHDR it starts at 8 + 8 + 13 = 29.
    bytes[start + 8 + BigEndian(&bytes[start])] ^= 0x55;
    EXPECT_EQ(Read(bytes), E_FAIL);
  }
  for (uint32_t width : {0x80000000u, 10001u, 0u}) {
    SCOPED_TRACE(width);
    std::vector<uint8_t> bytes = valid_;
    PutBigEndian(&bytes[16], width);
    // The checksum covers type and data, 4 + 13 = 17 bytes from offset 12. It is renewed so that
    // the width alone is wrong.
    PutBigEndian(&bytes[29], static_cast<uint32_t>(crc32(0, &bytes[12], 17)));
    EXPECT_EQ(Read(bytes), E_FAIL);
  }
  std::vector<uint8_t> foreign = valid_;
  foreign[1] = 'Q';
  EXPECT_EQ(Read(foreign), E_FAIL);
}

}  // namespace
