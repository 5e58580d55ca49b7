/*
 * Gives a C file stream and a read-only memory block one set of static calls that branch on
 * m_isFile. The file side hands its work to the C library; the memory side keeps its own position
 * in a block it neither copies nor frees, so that block must outlive the stream. Both open calls
 * allocate the stream object, and Close releases it, after which the pointer must not be used.
 */
#include "framework/core/io/DataStream.h"

#include <cstdlib>
#include <cstring>
#include <new>

// The stream object stays outside the framework's byte count: the JPEG glue
// of both modules creates and frees it with the C library's allocator.
DataStream* DataStream::OpenMemory(const void* base, int64_t size) {
  if (!base || size <= 0) {
    return nullptr;
  }
  void* block = std::malloc(sizeof(DataStream));
  if (!block) {
    return nullptr;
  }
  auto* stream = new (block) DataStream();
  stream->m_base = static_cast<const uint8_t*>(base);
  stream->m_size = size;
  stream->m_open = 1;
  return stream;
}

DataStream* DataStream::OpenFile(const char* path, const char* mode) {
  // Allocated before fopen, so running out of memory leaves no open file behind.
  void* block = std::malloc(sizeof(DataStream));
  if (!block) {
    return nullptr;
  }
  FILE* file = std::fopen(path, mode);
  if (!file) {
    std::free(block);
    return nullptr;
  }
  auto* stream = new (block) DataStream();
  stream->m_isFile = 1;
  stream->m_file = file;
  return stream;
}

int DataStream::Close(DataStream* stream) {
  if (!stream) {
    return -1;
  }
  int result;
  if (stream->m_isFile) {
    result = stream->m_file ? std::fclose(stream->m_file) : -1;
  } else {
    result = stream->m_open ? 0 : -1;
    stream->m_open = 0;
  }
  // The object was built with placement new in a malloc block, so its destructor is run by hand
  // and delete must not be used.
  stream->~DataStream();
  std::free(stream);
  return result;
}

size_t DataStream::Read(void* buffer, size_t itemSize, size_t itemCount, DataStream* stream) {
  if (!stream) {
    return 0;
  }
  if (stream->m_isFile) {
    return stream->m_file ? std::fread(buffer, itemSize, itemCount, stream->m_file) : 0;
  }
  if (!stream->m_open || itemSize == 0 || stream->m_position >= stream->m_size) {
    return 0;
  }
  // Only whole items are copied, and the division avoids an overflowing product. With 10 bytes
  // left, five items of 4 give wanted 10, items 2 and bytes 8; the last 2 bytes stay unread.
  const auto left = static_cast<size_t>(stream->m_size - stream->m_position);
  const size_t wanted = itemCount > left / itemSize ? left : itemSize * itemCount;
  const size_t items = wanted / itemSize;
  const size_t bytes = items * itemSize;
  std::memcpy(buffer, stream->m_base + stream->m_position, bytes);
  stream->m_position += static_cast<int64_t>(bytes);
  return items;
}

size_t DataStream::Write(const void* data, size_t itemSize, size_t itemCount, DataStream* stream) {
  if (!stream || !stream->m_isFile || !stream->m_file) {
    return 0;
  }
  return std::fwrite(data, itemSize, itemCount, stream->m_file);
}

int DataStream::Seek(DataStream* stream, int64_t offset, int origin) {
  if (!stream) {
    return -1;
  }
  if (stream->m_isFile) {
    return stream->m_file ? fseeko(stream->m_file, static_cast<off_t>(offset), origin) : -1;
  }
  int64_t position = stream->m_position;
  switch (origin) {
    case SEEK_SET:
      position = offset;
      break;
    case SEEK_CUR:
      // On overflow the stored result has wrapped, so the offset's sign picks the end of the block
      // to land on.
      if (__builtin_add_overflow(position, offset, &position)) {
        position = offset < 0 ? 0 : stream->m_size;
      }
      break;
    case SEEK_END:
      if (__builtin_sub_overflow(stream->m_size - 1, offset, &position)) {
        position = offset < 0 ? stream->m_size : 0;
      }
      break;
    default:
      return -1;
  }
  // A position before the block would make the next read copy from outside it.
  if (position < 0) {
    position = 0;
  }
  // The last byte is the furthest position a seek reaches: in a block of 10, moving 20 on from 4
  // gives 24 and lands on 9.
  if (position >= stream->m_size) {
    position = stream->m_size - 1;
  }
  stream->m_position = position;
  return 0;
}

int DataStream::Flush(DataStream* stream) {
  if (!stream) {
    return -1;
  }
  if (!stream->m_isFile) {
    return 0;
  }
  return stream->m_file ? std::fflush(stream->m_file) : -1;
}

int DataStream::HasError(DataStream* stream) {
  if (!stream || !stream->m_isFile || !stream->m_file) {
    return 0;
  }
  return std::ferror(stream->m_file);
}
