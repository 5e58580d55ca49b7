/*
 * Pins the byte layout of the command dialogs' records, their way through the registry, and the
 * small calculations that turn them into delays, offsets and frame indexes. The layout tests pack
 * a record and read single fields back at fixed offsets, so moving a field fails here even if
 * packing and unpacking still agree. The registry test writes raw values first and then loads them
 * as a dialog would. The calculations need neither.
 */
#include "app/dialogs/commands/CommandRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/commands/CommandValues.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

// The packed bytes, with a guard after them that must stay untouched.
template <typename Record>
std::vector<uint8_t> Packed(const Record& record) {
  // Four spare bytes follow the record, so a Pack that writes past kSize changes them and is
  // noticed.
  std::vector<uint8_t> bytes(Record::kSize + 4, 0xAA);
  record.Pack(bytes.data());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>(4, 0xAA)) << Record::kKey;
  bytes.resize(Record::kSize);
  return bytes;
}

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  // Offsets such as 52 for a double are not aligned, so the value is copied out instead of read
  // through a cast pointer.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Unpacks into a fresh record, so a field that is lost on the way falls back to its default. Only
// fields set to something else beforehand can show such a loss.
template <typename Record>
void ExpectRoundTrip(const Record& record) {
  const std::vector<uint8_t> bytes = Packed(record);
  Record back;
  back.Unpack(bytes.data());
  EXPECT_EQ(back, record) << Record::kKey;
}

TEST(CommandRecordsTest, DefaultsSitAtTheirOffsets) {
  const std::vector<uint8_t> go = Packed(GotoRecord{});
  EXPECT_EQ(At<uint32_t>(go, 8), 0x30008u);
  const std::vector<uint8_t> delay = Packed(FrameDelayRecord{});
  EXPECT_EQ(At<uint32_t>(delay, 0), 1u);
  EXPECT_EQ(At<int64_t>(delay, 16), 100000000);
  EXPECT_EQ(At<uint32_t>(delay, 48), 1u);
  // The eight bytes of the double end at 59 and the next field starts at 60, so there is no
  // padding around it.
  EXPECT_EQ(At<double>(delay, 52), 0.9);
  EXPECT_EQ(At<uint32_t>(delay, 60), 0u);
  const std::vector<uint8_t> grid = Packed(GridRecord{});
  EXPECT_EQ(At<int64_t>(grid, 0), 25400000);
  EXPECT_EQ(At<uint32_t>(grid, 44), 12u);
  EXPECT_EQ(At<uint32_t>(grid, 52), 1u);
  // In the order blue, green, red, alpha this is an opaque blue.
  EXPECT_EQ(std::vector<uint8_t>(grid.begin() + 56, grid.begin() + 60), (std::vector<uint8_t>{255, 0, 0, 255}));
  const std::vector<uint8_t> insert = Packed(InsertFramesRecord{});
  EXPECT_EQ(At<int64_t>(insert, 8), 100000000);
  EXPECT_EQ(At<uint32_t>(insert, 24), 11u);
  EXPECT_EQ(At<uint32_t>(insert, 32), 1u);
  const std::vector<uint8_t> slide = Packed(LayerSlideRecord{});
  EXPECT_EQ(At<uint32_t>(slide, 12), 1u);
  const std::vector<uint8_t> selection = Packed(FrameSelectionRecord{});
  EXPECT_EQ(At<uint32_t>(selection, 0), 2u);

  FrameNameRecord name;
  std::strcpy(name.name.data(), "Walk");
  const std::vector<uint8_t> named = Packed(name);
  // The string is read up to its zero, so this also needs the packed name to be terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(named.data() + 4)), "Walk");

  GridRecord changed;
  changed.offsetY = -3;
  changed.offsetYPx = 49;
  changed.color = {1, 2, 3, 4};
  ExpectRoundTrip(changed);
  FrameDelayRecord scaled;
  scaled.mode = 3;
  scaled.factor = 1.5;
  scaled.decrease = 7;
  ExpectRoundTrip(scaled);
  ExpectRoundTrip(name);
}

TEST(CommandRecordsTest, StoredRecordsOfTheWrongKindGiveTheDefault) {
  TemporaryRegistry registry;
  TestAppServices services;
  const std::string key = "Software\\Harrowmere\\CorvTest\\Dialogs\\DlgGrid";
  struct Case {
    const char* what;
    DWORD type;
    size_t size;
    bool taken;
  };
  // Only binary data of exactly the record's size is taken. A size that is off or another registry
  // type gives the default record, even when the byte count fits.
  for (Case c : {Case{"exact", REG_BINARY, GridRecord::kSize, true}, Case{"short", REG_BINARY, 75, false},
                 Case{"long", REG_BINARY, 77, false}, Case{"a text", REG_SZ, GridRecord::kSize, false}}) {
    // The filler differs from the default record, so a loaded record that equals the default
    // proves the stored bytes were not used.
    std::vector<uint8_t> bytes(c.size, 0x07);
    HKEY opened{};
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(opened, "Data", 0, c.type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(opened);
    const GridRecord loaded = LoadRememberedRecord<GridRecord>(GridRecord::kKey);
    EXPECT_EQ(loaded == GridRecord{}, !c.taken) << c.what;
  }
  GridRecord saved;
  saved.spacingXPx = 50;
  // The last case left a text value behind, so saving must replace the type as well as the bytes
  // for the load below to succeed.
  SaveRememberedRecord(GridRecord::kKey, saved);
  EXPECT_EQ(LoadRememberedRecord<GridRecord>(GridRecord::kKey), saved);

  // A stored name without its zero keeps 39 characters.
  std::vector<uint8_t> full(FrameNameRecord::kSize, 'x');
  FrameNameRecord name;
  name.Unpack(full.data());
  EXPECT_EQ(std::strlen(name.name.data()), 39u);
}

TEST(CommandRecordsTest, DelaysOffsetsNamesAndFrames) {
  struct Delay {
    const char* what;
    uint32_t mode;
    int64_t current;
    int64_t amount;
    double factor;
    int64_t delay;
  };
  // Delays are in nanoseconds, so 5000000 is 5 ms. Decreasing 5 ms by 10 ms would give -5 ms and
  // scaling by 0 would give nothing; both come out as the smallest delay, 1 ms.
  const Delay delays[] = {
      {"change to", 0, 5000000, 40000000, 0, 40000000},
      {"5 ms less 10 ms", 2, 5000000, 10000000, 0, 1000000},
      {"increase never clamps", 1, 5000000, 10000000, 0, 15000000},
      {"90 % of 100 ms", 3, 100000000, 0, 0.9, 90000000},
      {"scaled to nothing", 3, 100000000, 0, 0.0, 1000000},
  };
  for (const Delay& d : delays) {
    FrameDelayRecord record;
    record.mode = d.mode;
    // The mode decides which amount counts, so all three get the same number and the table needs
    // one column.
    record.toDelay = record.increase = record.decrease = d.amount;
    record.factor = d.factor;
    EXPECT_EQ(NewFrameDelay(record, d.current), d.delay) << d.what;
  }

  // The limit is one less than the smaller of spacing and image side: 50 and 400 give 49, 500 and
  // 300 give 299. A spacing of 0 gives 0 and not -1.
  EXPECT_EQ(LargestGridOffset(50, 400), 49) << "an offset of 80 with a spacing of 50 becomes 49";
  EXPECT_EQ(LargestGridOffset(500, 300), 299);
  EXPECT_EQ(LargestGridOffset(0, 300), 0);

  for (char c : std::string("\\/:\"|*?\n\r\t><&")) EXPECT_FALSE(IsFrameNameCharacter(c)) << int(c);
  for (char c : std::string("Walk 1_.-()")) EXPECT_TRUE(IsFrameNameCharacter(c)) << c;
  EXPECT_EQ(kFrameNameLength, 39u);

  GotoRecord go;
  // Frames count from one and indexes from zero. With 10 frames, 0 must not wrap round to a huge
  // index, and 11 or 4000000000 must still land on an existing frame.
  for (uint32_t frame : {0u, 1u, 10u, 11u, 4000000000u}) {
    go.frame = frame;
    EXPECT_LT(GotoFrameIndex(go, 10), 10u) << frame;
  }
  go.frame = 0;
  EXPECT_EQ(GotoFrameIndex(go, 10), 0u);
  go.frame = 7;
  EXPECT_EQ(GotoFrameIndex(go, 10), 6u);
}

}  // namespace
