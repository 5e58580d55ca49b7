/*
 * Writes an AVI file front to back and then returns to fill in what was unknown at the start. The
 * constructor writes the headers with zero sizes and counts, each Add appends one chunk and notes
 * it in memory, and Finish appends those notes as the index and patches the headers. Appending
 * moves `at_`, while patching leaves it alone. A failed header or chunk write sets `failed_`,
 * after which Add and Finish refuse to go on. Finish comes last, once, and without it the file has
 * no index and no valid sizes.
 */
#include "video/AviWriter.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "video/RiffChunks.h"

namespace platform {
namespace {

constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kInterleaved = 0x100;
// RIFF sizes are 32 bits; the file stops short of where they would wrap.
constexpr uint64_t kLargestFile = 0xFFFF0000u;
// Written pages go to the disk in steps this large while the file grows, so
// the sync before the rename has little left to wait for.
constexpr uint64_t kWritebackStep = 8u << 20;

uint32_t Id(const char* text) { return mmioFOURCC(text[0], text[1], text[2], text[3]); }

// Two digits for the stream and two letters for the kind: sound in stream 12 is "12wb", video in
// stream 0 is "00db" uncompressed and "00dc" coded. Two digits reach as far as stream 99.
uint32_t ChunkId(size_t stream, uint32_t type, DWORD compression) {
  char id[5] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10), 'w', 'b', 0};
  if (type == streamtypeVIDEO) {
    id[2] = 'd';
    id[3] = compression == BI_RGB ? 'b' : 'c';
  } else if (type != streamtypeAUDIO) {
    id[2] = 'd';
    id[3] = 'c';
  }
  return Id(id);
}

// A format too short for the header reads as zero, which is BI_RGB. For sound the value means
// nothing, and ChunkId looks at it only for video.
DWORD CompressionOf(const AviWriterStream& stream) {
  BITMAPINFOHEADER header{};
  if (stream.format.size() >= sizeof header) std::memcpy(&header, stream.format.data(), sizeof header);
  return header.biCompression;
}

}  // namespace

AviWriter::AviWriter(int file, std::vector<AviWriterStream> streams, uint32_t microSecondsPerFrame)
    : file_(file),
      streams_(std::move(streams)),
      lengths_(streams_.size(), 0),
      microSecondsPerFrame_(microSecondsPerFrame) {
  // A constructor cannot return an error, so it is kept for the first Add or Finish to report.
  failed_ = WriteHeaders() != AVIERR_OK;
}

bool AviWriter::Put(const void* data, size_t size) {
  if (!PutAt(at_, data, size)) return false;
  at_ += size;
  return true;
}

// A chunk's header, body and pad in one call, however the kernel splits it.
bool AviWriter::PutChunk(const uint32_t (&header)[2], const void* data, uint32_t size) {
  static const uint8_t pad = 0;
  iovec pieces[3] = {{const_cast<uint32_t*>(header), sizeof header},
                     {const_cast<void*>(data), size},
                     {const_cast<uint8_t*>(&pad), size % 2}};
  iovec* next = pieces;
  int left = 3;
  while (left > 0) {
    ssize_t put = pwritev(file_, next, left, static_cast<off_t>(at_));
    if (put <= 0) return false;
    at_ += static_cast<uint64_t>(put);
    auto done = static_cast<size_t>(put);
    // Skips the pieces fully written and shortens the one cut in two: of 8 + 5 + 1 bytes with 10
    // written, 3 data bytes and the pad remain. An empty pad is skipped too; sent alone it would
    // write 0 bytes and look like a failure.
    for (; left > 0 && done >= next->iov_len; --left, ++next) done -= next->iov_len;
    if (left > 0) {
      next->iov_base = static_cast<uint8_t*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  if (at_ - writtenBack_ >= kWritebackStep) {
    // Only starts the writing and does not wait for it. The result is ignored because the data is
    // already with the kernel.
    sync_file_range(file_, static_cast<off_t>(writtenBack_), static_cast<off_t>(at_ - writtenBack_),
                    SYNC_FILE_RANGE_WRITE);
    writtenBack_ = at_;
  }
  return true;
}

bool AviWriter::PutAt(uint64_t offset, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t put = pwrite(file_, bytes, size, static_cast<off_t>(offset));
    if (put <= 0) return false;
    bytes += put;
    offset += static_cast<uint64_t>(put);
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Everything before the movie's chunks, with room left for the counts.
HRESULT AviWriter::WriteHeaders() {
  auto chunk = [](std::vector<uint8_t>& out, const char* id, const void* data, size_t size) {
    const uint32_t header[2] = {Id(id), static_cast<uint32_t>(size)};
    // One resize, which also zeroes the pad byte of an odd body.
    const size_t at = out.size();
    out.resize(at + sizeof header + size + size % 2);
    std::memcpy(out.data() + at, header, sizeof header);
    if (size != 0) std::memcpy(out.data() + at + sizeof header, data, size);
  };
  std::vector<uint8_t> list;
  // Written as zeros to hold the place; Finish overwrites it at the same offset.
  AviMainHeader main{};
  chunk(list, "avih", &main, sizeof main);
  for (const AviWriterStream& stream : streams_) {
    std::vector<uint8_t> strl;
    uint32_t type = Id("strl");
    strl.insert(strl.end(), reinterpret_cast<const uint8_t*>(&type), reinterpret_cast<const uint8_t*>(&type) + 4);
    chunk(strl, "strh", &stream.header, sizeof stream.header);
    chunk(strl, "strf", stream.format.data(), stream.format.size());
    // The stored size counts the closing zero, so a name of 5 letters takes 6 bytes. Finish
    // repeats this sum and must change along with it.
    if (!stream.name.empty()) chunk(strl, "strn", stream.name.c_str(), stream.name.size() + 1);
    chunk(list, "LIST", strl.data(), strl.size());
  }
  std::vector<uint8_t> head;
  uint32_t words[3] = {Id("RIFF"), 0, Id("AVI ")};
  head.insert(head.end(), reinterpret_cast<uint8_t*>(words), reinterpret_cast<uint8_t*>(words) + sizeof words);
  uint32_t hdrl[3] = {Id("LIST"), static_cast<uint32_t>(list.size() + 4), Id("hdrl")};
  head.insert(head.end(), reinterpret_cast<uint8_t*>(hdrl), reinterpret_cast<uint8_t*>(hdrl) + sizeof hdrl);
  head.insert(head.end(), list.begin(), list.end());
  uint32_t movi[3] = {Id("LIST"), 0, Id("movi")};
  head.insert(head.end(), reinterpret_cast<uint8_t*>(movi), reinterpret_cast<uint8_t*>(movi) + sizeof movi);
  // Points at the word 'movi' itself, from which both the list's size and the index offsets count.
  // The first chunk therefore has offset 4.
  movieStart_ = head.size() - 4;
  return Put(head.data(), head.size()) ? AVIERR_OK : AVIERR_FILEWRITE;
}

HRESULT AviWriter::Add(size_t stream, const void* data, uint32_t size, bool key, uint32_t samples) {
  if (failed_ || stream >= streams_.size()) return AVIERR_FILEWRITE;
  // Counts the chunk, a possible pad and the whole index with this entry, so that Finish still has
  // room after any chunk accepted here.
  uint64_t needed = at_ + kChunkHeader + size + 1 + (index_.size() + 1) * sizeof(AviIndexEntry) + kChunkHeader;
  if (needed > kLargestFile) return AVIERR_FILEWRITE;
  uint32_t id = ChunkId(stream, streams_[stream].header.type, CompressionOf(streams_[stream]));
  // Must come before PutChunk, which moves `at_` past the chunk the entry points to.
  index_.push_back(AviIndexEntry{id, key ? kAviKeyFrame : 0, static_cast<uint32_t>(at_ - movieStart_), size});
  const uint32_t header[2] = {id, size};
  if (!PutChunk(header, data, size)) {
    failed_ = true;
    return AVIERR_FILEWRITE;
  }
  // Counts samples, not chunks: a sound block of 22050 samples adds 22050.
  lengths_[stream] += samples;
  largestChunk_ = std::max(largestChunk_, size);
  return AVIERR_OK;
}

HRESULT AviWriter::Finish() {
  if (failed_) return AVIERR_FILEWRITE;
  // Taken before the index is appended, because 'idx1' lies outside the movie list; the RIFF size
  // below is taken after, because it includes it.
  auto movieSize = static_cast<uint32_t>(at_ - movieStart_);
  uint32_t indexHeader[2] = {Id("idx1"), static_cast<uint32_t>(index_.size() * sizeof(AviIndexEntry))};
  if (!Put(indexHeader, sizeof indexHeader) || !Put(index_.data(), index_.size() * sizeof(AviIndexEntry))) {
    return AVIERR_FILEWRITE;
  }
  auto riffSize = static_cast<uint32_t>(at_ - kChunkHeader);
  bool written = PutAt(4, &riffSize, 4) && PutAt(movieStart_ - 4, &movieSize, 4);
  // The counts in the main header and in each stream header.
  AviMainHeader main{};
  main.microSecondsPerFrame = microSecondsPerFrame_;
  main.flags = kHasIndex | kInterleaved;
  main.streams = static_cast<uint32_t>(streams_.size());
  main.suggestedBufferSize = largestChunk_;
  // Walks the layout WriteHeaders produced: 12 + 12 + 8 + 56 puts the first stream's list at 88
  // and its header's data at 108.
  uint64_t at = 12 + 12 + kChunkHeader + sizeof main;  // RIFF, hdrl, avih
  for (size_t i = 0; i < streams_.size(); ++i) {
    AviStreamHeader header = streams_[i].header;
    header.length = lengths_[i];
    header.suggestedBufferSize = largestChunk_;
    if (header.type == streamtypeVIDEO) {
      main.totalFrames = std::max(main.totalFrames, lengths_[i]);
      BITMAPINFOHEADER format{};
      std::memcpy(&format, streams_[i].format.data(), sizeof format);
      main.width = static_cast<uint32_t>(format.biWidth);
      // Rows stored from the top give a negative height in the format, but the main header takes
      // the plain size.
      main.height = static_cast<uint32_t>(std::abs(format.biHeight));
    }
    written = written && PutAt(at + 12 + kChunkHeader, &header, sizeof header);
    size_t strl =
        4 + kChunkHeader + sizeof header + kChunkHeader + streams_[i].format.size() + (streams_[i].format.size() & 1);
    // Adding 2 and clearing the low bit counts the closing zero and rounds up to even: 4 letters
    // and 5 letters both take 6 bytes.
    if (!streams_[i].name.empty()) strl += kChunkHeader + ((streams_[i].name.size() + 2) & ~size_t{1});
    at += kChunkHeader + strl;
  }
  // Written after the loop, which gathers the frame count and picture size from the video streams.
  written = written && PutAt(12 + 12 + kChunkHeader, &main, sizeof main);
  return written ? AVIERR_OK : AVIERR_FILEWRITE;
}

}  // namespace platform
