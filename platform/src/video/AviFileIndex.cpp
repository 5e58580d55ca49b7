/*
 * Builds the list of samples of each stream in an AVI file: where its data lies, how long it is
 * and whether it is a key frame. ReadAviIndex goes through the RIFF parts, takes the streams from
 * the header list and notes where the movie lists are. The samples then come from one of three
 * sources: the streams' own indexes if every stream has one, else the 'idx1' chunk of the first
 * part, else a walk over the movie list itself. Sizes and offsets come from the file, so they are
 * checked against the enclosing range before use.
 */
#include "video/AviFileIndex.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "video/RiffChunks.h"

namespace platform {
namespace {

constexpr size_t kListType = 4;
// The header list is small; a bigger one is not a file this reader knows.
constexpr uint32_t kMostHeaderList = 1u << 20;
// Bounds the recursion, which the nesting in the file would otherwise decide.
constexpr int kDeepestList = 8;
// Chunk ids name their stream with two decimal digits, so 0 to 99 is all they can reach.
constexpr uint32_t kMostStreams = 100;

// The id was loaded little-endian, so its lowest byte is the first character: '01wb' gives 1. An
// id that does not start with two digits, such as 'JUNK', gives -1.
int StreamOf(uint32_t chunkId) {
  auto a = static_cast<char>(chunkId & 0xFF);
  auto b = static_cast<char>((chunkId >> 8) & 0xFF);
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

template <typename Record>
Record RecordAt(const uint8_t* data) {
  // Copied out, because a record inside a chunk need not be aligned for its type. The caller must
  // have checked that enough bytes are there.
  Record record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

// What the header list tells: the streams, and each one's 'indx' entries
// (none without one).
struct Headers {
  // Runs parallel to superIndexes: WalkHeaders adds to both together, so the same position means
  // the same stream.
  std::vector<AviStreamIndex>* streams;
  std::vector<std::vector<AviSuperIndexEntry>> superIndexes;
};

// An 'indx' of another kind than whole-frame 'ix##' chunks is left aside,
// so the file's other index serves.
bool ReadSuperIndex(const Chunk& chunk, std::vector<AviSuperIndexEntry>* entries) {
  if (chunk.size < sizeof(AviIndexHeader)) return false;
  auto header = RecordAt<AviIndexHeader>(chunk.data);
  // Dividing the room left, instead of multiplying the count, keeps a huge count from overflowing.
  // It also bounds the resize below.
  if (header.entriesInUse > (chunk.size - sizeof header) / sizeof(AviSuperIndexEntry)) return false;
  if (header.longsPerEntry != sizeof(AviSuperIndexEntry) / 4 || header.type != kAviIndexOfIndexes ||
      header.subType != 0) {
    // Still a success: the entries stay as they were, and a stream without any makes ReadAviIndex
    // turn to another source.
    return true;
  }
  entries->resize(header.entriesInUse);
  std::memcpy(entries->data(), chunk.data + sizeof header, entries->size() * sizeof(AviSuperIndexEntry));
  return true;
}

// Goes through the chunks of a list and calls itself for lists inside. A 'strl' list adds a stream
// before its content is walked, so the 'strh', 'strf', 'strn' and 'indx' chunks that follow
// describe the last stream added. Such chunks before the first stream are ignored.
HRESULT WalkHeaders(const uint8_t* data, size_t size, int depth, Headers* headers) {
  if (depth > kDeepestList) return AVIERR_BADFORMAT;
  std::vector<AviStreamIndex>* streams = headers->streams;
  ChunkWalker walker(data, size);
  while (auto chunk = walker.Next()) {
    if (chunk->id == "LIST") {
      if (chunk->size < kListType) return AVIERR_BADFORMAT;
      if (FourCc(chunk->data) == "strl") {
        if (streams->size() >= kMostStreams) return AVIERR_BADFORMAT;
        streams->emplace_back();
        headers->superIndexes.emplace_back();
      }
      HRESULT inner = WalkHeaders(chunk->data + kListType, chunk->size - kListType, depth + 1, headers);
      if (inner != AVIERR_OK) return inner;
    } else if (chunk->id == "strh" && !streams->empty()) {
      if (chunk->size < sizeof(AviStreamHeader)) return AVIERR_BADFORMAT;
      streams->back().header = RecordAt<AviStreamHeader>(chunk->data);
    } else if (chunk->id == "strf" && !streams->empty()) {
      streams->back().format.assign(chunk->data, chunk->data + chunk->size);
    } else if (chunk->id == "strn" && !streams->empty()) {
      streams->back().name.assign(reinterpret_cast<const char*>(chunk->data),
                                  strnlen(reinterpret_cast<const char*>(chunk->data), chunk->size));
    } else if (chunk->id == "indx" && !streams->empty()) {
      if (!ReadSuperIndex(*chunk, &headers->superIndexes.back())) return AVIERR_BADFORMAT;
    }
  }
  // Next stops both at the end and at a broken chunk; Failed tells the two apart.
  return walker.Failed() ? AVIERR_FILEREAD : AVIERR_OK;
}

// A size of 0 stands for no movie list found yet in this part.
struct Movie {
  uint64_t start;  // of the list's data, after its type
  uint64_t size;
};

void AddSample(std::vector<AviStreamIndex>* streams, uint32_t chunkId, uint64_t offset, uint32_t size, bool key) {
  int stream = StreamOf(chunkId);
  // Chunks that belong to no known stream are skipped without an error.
  if (stream < 0 || static_cast<size_t>(stream) >= streams->size()) return;
  (*streams)[static_cast<size_t>(stream)].samples.push_back(AviSample{offset, size, key});
}

// Chunk by chunk, for movie lists without an index; every sample counts as a key.
HRESULT WalkMovie(int file, uint64_t start, uint64_t size, int depth, std::vector<AviStreamIndex>* streams) {
  if (depth > kDeepestList) return AVIERR_BADFORMAT;
  uint64_t at = start;
  uint64_t end = start + size;
  while (end - at >= kChunkHeader) {
    uint8_t head[kChunkHeader + kListType];
    if (!ReadFileAt(file, at, head, kChunkHeader)) return AVIERR_FILEREAD;
    uint32_t chunkSize = Read32(head + 4);
    if (chunkSize > end - at - kChunkHeader) return AVIERR_FILEREAD;
    if (FourCc(head) == "LIST") {
      if (chunkSize < kListType) return AVIERR_BADFORMAT;
      // The content of an inner list is walked as if it stood in the outer one; its samples keep
      // their file order.
      HRESULT inner = WalkMovie(file, at + kChunkHeader + kListType, chunkSize - kListType, depth + 1, streams);
      if (inner != AVIERR_OK) return inner;
    } else {
      AddSample(streams, Read32(head), at + kChunkHeader, chunkSize, true);
    }
    at += kChunkHeader + chunkSize + (chunkSize & 1);
  }
  return AVIERR_OK;
}

HRESULT ReadIndex(int file, uint64_t offset, uint32_t size, const Movie& movie, std::vector<AviStreamIndex>* streams) {
  // The division drops an incomplete entry at the end.
  std::vector<AviIndexEntry> entries(size / sizeof(AviIndexEntry));
  if (!ReadFileAt(file, offset, entries.data(), entries.size() * sizeof(AviIndexEntry))) return AVIERR_FILEREAD;
  // Offsets count from the movie list's type, or now and then from the
  // file's start.
  uint64_t base = movie.start - kListType;
  // With movie.start 2060, the base is 2056 and a first offset of 4 leads to the chunk at 2060. A
  // first offset of 2060 can already be the place in the file, so the base becomes 0. The first
  // entry decides for all.
  if (!entries.empty() && entries.front().offset >= movie.start) base = 0;
  for (const AviIndexEntry& entry : entries) {
    // These entries point at lists that group chunks, not at a stream's data.
    if (FourCc(reinterpret_cast<const uint8_t*>(&entry.chunkId)) == "rec ") continue;
    uint64_t chunk = base + entry.offset;
    // The offset leads to the chunk's header, so header and data must both fit in the movie list.
    // One entry outside refuses the file.
    if (chunk < movie.start || chunk + kChunkHeader + entry.size > movie.start + movie.size) return AVIERR_BADFORMAT;
    AddSample(streams, entry.chunkId, chunk + kChunkHeader, entry.size, (entry.flags & kAviKeyFrame) != 0);
  }
  return AVIERR_OK;
}

bool InsideMovie(const std::vector<Movie>& movies, uint64_t data, uint32_t size) {
  for (const Movie& movie : movies) {
    // The data follows its own chunk header, so it cannot start earlier than that. The size is
    // compared with the room left, once data is known not to lie past the end, so nothing wraps.
    if (data >= movie.start + kChunkHeader && data <= movie.start + movie.size &&
        size <= movie.start + movie.size - data) {
      return true;
    }
  }
  return false;
}

// One 'ix##' chunk of a stream: its samples, whose offsets count from the
// chunk's base, each lying inside a movie list.
HRESULT ReadStandardIndex(int file, uint64_t fileSize, const AviSuperIndexEntry& part, const std::vector<Movie>& movies,
                          AviStreamIndex* stream) {
  uint64_t offset = uint64_t{part.offsetHigh} << 32 | part.offsetLow;
  // The order matters: the subtraction is only valid once offset is known not to exceed fileSize.
  if (offset > fileSize || fileSize - offset < kChunkHeader + sizeof(AviIndexHeader)) return AVIERR_FILEREAD;
  uint8_t head[kChunkHeader];
  AviIndexHeader header;
  if (!ReadFileAt(file, offset, head, sizeof head) || !ReadFileAt(file, offset + sizeof head, &header, sizeof header)) {
    return AVIERR_FILEREAD;
  }
  uint32_t size = Read32(head + 4);
  if (size > fileSize - offset - kChunkHeader) return AVIERR_FILEREAD;
  // The entry count is checked here, before it sets the size of the vector below.
  if (FourCc(head).substr(0, 2) != "ix" || size < sizeof header || header.longsPerEntry != 2 ||
      header.type != kAviIndexOfChunks || header.subType != 0 ||
      header.entriesInUse > (size - sizeof header) / sizeof(AviStandardIndexEntry)) {
    return AVIERR_BADFORMAT;
  }
  uint64_t base = uint64_t{header.words[1]} << 32 | header.words[0];
  // With base no larger than the file, adding a 32-bit offset cannot overflow.
  if (base > fileSize) return AVIERR_BADFORMAT;
  std::vector<AviStandardIndexEntry> entries(header.entriesInUse);
  if (!ReadFileAt(file, offset + sizeof head + sizeof header, entries.data(),
                  entries.size() * sizeof(AviStandardIndexEntry))) {
    return AVIERR_FILEREAD;
  }
  for (const AviStandardIndexEntry& entry : entries) {
    uint64_t data = base + entry.offset;
    // The size field also carries the delta flag, which has to be masked out to get the length. A
    // sample without the flag is a key frame.
    uint32_t bytes = entry.size & ~kAviDeltaFrame;
    if (!InsideMovie(movies, data, bytes)) return AVIERR_BADFORMAT;
    stream->samples.push_back(AviSample{data, bytes, (entry.size & kAviDeltaFrame) == 0});
  }
  return AVIERR_OK;
}

}  // namespace

// Reads exactly size bytes or fails. pread may return fewer than asked, hence the loop; the end of
// the file and an error both give false, with the buffer perhaps partly filled. It does not move
// the descriptor's position, so streams can share one descriptor.
bool ReadFileAt(int file, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t got = pread(file, out, size, static_cast<off_t>(offset));
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return true;
}

HRESULT ReadAviIndex(int file, std::vector<AviStreamIndex>* streams) {
  struct stat info {};
  if (fstat(file, &info) != 0) return AVIERR_FILEREAD;
  auto fileSize = static_cast<uint64_t>(info.st_size);
  streams->clear();
  Headers headers{streams, {}};
  // With every stream's own index the others are not read.
  auto ownIndexes = [&headers] {
    // All or nothing: if one stream lacks its own index, the shared sources serve every stream,
    // and no sample is added from two places. The test for empty is needed because all_of is true
    // for no streams.
    return !headers.superIndexes.empty() &&
           std::all_of(headers.superIndexes.begin(), headers.superIndexes.end(),
                       [](const auto& entries) { return !entries.empty(); });
  };
  std::vector<Movie> movies;
  uint64_t at = 0;
  bool first = true;
  // A large file is several RIFF parts: "AVI " and then "AVIX" ones.
  while (fileSize - at >= kChunkHeader + kListType) {
    uint8_t riff[kChunkHeader + kListType];
    if (!ReadFileAt(file, at, riff, sizeof riff)) return AVIERR_FILEREAD;
    if (FourCc(riff) != "RIFF" || FourCc(riff + kChunkHeader) != (first ? "AVI " : "AVIX")) {
      return first ? AVIERR_BADFORMAT : AVIERR_OK;
    }
    uint64_t riffSize = Read32(riff + 4);
    // The RIFF size counts the type but not the chunk header before it.
    if (riffSize < kListType || riffSize > fileSize - at - kChunkHeader) return AVIERR_FILEREAD;
    uint64_t end = at + kChunkHeader + riffSize;
    Movie movie{0, 0};
    bool indexed = false;
    for (uint64_t chunk = at + sizeof riff; end - chunk >= kChunkHeader;) {
      uint8_t head[kChunkHeader + kListType];
      if (!ReadFileAt(file, chunk, head, kChunkHeader)) return AVIERR_FILEREAD;
      uint32_t size = Read32(head + 4);
      if (size > end - chunk - kChunkHeader) return AVIERR_FILEREAD;
      uint64_t data = chunk + kChunkHeader;
      if (FourCc(head) == "LIST" && size >= kListType) {
        if (!ReadFileAt(file, data, head + kChunkHeader, kListType)) return AVIERR_FILEREAD;
        std::string_view type = FourCc(head + kChunkHeader);
        if (type == "hdrl" && first) {
          // Checked before the list is read into memory as a whole.
          if (size > kMostHeaderList) return AVIERR_BADFORMAT;
          std::vector<uint8_t> list(size - kListType);
          if (!ReadFileAt(file, data + kListType, list.data(), list.size())) return AVIERR_FILEREAD;
          HRESULT read = WalkHeaders(list.data(), list.size(), 0, &headers);
          if (read != AVIERR_OK) return read;
        } else if (type == "movi") {
          movie = Movie{data + kListType, size - kListType};
          movies.push_back(movie);
        }
      } else if (FourCc(head) == "idx1" && first && movie.size > 0 && !ownIndexes()) {
        HRESULT read = ReadIndex(file, data, size, movie, streams);
        if (read != AVIERR_OK) return read;
        indexed = true;
      }
      chunk = data + size + (size & 1);
    }
    if (streams->empty()) return AVIERR_BADFORMAT;
    // Serves a first part without a usable 'idx1', and the later parts, whose 'idx1' is not read.
    if (!indexed && movie.size > 0 && !ownIndexes()) {
      HRESULT read = WalkMovie(file, movie.start, movie.size, 0, streams);
      if (read != AVIERR_OK) return read;
    }
    first = false;
    at = end + (riffSize & 1);
  }
  // Left until last, because an index may point into the movie list of a later part, and
  // InsideMovie needs all of them.
  if (!ownIndexes()) return AVIERR_OK;
  for (size_t stream = 0; stream < streams->size(); ++stream) {
    for (const AviSuperIndexEntry& part : headers.superIndexes[stream]) {
      HRESULT read = ReadStandardIndex(file, fileSize, part, movies, &(*streams)[stream]);
      if (read != AVIERR_OK) return read;
    }
  }
  return AVIERR_OK;
}

}  // namespace platform
