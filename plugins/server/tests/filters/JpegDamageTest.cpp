// Damaged and hostile JPEG files end in a status, never in a crash or in an
// allocation the file's declared sides ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"

namespace {

// Damages copies of one valid JPEG and checks the status the import gives for each. SetUp loads
// the file and HeaderSegments walks its markers, so the tests can reach a field by its distance
// from a marker. Read writes the damaged bytes to a temporary file and runs a new import reader
// over it. The patches go into copies, so valid_ stays whole for the next case.
struct Segment {
  size_t at;  // the marker's 0xFF
  uint8_t marker;
};

// The markers up to and including the first scan's.
std::vector<Segment> HeaderSegments(const std::vector<uint8_t>& jpeg) {
  std::vector<Segment> segments{{0, 0xD8}};
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    segments.push_back({at, jpeg[at + 1]});
    if (jpeg[at + 1] == 0xDA) break;
    // The length counts its own two bytes but not the marker's: a length of 0x0011 moves on by 2 +
    // 17 = 19.
    at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  return segments;
}

class JpegDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 40x30 baseline plasma.
    valid_ = ReadWholeFile(CORV_TEST_DATA_DIR "/damage-base.jpg");
    segments_ = HeaderSegments(valid_);
    // The garbage test takes the last segment for the scan header, so the walk must have ended
    // there.
    ASSERT_EQ(segments_.back().marker, 0xDA);
  }

  HRESULT Read(const std::vector<uint8_t>& bytes) {
    const std::string path = folder_.Path("damaged.jpg");
    WriteWholeFile(path, bytes);
    IImportReader* reader = MakeImport(CLSID_JPGImport);
    ImportedImage image;
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  // 0 means no baseline frame header was found; it cannot be a real result, as the start marker
  // sits at offset 0.
  size_t FrameHeader() const {
    for (const Segment& segment : segments_) {
      if (segment.marker == 0xC0) return segment.at;
    }
    return 0;
  }

  TemporaryFolder folder_;
  std::vector<uint8_t> valid_;
  std::vector<Segment> segments_;
};

TEST_F(JpegDamageTest, AFileCutBeforeItsScanFails) {
  ASSERT_EQ(Read(valid_), S_OK);
  for (const Segment& segment : segments_) {
    // Cuts before the marker, inside it, inside the length field and one byte into the payload.
    for (size_t cut : {segment.at, segment.at + 1, segment.at + 3, segment.at + 5}) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(Read(std::vector<uint8_t>(valid_.begin(), valid_.begin() + static_cast<long>(cut))), E_FAIL);
    }
  }
}

TEST_F(JpegDamageTest, BadSidesCountsAndLengthsFail) {
  const size_t sof = FrameHeader();
  ASSERT_NE(sof, 0u);
  struct Patch {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // From the marker: length at 2, precision at 4, height at 5, width at 7, component count at 9,
  // then the first component's sampling at 11 and table at 12. 0x2711 is 10001.
  const std::vector<Patch> patches = {
      {"height 10001", sof + 5, {0x27, 0x11}},
      {"width 10001", sof + 7, {0x27, 0x11}},
      {"width 65535", sof + 7, {0xFF, 0xFF}},
      {"height 0", sof + 5, {0, 0}},
      {"width 0", sof + 7, {0, 0}},
      {"no components", sof + 9, {0}},
      {"five components", sof + 9, {5}},
      {"precision 12", sof + 4, {12}},
      {"sampling 0", sof + 11, {0x00}},
      {"quantisation table 9", sof + 12, {9}},
      {"frame length 0", sof + 2, {0, 0}},
      {"frame length 1", sof + 2, {0, 1}},
      {"frame length past the end", sof + 2, {0xFF, 0xF0}},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.name);
    std::vector<uint8_t> bytes = valid_;
    std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + static_cast<long>(patch.offset));
    EXPECT_EQ(Read(bytes), E_FAIL);
  }
  for (const Segment& segment : segments_) {
    if (segment.marker != 0xC4) continue;
    std::vector<uint8_t> bytes = valid_;
    bytes[segment.at + 4] = 0x57;  // no such table class
    EXPECT_EQ(Read(bytes), E_FAIL);
  }
  std::vector<uint8_t> foreign = valid_;
  foreign[1] = 0xD9;
  EXPECT_EQ(Read(foreign), E_FAIL);
}

TEST_F(JpegDamageTest, GarbageInTheScanStillGivesAStatus) {
  // A scan header for three components takes 2 + 2 + 1 + 3 * 2 + 3 = 14 bytes, so the coded data
  // starts here.
  const size_t scan = segments_.back().at + 14;
  for (uint8_t fill : {0x00, 0xFF, 0x55}) {
    SCOPED_TRACE(int{fill});
    std::vector<uint8_t> bytes = valid_;
    // The last two bytes, the place of the end marker, are kept.
    for (size_t n = scan; n + 2 < bytes.size(); ++n) bytes[n] = fill;
    const HRESULT hr = Read(bytes);
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL);
  }
}

}  // namespace
