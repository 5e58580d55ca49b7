/*
 * Checks the packed byte form of the new-document record and the helpers that supply its defaults,
 * pixel formats and size estimates. The first test fills a record, packs it, reads the values at
 * their named offsets and unpacks the same bytes into a second record for comparison. The second
 * test compares the helpers with fixed numbers and needs no packed bytes.
 */
#include "app/dialogs/document/NewDocRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <typename T>
T At(const NewDocRecord::Bytes& bytes, size_t offset) {
  // Copied with memcpy because an offset need not be aligned for T. There is no bounds check, so
  // offset plus the size of T must stay inside the record's bytes.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(NewDocRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
  NewDocRecord record;
  record.kind = 2;
  record.depthCommand = 14156;
  // Eight different bytes make the order visible: 0x08, the lowest, must come first and 0x01 last,
  // seven bytes on.
  record.widthNm = 0x0102030405060708;
  record.heightNm = -5;
  record.resolution = 300.5;
  record.widthUnit = 0x4000f;
  record.heightUnit = 0x4000d;
  record.resolutionUnit = 3;
  // Above 4294967295, so a length cut to 32 bits would fail the check.
  record.lengthNs = 7000000000;
  record.delayNs = 5000000;
  record.lengthUnit = 11;
  record.delayUnit = 2;
  record.opacity = 62.5;
  record.background = {0x1111, 0x2222, 0xFFFF, 0x8000};
  record.frames = 70;
  record.layers = 3;
  record.pixelFormat = 9;
  record.widthPx = 5000;
  record.heightPx = 6000;
  const NewDocRecord::Bytes bytes = record.Pack();
  using namespace new_doc_offsets;
  EXPECT_EQ(bytes[kWidthNm], 0x08);
  EXPECT_EQ(bytes[kWidthNm + 7], 0x01);
  EXPECT_EQ(At<uint32_t>(bytes, kKind), 2u);
  EXPECT_EQ(At<uint32_t>(bytes, kDepth), 14156u);
  EXPECT_EQ(At<int64_t>(bytes, kHeightNm), -5);
  EXPECT_EQ(At<double>(bytes, kResolution), 300.5);
  EXPECT_EQ(At<uint32_t>(bytes, kWidthUnit), 0x4000fu);
  EXPECT_EQ(At<uint32_t>(bytes, kHeightUnit), 0x4000du);
  EXPECT_EQ(At<uint32_t>(bytes, kResolutionUnit), 3u);
  EXPECT_EQ(At<int64_t>(bytes, kLength), 7000000000);
  EXPECT_EQ(At<int64_t>(bytes, kDelay), 5000000);
  EXPECT_EQ(At<uint32_t>(bytes, kLengthUnit), 11u);
  EXPECT_EQ(At<uint32_t>(bytes, kDelayUnit), 2u);
  EXPECT_EQ(At<double>(bytes, kOpacity), 62.5);
  // Blue, green, red, alpha: the order of a 16-bit colour's channel data.
  EXPECT_EQ(At<uint16_t>(bytes, kBackground), 0x1111);
  // Entries are two bytes wide, which puts the third at 4 and the fourth at 6.
  EXPECT_EQ(At<uint16_t>(bytes, kBackground + 4), 0xFFFF);
  EXPECT_EQ(At<uint16_t>(bytes, kBackground + 6), 0x8000);
  EXPECT_EQ(At<uint32_t>(bytes, kFrames), 70u);
  EXPECT_EQ(At<uint32_t>(bytes, kLayers), 3u);
  EXPECT_EQ(At<uint32_t>(bytes, kPixelFormat), 9u);
  EXPECT_EQ(At<int32_t>(bytes, kWidthPx), 5000);
  EXPECT_EQ(At<int32_t>(bytes, kHeightPx), 6000);

  NewDocRecord back;
  ASSERT_TRUE(back.Unpack(bytes.data(), bytes.size()));
  EXPECT_EQ(back, record);
  NewDocRecord untouched;
  // Short input is refused as a whole: the record must still equal a default one, with no field
  // taken from the bytes.
  EXPECT_FALSE(untouched.Unpack(bytes.data(), 100));
  EXPECT_FALSE(untouched.Unpack(bytes.data(), 105));
  EXPECT_EQ(untouched, NewDocRecord{});
}

TEST(NewDocRecordTest, DefaultsDepthsAndEstimates) {
  EXPECT_EQ(DefaultNewDocRecord(0).kind, 1u);
  EXPECT_EQ(DefaultNewDocRecord(1).kind, 2u);
  EXPECT_EQ(DefaultNewDocRecord(2).kind, 1u);
  const NewDocRecord first = DefaultNewDocRecord(0);
  // Four inches in nanometres, 101600000.
  EXPECT_EQ(first.widthNm, 4 * 25400000);
  EXPECT_EQ(first.depthCommand, 14155u);
  EXPECT_EQ(first.pixelFormat, 8u);
  EXPECT_EQ(first.opacity, 0.0);

  struct Depth {
    uint32_t command;
    uint32_t format;
    uint32_t bits;
  };
  for (Depth d : {Depth{14150, 0, 1}, Depth{14151, 1, 4}, Depth{14152, 2, 8}, Depth{14153, 6, 16},
                  Depth{14154, 7, 24}, Depth{14155, 8, 32}, Depth{14156, 9, 64}, Depth{14157, 8, 32}}) {
    EXPECT_EQ(PixelFormatOfDepth(d.command), d.format) << d.command;
    EXPECT_EQ(BitsOfDepth(d.command), d.bits) << d.command;
  }

  struct Estimate {
    int64_t width, height;
    uint32_t layers, frames, bits;
    uint64_t bytes;
  };
  // Width x height x layers x frames x bits / 8: 300 x 300 x 10 frames x 4 bytes gives 3600000. A
  // negative side gives 0 instead of wrapping to a huge unsigned size.
  const Estimate estimates[] = {
      {300, 300, 1, 10, 32, 3600000},
      {300, 300, 1, 1, 32, 360000},
      // Past 4 GiB: 40000 x 40000 x 64 bits.
      {40000, 40000, 1, 1, 64, 12800000000ull},
      {4000, 4000, 2, 100, 64, 25600000000ull},
      {-1, 300, 1, 1, 32, 0},
  };
  for (const Estimate& e : estimates) {
    EXPECT_EQ(EstimateDocumentBytes(e.width, e.height, e.layers, e.frames, e.bits), e.bytes) << e.width;
  }
}

}  // namespace
