/*
 * Checks the record container by writing files, reading them back and reading damaged copies. The
 * fixture gives each test its own folder; WriteFile makes a good file there, and FileBytes and
 * SetFileBytes let a test change its raw bytes between closing and opening. HeaderOf and IndexOf
 * copy the stored structures out of those bytes. The damage tests expect a status and a small
 * memory use, whatever sizes the file claims.
 */
#include "framework/core/io/ChunkFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/core/base/Memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFailed = 0x40002;
// The status when a record's offset or size does not fit in the file, as opposed to kFailed.
constexpr int kFileTooShort = 0x650002;
// Chosen between the test sizes: 511 bytes stay plain, 600 and 3000 are encoded.
constexpr int64_t kEncodeFrom = 512;

// Stores records of 512 bytes and more XOR-ed, as a derived container's
// compression would, so the encoded paths are exercised.
class XorChunkFile : public ChunkFile {
 protected:
  int EncodeRecord(ChunkRecordHeader& stored, void** storedBytes, const ChunkRecordHeader& planned,
                   const void* data) override {
    if (planned.dataSize < kEncodeFrom) {
      // A nonzero status here does not fail the write: the container stores the record plain, as
      // the small records in these tests show.
      return 0x10002;
    }
    // Handed over through storedBytes and not freed here, so the caller has to release it.
    auto* block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(planned.dataSize)));
    for (int64_t i = 0; i < planned.dataSize; ++i) {
      block[i] = static_cast<const uint8_t*>(data)[i] ^ 0x5A;
    }
    stored = planned;
    stored.encoded = 1;
    // A marker that DecodeRecord insists on and that the layout test looks for in the index.
    stored.encoderWord = 0x1234;
    stored.storedSize = planned.dataSize;
    *storedBytes = block;
    return 0;
  }
  int DecodeRecord(void* buffer, int64_t wanted, const ChunkRecordHeader& header, const void* storedBytes) override {
    if (header.encoded != 1 || header.encoderWord != 0x1234) {
      return 0x40002;
    }
    // Bounded by both sizes: a short buffer gets the first bytes only, and a long one keeps its
    // tail untouched. The second XOR restores the byte: 0x41 is stored as 0x1B and comes back as
    // 0x41.
    for (int64_t i = 0; i < std::min(wanted, header.storedSize); ++i) {
      static_cast<uint8_t*>(buffer)[i] = static_cast<const uint8_t*>(storedBytes)[i] ^ 0x5A;
    }
    return 0;
  }
};

// Each byte is 7 more than the last, modulo 256: seed 1 gives 1, 8, 15. The sequence repeats only
// after 256 bytes, so data shifted by a few bytes does not compare equal.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) {
    b[i] = static_cast<uint8_t>(seed + i * 7);
  }
  return b;
}

struct Written {
  uint32_t type;
  Bytes data;
};

class ChunkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("chunkfile-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
    m_path = (m_folder / "test.cps").string();
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  // Returns nothing because the ASSERT macros need a void function. A failure ends only this
  // helper, and the calling test goes on.
  void WriteFile(const std::vector<Written>& records) {
    XorChunkFile file;
    ASSERT_EQ(file.Create(m_path.c_str()), 0);
    for (const Written& r : records) {
      ASSERT_EQ(file.WriteRecord(r.type, r.data.data(), static_cast<int64_t>(r.data.size())), 0);
    }
    // Closing is what writes the index; without it the file opens with no records.
    ASSERT_EQ(file.Close(), 0);
  }

  Bytes FileBytes() const {
    std::ifstream in(m_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void SetFileBytes(const Bytes& bytes) const {
    // Truncates, so a shorter content leaves no tail of the old file behind.
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static ChunkFileHeader HeaderOf(const Bytes& bytes) {
    ChunkFileHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    return header;
  }
  // Believes the header's count and offset without checking, so it is meant for the bytes of an
  // undamaged file.
  static std::vector<ChunkIndexEntry> IndexOf(const Bytes& bytes) {
    const ChunkFileHeader header = HeaderOf(bytes);
    std::vector<ChunkIndexEntry> index(static_cast<size_t>(header.indexCount));
    std::memcpy(index.data(), bytes.data() + header.indexOffset, index.size() * sizeof(ChunkIndexEntry));
    return index;
  }

  std::filesystem::path m_folder;
  std::string m_path;
};

// Type 5 occurs three times, giving ordinals 0, 1 and 2 with other types in between. The sizes
// cover an empty record, one byte below the encoding limit, and an encoded one of 3000 bytes.
const std::vector<Written> kRecords = {
    {5, Pattern(100, 1)}, {7, Pattern(0, 0)}, {5, Pattern(3000, 9)}, {9, Pattern(511, 3)}, {5, Pattern(40, 4)},
};

TEST_F(ChunkFileTest, RecordsReadBackByTypeAndOrdinal) {
  WriteFile(kRecords);
  XorChunkFile file;
  ASSERT_EQ(file.Open(m_path.c_str()), 0);
  ASSERT_EQ(file.GetRecordCount(), 5);
  struct Case {
    uint32_t type;
    uint32_t ordinal;
    size_t record;
  };
  // Type, ordinal among records of that type, and position in the file: the second record of type
  // 5 is the third one written, so {5, 1, 2}.
  const Case cases[] = {{5, 0, 0}, {7, 0, 1}, {5, 1, 2}, {9, 0, 3}, {5, 2, 4}};
  for (const Case& c : cases) {
    const Bytes& expected = kRecords[c.record].data;
    int64_t size = -1;
    EXPECT_EQ(file.GetRecordSize(c.type, c.ordinal, &size), 0);
    EXPECT_EQ(size, static_cast<int64_t>(expected.size()));
    // Eight bytes longer than the record and filled with 0xEE, so a read that runs past the
    // record's end shows up below.
    Bytes buffer(expected.size() + 8, 0xEE);
    EXPECT_EQ(file.ReadRecord(c.type, c.ordinal, buffer.data(), static_cast<int64_t>(buffer.size())), 0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin())) << c.type << "/" << c.ordinal;
    EXPECT_EQ(buffer[expected.size()], 0xEE);
    uint32_t type = 0;
    Bytes again(expected.size());
    EXPECT_EQ(file.ReadRecordAt(static_cast<int64_t>(c.record), again.data(), static_cast<int64_t>(again.size()), &type),
              0);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(again, expected);
  }
  // A short buffer gets the record's first bytes, plain or encoded.
  for (uint32_t ordinal : {0u, 1u}) {
    Bytes ten(10);
    EXPECT_EQ(file.ReadRecord(5, ordinal, ten.data(), 10), 0);
    // Ordinal 0 is kRecords[0], stored plain, and ordinal 1 is kRecords[2], stored encoded.
    EXPECT_TRUE(std::equal(ten.begin(), ten.end(), kRecords[ordinal * 2].data.begin()));
  }
  int64_t size = 7;
  // Type 5 has ordinals up to 2, so 3 is the first that does not exist.
  EXPECT_EQ(file.ReadRecord(5, 3, nullptr, 0), kFailed);
  EXPECT_EQ(file.ReadRecord(8, 0, nullptr, 0), kFailed);
  EXPECT_EQ(file.GetRecordSize(5, 3, &size), kFailed);
  // A failed query must overwrite the 7 with zero and not leave the old value standing.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(file.ReadRecordAt(5, nullptr, 0, nullptr), kFailed);
  EXPECT_EQ(file.GetRecordSizeAt(-1, &size), kFailed);
  EXPECT_EQ(file.Close(), 0);
  // Closing a closed file is allowed and succeeds again.
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(ChunkFileTest, StoredLayoutOfHeaderRecordsAndIndex) {
  WriteFile({});
  Bytes bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 64u);
  ChunkFileHeader header = HeaderOf(bytes);
  // Compared as eight raw bytes, because the magic begins with zeros and a string comparison would
  // stop at once.
  EXPECT_EQ(std::memcmp(header.magic, "\0\0PAVIX\0", 8), 0);
  EXPECT_EQ(header.version, 1u);
  EXPECT_EQ(header.dataLength, 0);
  EXPECT_EQ(header.firstRecordOffset, 64);
  EXPECT_EQ(header.indexCount, 0);
  EXPECT_EQ(header.indexOffset, 64);

  // Written to the same path, so Create has to replace the old file; the size check below would
  // notice leftovers.
  WriteFile({{5, Pattern(10, 1)}, {7, Pattern(600, 2)}, {5, Pattern(3, 3)}});
  bytes = FileBytes();
  header = HeaderOf(bytes);
  EXPECT_EQ(header.indexCount, 3);
  // Each record takes a 24-byte header and its data: 64 + 34 + 624 + 27 = 749.
  EXPECT_EQ(header.indexOffset, 64 + (24 + 10) + (24 + 600) + (24 + 3));
  // One more than the bytes the records take: 749 - 64 + 1 = 686. An empty container has 0 here.
  EXPECT_EQ(header.dataLength, header.indexOffset - 64 + 1);
  // The index closes the file with 20 bytes per entry: 749 + 60 = 809.
  EXPECT_EQ(bytes.size(), static_cast<size_t>(header.indexOffset) + 3 * 20);
  const std::vector<ChunkIndexEntry> index = IndexOf(bytes);
  const uint32_t expected[][2] = {{5, 0}, {7, 0}, {5, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(index[i].type, expected[i][0]);
    EXPECT_EQ(index[i].ordinal, expected[i][1]);
  }
  // A plain record's header bytes 12-23 are zero; the encoded one's are
  // copied into its index entry.
  EXPECT_TRUE(std::all_of(bytes.begin() + 64 + 12, bytes.begin() + 64 + 24, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(index[1].encoded, 1);
  EXPECT_EQ(index[1].encoderWord, 0x1234);
  ChunkRecordHeader second;
  // The entry's offset points at the record's header, not at its data.
  std::memcpy(&second, bytes.data() + index[1].offset, sizeof(second));
  EXPECT_EQ(second.dataSize, 600);
  EXPECT_EQ(second.storedSize, 600);
}

TEST_F(ChunkFileTest, WritingNeedsACreatedContainer) {
  ChunkFile file;
  EXPECT_EQ(file.WriteRecord(1, "x", 1), kFailed);
  ASSERT_EQ(file.Create(m_path.c_str()), 0);
  // A negative size has a status of its own, even though the container is ready for writing.
  EXPECT_EQ(file.WriteRecord(1, "x", -1), 0x30002);
  // A container being written cannot be read; it has to be closed and opened first.
  EXPECT_EQ(file.ReadRecord(1, 0, nullptr, 0), kFailed);
}

TEST_F(ChunkFileTest, FileNeverClosedAfterWritingOpensWithoutRecords) {
  {
    ChunkFile file;
    ASSERT_EQ(file.Create(m_path.c_str()), 0);
    ASSERT_EQ(file.WriteRecord(1, "abc", 3), 0);
    // Leave it as a crash would: the handle goes, the index is never written.
    const Bytes partial = FileBytes();
    // Close completes the file on disk, so the bytes saved before it are put back afterwards.
    file.Close();
    SetFileBytes(partial);
  }
  ChunkFile file;
  ASSERT_EQ(file.Open(m_path.c_str()), 0);
  EXPECT_EQ(file.GetRecordCount(), 0);
}

TEST_F(ChunkFileTest, DamagedHeadersDoNotOpen) {
  WriteFile(kRecords);
  const Bytes good = FileBytes();
  const int64_t size = static_cast<int64_t>(good.size());
  struct Case {
    const char* name;
    std::function<void(ChunkFileHeader&)> damage;
  };
  const Case cases[] = {
      {"fifth magic byte", [](ChunkFileHeader& h) { h.magic[4] = 'x'; }},
      {"negative data length", [](ChunkFileHeader& h) { h.dataLength = -1; }},
      {"negative first record", [](ChunkFileHeader& h) { h.firstRecordOffset = -64; }},
      {"negative count", [](ChunkFileHeader& h) { h.indexCount = -1; }},
      {"negative index offset", [](ChunkFileHeader& h) { h.indexOffset = -1; }},
      {"count past the end", [](ChunkFileHeader& h) { h.indexCount += 1; }},
      {"huge count", [](ChunkFileHeader& h) { h.indexCount = int64_t{1} << 60; }},
      {"index past the end", [size](ChunkFileHeader& h) { h.indexOffset = size + 1; }},
      {"index at the very end", [size](ChunkFileHeader& h) { h.indexOffset = size; }},
      {"index offset huge", [](ChunkFileHeader& h) { h.indexOffset = INT64_MAX; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the good bytes, so only one field is wrong at a time.
    Bytes bytes = good;
    ChunkFileHeader header = HeaderOf(bytes);
    c.damage(header);
    std::memcpy(bytes.data(), &header, sizeof(header));
    SetFileBytes(bytes);
    const int64_t before = GetAllocatedBytes();
    XorChunkFile file;
    EXPECT_EQ(file.Open(m_path.c_str()), kFailed);
    EXPECT_EQ(file.GetRecordCount(), 0);
    // The claimed count must be checked against the file before memory is taken for it. With 1 <<
    // 60 entries of 20 bytes, even the product does not fit in 64 bits.
    EXPECT_LT(GetAllocatedBytes() - before, int64_t{1} << 20);
  }
}

TEST_F(ChunkFileTest, TruncatedAtEveryRecordBoundaryDoesNotOpen) {
  WriteFile(kRecords);
  const Bytes good = FileBytes();
  // Nothing, one byte, one byte less than the header, and the header alone.
  std::vector<size_t> cuts = {0, 1, 63, 64};
  for (const ChunkIndexEntry& entry : IndexOf(good)) {
    // Around each record's start and around the end of its 24-byte header; the index lies behind
    // all of them, so each cut loses it.
    for (int64_t delta : {-1, 0, 1, 23, 24, 25}) {
      cuts.push_back(static_cast<size_t>(entry.offset + delta));
    }
  }
  const size_t indexOffset = static_cast<size_t>(HeaderOf(good).indexOffset);
  // No index at all, one byte of it, exactly one entry, and all but the last byte.
  for (size_t cut : {indexOffset, indexOffset + 1, indexOffset + 20, good.size() - 1}) {
    cuts.push_back(cut);
  }
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    SetFileBytes(Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut)));
    XorChunkFile file;
    EXPECT_EQ(file.Open(m_path.c_str()), kFailed);
  }
}

TEST_F(ChunkFileTest, DamagedRecordsAnswerTheirStatus) {
  WriteFile(kRecords);
  const Bytes good = FileBytes();
  const std::vector<ChunkIndexEntry> index = IndexOf(good);
  const int64_t indexOffset = HeaderOf(good).indexOffset;
  const auto fileSize = static_cast<int64_t>(good.size());
  struct Case {
    const char* name;
    std::function<void(ChunkIndexEntry&, ChunkRecordHeader&)> damage;
    int status;
  };
  const Case cases[] = {
      {"entry offset past the end", [&](ChunkIndexEntry& e, ChunkRecordHeader&) { e.offset = fileSize + 5; },
       kFileTooShort},
      {"entry offset in the last header bytes", [&](ChunkIndexEntry& e, ChunkRecordHeader&) { e.offset = fileSize - 23; },
       kFileTooShort},
      {"negative entry offset", [](ChunkIndexEntry& e, ChunkRecordHeader&) { e.offset = -1; }, kFileTooShort},
      {"entry offset inside a record", [](ChunkIndexEntry& e, ChunkRecordHeader&) { e.offset += 1; }, kFailed},
      {"plain with data size past the end",
       [&](ChunkIndexEntry&, ChunkRecordHeader& h) {
         // Marked plain, so that dataSize is the length to be checked even for a record that was
         // stored encoded.
         h.encoded = 0;
         h.dataSize = fileSize * 1000;
       },
       kFileTooShort},
      {"negative data size", [](ChunkIndexEntry&, ChunkRecordHeader& h) { h.dataSize = -5; }, kFileTooShort},
      {"encoded with stored size past the end",
       [&](ChunkIndexEntry&, ChunkRecordHeader& h) {
         h.encoded = 1;
         // The right marker, so the size is the only thing wrong and not something DecodeRecord
         // would refuse.
         h.encoderWord = 0x1234;
         h.storedSize = int64_t{1} << 50;
       },
       kFileTooShort},
      {"encoded with negative stored size",
       [&](ChunkIndexEntry&, ChunkRecordHeader& h) {
         h.encoded = 1;
         h.storedSize = -1;
       },
       kFileTooShort},
  };
  for (const Case& c : cases) {
    for (size_t record = 0; record < index.size(); ++record) {
      SCOPED_TRACE(std::string(c.name) + ", record " + std::to_string(record));
      Bytes bytes = good;
      ChunkIndexEntry entry = index[record];
      ChunkRecordHeader header;
      std::memcpy(&header, bytes.data() + entry.offset, sizeof(header));
      // Remembered before the damage, which may change entry.offset; the header has to go back to
      // its real place.
      const int64_t headerAt = entry.offset;
      c.damage(entry, header);
      std::memcpy(bytes.data() + headerAt, &header, sizeof(header));
      std::memcpy(bytes.data() + indexOffset + static_cast<int64_t>(record * sizeof(ChunkIndexEntry)), &entry,
                  sizeof(entry));
      SetFileBytes(bytes);

      XorChunkFile file;
      // The file still opens, since its header and the extent of the index are intact; the damage
      // appears only when the record is asked for.
      ASSERT_EQ(file.Open(m_path.c_str()), 0);
      const int64_t before = GetAllocatedBytes();
      // Larger than the longest record, 3000 bytes, so no read is cut short by the buffer.
      Bytes buffer(4096);
      int64_t size = 99;
      EXPECT_EQ(file.ReadRecordAt(static_cast<int64_t>(record), buffer.data(), static_cast<int64_t>(buffer.size()),
                                  nullptr),
                c.status);
      EXPECT_EQ(file.GetRecordSizeAt(static_cast<int64_t>(record), &size), c.status);
      // The 99 from above must be gone: a failed size query answers zero.
      EXPECT_EQ(size, 0);
      EXPECT_LT(GetAllocatedBytes() - before, int64_t{1} << 20);
      // The records around it stay readable.
      for (size_t other = 0; other < index.size(); ++other) {
        if (other != record) {
          EXPECT_EQ(file.ReadRecordAt(static_cast<int64_t>(other), buffer.data(), static_cast<int64_t>(buffer.size()),
                                      nullptr),
                    0);
        }
      }
    }
  }
}

}  // namespace
