// An append-only container of typed records followed by an index that names
// each record by its type and its ordinal within that type. A file is either
// written from start to end or read through its index, never changed in
// place. Counts, offsets and stored sizes read from a file are bounded by the
// file's real size before anything is allocated or read; only the decoded
// size of an encoded record may exceed it, and its decoder checks that.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/io/ChunkFileRecords.h"
#include "framework/core/io/File.h"

class ChunkFile : public File {
 public:
  ChunkFile();
  // A container open for writing gets its index and final header.
  ~ChunkFile() override;

  // An existing file is replaced.
  int Create(const char* name);
  // 0x40002 when the header or the index is invalid or cannot be read.
  int Open(const char* name);
  // The mode returns to closed only when every step succeeded.
  int Close();

  int WriteRecord(uint32_t type, const void* data, int64_t size);
  // A buffer smaller than the record receives its first bufferSize bytes.
  // 0x40002 when there is no such record, 0x650002 when the record runs past
  // the end of the file.
  int ReadRecord(uint32_t type, uint32_t ordinal, void* buffer, int64_t bufferSize);
  int ReadRecordAt(int64_t indexPosition, void* buffer, int64_t bufferSize, uint32_t* type);
  int GetRecordSize(uint32_t type, uint32_t ordinal, int64_t* size);
  int GetRecordSizeAt(int64_t indexPosition, int64_t* size);
  int64_t GetRecordCount() const { return static_cast<int64_t>(m_index.size()); }

 protected:
  // Answering 0 means stored (with its encoded flag, stored size and the
  // encoder's own fields) and storedBytes (a MemAlloc block the container
  // frees) are filled; the base answers 0x10002 and the record stays plain.
  virtual int EncodeRecord(ChunkRecordHeader& stored, void** storedBytes, const ChunkRecordHeader& planned,
                           const void* data);
  // Called only for encoded records; the base answers 0x10002.
  virtual int DecodeRecord(void* buffer, int64_t wanted, const ChunkRecordHeader& header, const void* storedBytes);

 private:
  enum Mode { kClosed = 0, kReading = 1, kWriting = 2 };

  int FindRecord(uint32_t type, uint32_t ordinal, int64_t* indexPosition) const;
  uint32_t FindNextOrdinal(uint32_t type) const;
  int ReadRecordHeader(const ChunkIndexEntry& entry, ChunkRecordHeader& header);
  int ReadEntry(const ChunkIndexEntry& entry, void* buffer, int64_t bufferSize);
  int ReadIndex();
  int WriteHeader();

  std::vector<ChunkIndexEntry> m_index;
  ChunkFileHeader m_header{};
  Mode m_mode = kClosed;
  int64_t m_fileSize = 0;
};
