// Damaged and hostile PSD files end in a status, never in a crash or in an
// allocation the file's declared sizes ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"
#include "plugins/server/tests/helpers/PsdLayout.h"

namespace {

// Each test damages a copy of one good file at places that ReadPsdLayout found in it. The good
// bytes stay unchanged, so the cases do not build on each other.
class PsdDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 24x16 plasma with one 6x5 red layer at (3, 2), RLE-packed.
    valid_ = ReadWholeFile(CORV_TEST_DATA_DIR "/damage-base.psd");
    layout_ = ReadPsdLayout(valid_);
    // The tests index records[0] and the channel data of that one layer, so another base file
    // would make their offsets wrong.
    ASSERT_EQ(layout_.records.size(), 1u);
  }

  // The status of the first failing step of reading every layer.
  HRESULT Read(const std::vector<uint8_t>& bytes) {
    const std::string path = folder_.Path("damaged.psd");
    WriteWholeFile(path, bytes);
    // Each call overwrites the same file but makes a new reader, so no state of an earlier damaged
    // file can influence the status.
    IImportReader* reader = MakeImport(CLSID_PSDImport);
    ImportedImage image;
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  // Returns a changed copy. Width 2 writes 16 bits, any other width 32.
  std::vector<uint8_t> Patched(size_t at, uint32_t value, int width) const {
    std::vector<uint8_t> bytes = valid_;
    if (width == 2) PsdPut16(bytes, at, value);
    else PsdPut32(bytes, at, value);
    return bytes;
  }

  TemporaryFolder folder_;
  std::vector<uint8_t> valid_;
  PsdLayout layout_;
};

TEST_F(PsdDamageTest, AFileCutBeforeItsMergedImageFails) {
  // The layers stand for the merged image, which is not read.
  ASSERT_EQ(Read(valid_), S_OK);
  // Cuts run from the empty file up to one byte before the merged image. The ASSERT stops at the
  // first wrong length, which the trace names.
  for (size_t cut = 0; cut < layout_.merged; ++cut) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(Read(std::vector<uint8_t>(valid_.begin(), valid_.begin() + static_cast<long>(cut))), E_FAIL);
  }
}

TEST_F(PsdDamageTest, BadSizesCountsAndLengthsFail) {
  // In a layer record the bottom edge is at 8, the right edge at 12 and the channel count at 16.
  // From 18 on, each channel takes 6 bytes: a 16-bit id, then its 32-bit length. After four
  // channels and 12 bytes of blend data come the lengths of the extra data and of the mask data.
  const size_t record = layout_.records[0];
  const size_t section = layout_.layerSection;
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    int width;
  };
  // The layer's top is 2, so a bottom of 0 inverts it and 30003 makes it 30001 high. A right edge
  // of 0xFFFFFFFF is -1, left of column 3. The layer count is signed: 0xFF9B is -101.
  const std::vector<Case> cases = {
      {"version 2", 4, 2, 2},
      {"no channels", 12, 0, 2},
      {"57 channels", 12, 57, 2},
      {"height 0", 14, 0, 4},
      {"height 10001", 14, 10001, 4},
      {"width 30001", 18, 30001, 4},
      {"width 2^31", 18, 0x80000000u, 4},
      {"colour data past the end", 26, 0x7FFFFFF0u, 4},
      {"resources past the end", layout_.resources, 0xFFFFFFF0u, 4},
      {"layer section past the end", section, 0x00FFFFFFu, 4},
      {"layer info past its section", section + 4, 0x00FFFFFFu, 4},
      {"101 layers", layout_.layerCount, 101, 2},
      {"-101 layers", layout_.layerCount, 0xFF9B, 2},
      {"inverted rows", record + 8, 0, 4},
      {"inverted columns", record + 12, 0xFFFFFFFFu, 4},
      {"layer 30001 high", record + 8, 30003, 4},
      {"layer 57 channels", record + 16, 57, 2},
      {"channel length 0", record + 18 + 2, 0, 4},
      {"channel length 1", record + 18 + 2, 1, 4},
      {"channel length past the end", record + 18 + 2, 0x00FFFFFFu, 4},
      {"extra data past the end", record + 18 + 4 * 6 + 12, 0x00FFFFFFu, 4},
      {"mask data past its extra data", record + 18 + 4 * 6 + 16, 0x00FFFFFFu, 4},
      {"compression 4", layout_.channelData[0], 4, 2},
      {"row byte count past the data", layout_.channelData[0] + 2, 0xFFFF, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(Patched(c.at, c.value, c.width)), E_FAIL);
  }
  std::vector<uint8_t> foreign = valid_;
  foreign[0] = '9';
  EXPECT_EQ(Read(foreign), E_FAIL);
}

TEST_F(PsdDamageTest, GarbageInTheChannelsStillGivesAStatus) {
  for (uint8_t fill : {0x00, 0x80, 0xFF, 0x7F}) {
    SCOPED_TRACE(int{fill});
    std::vector<uint8_t> bytes = valid_;
    for (size_t at : layout_.channelData) {
      // Skips the 2-byte compression code. For a layer of 5 rows the next ten bytes are the five
      // row byte counts, so a fill of 0xFF claims 65535 packed bytes for each row.
      for (size_t n = at + 2; n < at + 12 && n < bytes.size(); ++n) bytes[n] = fill;
    }
    const HRESULT hr = Read(bytes);
    // Either status is accepted; what counts is that the read returns one.
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL);
  }
}

}  // namespace
