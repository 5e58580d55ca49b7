/*
 * Writes and reads a container laid out as header, records, index. While writing, each record is
 * appended at the current file position and noted in an index held in memory; closing puts that
 * index into the file and rewrites the header to point at it. While reading, the index is loaded
 * once on opening, lookups run over it in memory, and a record is fetched by seeking to its
 * offset. A record can therefore be read back only after the container was closed and opened
 * again.
 */
#include "framework/core/io/ChunkFile.h"

#include <algorithm>
#include <cstring>

#include "framework/core/io/FileStatus.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/Memory.h"

namespace {

constexpr size_t kIndexGrowBy = 3000;

}  // namespace

ChunkFile::ChunkFile() {
  m_index.reserve(kIndexGrowBy);
}

ChunkFile::~ChunkFile() {
  Close();
}

int ChunkFile::EncodeRecord(ChunkRecordHeader&, void**, const ChunkRecordHeader&, const void*) {
  return kStatusNotHandled;
}

int ChunkFile::DecodeRecord(void*, int64_t, const ChunkRecordHeader&, const void*) {
  return kStatusNotHandled;
}

int ChunkFile::WriteHeader() {
  return Seek(0, FILE_BEGIN) == 0 && Write(&m_header, sizeof(m_header)) == 0 ? 0 : kFileFailed;
}

int ChunkFile::Create(const char* name) {
  Close();
  const int created = CreateWrite(name);
  if (created != 0) {
    return created;
  }
  m_header = ChunkFileHeader{};
  std::memcpy(m_header.magic, kChunkFileMagic, sizeof(m_header.magic));
  m_header.version = kChunkFileVersion;
  // The first write reserves the header's place and shows where records begin (64); the second
  // stores that offset. Until Close, the header on disk keeps an index count of 0, so a file that
  // was never closed opens as one without records.
  int64_t position = 0;
  if (WriteHeader() != 0 || GetPosition(&position) != 0) {
    // The mode is still kClosed here, so this class's own Close would return at once and leave the
    // handle open.
    File::Close();
    return kFileFailed;
  }
  m_header.firstRecordOffset = position;
  if (WriteHeader() != 0) {
    File::Close();
    return kFileFailed;
  }
  m_index.clear();
  m_mode = kWriting;
  return 0;
}

int ChunkFile::Open(const char* name) {
  Close();
  const int opened = OpenRead(name);
  if (opened != 0) {
    return opened;
  }
  if (GetSize(&m_fileSize) != 0 || m_fileSize < static_cast<int64_t>(sizeof(ChunkFileHeader)) ||
      Read(&m_header, sizeof(m_header)) != 0 || ReadIndex() != 0) {
    m_index.clear();
    File::Close();
    return kFileFailed;
  }
  m_mode = kReading;
  return 0;
}

// Relies on Open having set m_fileSize and m_header. Dividing the remaining bytes by the entry
// size avoids an overflowing product: with 1000 bytes and an index at 900, at most 100 / 20 = 5
// entries are accepted.
int ChunkFile::ReadIndex() {
  if (std::memcmp(m_header.magic, kChunkFileMagic, sizeof(kChunkFileMagic)) != 0 || m_header.dataLength < 0 ||
      m_header.firstRecordOffset < 0 || m_header.indexCount < 0 || m_header.indexOffset < 0) {
    return kFileFailed;
  }
  // The stored count is only believed as far as the file can hold it.
  if (m_header.indexOffset > m_fileSize ||
      m_header.indexCount > (m_fileSize - m_header.indexOffset) / static_cast<int64_t>(sizeof(ChunkIndexEntry))) {
    return kFileFailed;
  }
  m_index.resize(static_cast<size_t>(m_header.indexCount));
  if (m_index.empty()) {
    return 0;
  }
  if (Seek(m_header.indexOffset, FILE_BEGIN) != 0 ||
      Read(m_index.data(), m_index.size() * sizeof(ChunkIndexEntry)) != 0) {
    return kFileFailed;
  }
  return 0;
}

int ChunkFile::Close() {
  if (m_mode == kClosed) {
    return 0;
  }
  if (m_mode == kReading) {
    m_index.clear();
    m_index.shrink_to_fit();
    m_mode = kClosed;
    return File::Close();
  }
  // The index goes where the next record would have gone. The header comes after it because
  // writing the header moves the position to the front. Each step needs the one before; after a
  // failure the index and kWriting are kept.
  int64_t position = 0;
  int result = GetPosition(&position);
  if (result == 0) {
    m_header.indexOffset = position;
    m_header.indexCount = static_cast<int64_t>(m_index.size());
    result = Write(m_index.data(), m_index.size() * sizeof(ChunkIndexEntry));
  }
  if (result == 0) {
    result = WriteHeader();
  }
  if (result == 0) {
    result = File::Close();
  }
  if (result == 0) {
    m_index.clear();
    m_mode = kClosed;
  }
  return result;
}

// Searches from the back, where the newest record of a type holds its highest ordinal: after types
// 5, 5, 7 the next ordinal is 2 for type 5 and 0 for type 9.
uint32_t ChunkFile::FindNextOrdinal(uint32_t type) const {
  for (auto it = m_index.rbegin(); it != m_index.rend(); ++it) {
    if (it->type == type) {
      return it->ordinal + 1;
    }
  }
  return 0;
}

int ChunkFile::WriteRecord(uint32_t type, const void* data, int64_t size) {
  if (m_mode != kWriting) {
    return kFileFailed;
  }
  if (size < 0) {
    return kStatusBadArgument;
  }
  const ChunkRecordHeader planned{size, type, 0, 0, 0, 0};
  ChunkRecordHeader header = planned;
  void* encodedBytes = nullptr;
  // An encoder that declines may already have changed the header or allocated a block, so both are
  // reset and the record is stored plain instead of failing.
  if (EncodeRecord(header, &encodedBytes, planned, data) != 0) {
    header = planned;
    MemFree(encodedBytes);
    encodedBytes = nullptr;
  }
  int64_t offset = 0;
  int result = GetPosition(&offset);
  if (result == 0) {
    result = Write(&header, sizeof(header));
  }
  if (result == 0) {
    result = encodedBytes ? Write(encodedBytes, static_cast<uint64_t>(header.storedSize))
                          : Write(data, static_cast<uint64_t>(size));
  }
  MemFree(encodedBytes);
  int64_t end = 0;
  if (result == 0) {
    result = GetPosition(&end);
  }
  if (result != 0) {
    return result;
  }
  // A first record of 100 plain bytes at offset 64 ends at 64 + 24 + 100 = 188, which gives 188 -
  // 64 + 1 = 125.
  m_header.dataLength = end - m_header.firstRecordOffset + 1;
  if (m_index.size() == m_index.capacity()) {
    m_index.reserve(m_index.capacity() + kIndexGrowBy);
  }
  // Reached only once header and data are written, so a failed write leaves no entry. The ordinal
  // is computed before the push and does not count the new record.
  m_index.push_back({type, FindNextOrdinal(type), offset, header.encoderWord, header.encoded, header.encoderByte});
  return 0;
}

int ChunkFile::FindRecord(uint32_t type, uint32_t ordinal, int64_t* indexPosition) const {
  // Ordinals of a type grow with the position in the index.
  for (int64_t i = GetRecordCount() - 1; i >= 0; --i) {
    const ChunkIndexEntry& entry = m_index[static_cast<size_t>(i)];
    if (entry.type != type) {
      continue;
    }
    if (entry.ordinal == ordinal) {
      *indexPosition = i;
      return 0;
    }
    // Earlier entries of this type have smaller ordinals still, so the wanted one cannot follow.
    if (entry.ordinal < ordinal) {
      break;
    }
  }
  return kFileFailed;
}

// On success the file position is at the record's stored bytes, which ReadEntry then reads without
// seeking.
int ChunkFile::ReadRecordHeader(const ChunkIndexEntry& entry, ChunkRecordHeader& header) {
  if (m_mode != kReading) {
    return kFileFailed;
  }
  const auto headerSize = static_cast<int64_t>(sizeof(ChunkRecordHeader));
  if (entry.offset < 0 || entry.offset > m_fileSize - headerSize) {
    return kFileReadFailed;
  }
  const int result = Seek(entry.offset, FILE_BEGIN);
  if (result != 0) {
    return result;
  }
  if (Read(&header, sizeof(header)) != 0) {
    return kFileReadFailed;
  }
  if (header.type != entry.type) {
    return kFileFailed;
  }
  // What the record says it stores must lie inside the file.
  const int64_t left = m_fileSize - entry.offset - headerSize;
  const int64_t stored = header.encoded ? header.storedSize : header.dataSize;
  if (header.dataSize < 0 || stored < 0 || stored > left) {
    return kFileReadFailed;
  }
  return 0;
}

int ChunkFile::ReadEntry(const ChunkIndexEntry& entry, void* buffer, int64_t bufferSize) {
  ChunkRecordHeader header;
  int result = ReadRecordHeader(entry, header);
  if (result != 0) {
    return result;
  }
  // A negative buffer size counts as 0. A plain record is cut short while reading; an encoded one
  // is loaded in full and DecodeRecord gets the limit.
  const int64_t wanted = std::min(std::max<int64_t>(bufferSize, 0), header.dataSize);
  if (!header.encoded) {
    return Read(buffer, static_cast<uint64_t>(wanted));
  }
  void* stored = MemAlloc(static_cast<size_t>(std::max<int64_t>(header.storedSize, 1)));
  if (!stored) {
    return kStatusOutOfMemory;
  }
  result = Read(stored, static_cast<uint64_t>(header.storedSize));
  if (result == 0) {
    result = DecodeRecord(buffer, wanted, header, stored);
  }
  MemFree(stored);
  return result;
}

int ChunkFile::ReadRecord(uint32_t type, uint32_t ordinal, void* buffer, int64_t bufferSize) {
  int64_t position = 0;
  const int found = FindRecord(type, ordinal, &position);
  return found != 0 ? found : ReadEntry(m_index[static_cast<size_t>(position)], buffer, bufferSize);
}

int ChunkFile::ReadRecordAt(int64_t indexPosition, void* buffer, int64_t bufferSize, uint32_t* type) {
  if (indexPosition < 0 || indexPosition >= GetRecordCount()) {
    return kFileFailed;
  }
  const ChunkIndexEntry& entry = m_index[static_cast<size_t>(indexPosition)];
  if (type) {
    *type = entry.type;
  }
  return ReadEntry(entry, buffer, bufferSize);
}

int ChunkFile::GetRecordSize(uint32_t type, uint32_t ordinal, int64_t* size) {
  int64_t position = 0;
  const int found = FindRecord(type, ordinal, &position);
  if (found != 0) {
    *size = 0;
    return found;
  }
  return GetRecordSizeAt(position, size);
}

// Reads the record's header from the file, so the container must be open for reading. The size is
// the one before encoding, which is what a buffer for the whole record needs.
int ChunkFile::GetRecordSizeAt(int64_t indexPosition, int64_t* size) {
  *size = 0;
  if (indexPosition < 0 || indexPosition >= GetRecordCount()) {
    return kFileFailed;
  }
  ChunkRecordHeader header;
  const int result = ReadRecordHeader(m_index[static_cast<size_t>(indexPosition)], header);
  if (result == 0) {
    *size = header.dataSize;
  }
  return result;
}
