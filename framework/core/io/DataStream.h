// A byte stream over a C file stream or over a block of memory, shaped like
// the C library's file functions so that the JPEG source and destination
// managers can sit on either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class DataStream {
 public:
  // Null when the block is null or empty, or no memory is left.
  static DataStream* OpenMemory(const void* base, int64_t size);
  // Null when the file cannot be opened (the stream is not leaked then).
  static DataStream* OpenFile(const char* path, const char* mode);

  // Frees the stream in every case. fclose's result for a file stream; for a
  // memory stream 0 when it was open, -1 otherwise; -1 for null.
  static int Close(DataStream* stream);
  // Whole items read.
  static size_t Read(void* buffer, size_t itemSize, size_t itemCount, DataStream* stream);
  // Items written; memory streams are read-only and write nothing.
  static size_t Write(const void* data, size_t itemSize, size_t itemCount, DataStream* stream);
  // A memory stream clamps its position into the block.
  static int Seek(DataStream* stream, int64_t offset, int origin);
  static int Flush(DataStream* stream);
  static int HasError(DataStream* stream);

 private:
  DataStream() = default;

  uint32_t m_isFile = 0;
  FILE* m_file = nullptr;
  int64_t m_position = 0;
  int64_t m_size = 0;
  const uint8_t* m_base = nullptr;
  uint32_t m_open = 0;
};
