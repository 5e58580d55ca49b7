/*
 * Turns an AVI file in memory into a clip that can draw each of its frames as a device-independent
 * bitmap. Parse checks the outer header and lets Walk go through the nested chunks, which gathers
 * the first video stream's format and the place of its frames in a Found. The format is then
 * checked, and the clip takes its own copy of the file, from which Draw reads. Stream header,
 * format and frames must come in that order, as frames met before a format are passed over.
 */
#include "controls/common/AviClip.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "gdi/DibFormat.h"
#include "video/RiffChunks.h"

namespace platform {

namespace {

constexpr size_t kMainHeaderSize = 56;
constexpr size_t kStreamTypeSize = 4;
constexpr int kMostSide = 4096;
constexpr DWORD kMostColors = 256;
constexpr UINT kDefaultFrameTime = 100;
constexpr UINT kLeastFrameTime = 10;

// Lives only during Parse: format points into the caller's data, while frames holds offsets that
// stay right for the clip's copy.
struct Found {
  uint32_t microSecondsPerFrame = 0;
  int streams = 0;
  int videoStream = -1;
  const uint8_t* format = nullptr;
  size_t formatSize = 0;
  std::vector<size_t> frames;  // offsets from the file's start
};

// Rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes, padded to 32, so 5 rows need
// 160.
size_t FrameBytes(const BITMAPINFOHEADER& header) {
  return DibFormat::AlignedRowBytes(header.biWidth, header.biBitCount) * static_cast<size_t>(header.biHeight);
}

// A frame's id is the stream's number in two digits followed by "db" or "dc", such as "01dc" for
// stream 1. The number is -1 until a video stream is found, and then nothing matches.
bool IsVideoFrame(std::string_view id, int stream) {
  if (stream < 0 || stream > 99) return false;
  char digits[3] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10), '\0'};
  return id.substr(0, 2) == digits && (id.substr(2) == "db" || id.substr(2) == "dc");
}

// A frame chunk of the video stream; false when it is too short to hold a
// frame of the stream's format.
bool AddFrame(const Chunk& chunk, const uint8_t* file, Found& found) {
  BITMAPINFOHEADER header;
  // Copied rather than cast, because a chunk's data need not be aligned for the structure.
  std::memcpy(&header, found.format, sizeof header);
  if (chunk.size == 0) {
    // An empty chunk shows the frame before it again.
    if (!found.frames.empty()) found.frames.push_back(found.frames.back());
    return true;
  }
  // Draw hands over the bits without a length, so this check is what keeps it from reading past a
  // frame. Longer chunks are accepted.
  if (chunk.size < FrameBytes(header)) return false;
  found.frames.push_back(static_cast<size_t>(chunk.data - file));
  return true;
}

// Calls itself for each list. data and size narrow to the list's content, while file stays at the
// start of the whole file so that the offsets count from there.
bool Walk(const uint8_t* data, size_t size, const uint8_t* file, Found& found) {
  ChunkWalker walker(data, size);
  // The first video stream's format follows its header in the same list.
  bool videoFormatNext = false;
  while (auto chunk = walker.Next()) {
    if (chunk->id == "LIST") {
      if (chunk->size < kStreamTypeSize) return false;
      // Counted on entering the stream's list, so the header inside it belongs to stream streams -
      // 1. With sound first and video second, the video is stream 1.
      if (FourCc(chunk->data) == "strl") ++found.streams;
      if (!Walk(chunk->data + kStreamTypeSize, chunk->size - kStreamTypeSize, file, found)) return false;
    } else if (chunk->id == "avih" && chunk->size >= kMainHeaderSize) {
      found.microSecondsPerFrame = Read32(chunk->data);
    } else if (chunk->id == "strh" && chunk->size >= kStreamTypeSize && FourCc(chunk->data) == "vids" &&
               found.videoStream < 0) {
      found.videoStream = found.streams - 1;
      videoFormatNext = true;
    } else if (chunk->id == "strf" && videoFormatNext) {
      found.format = chunk->data;
      found.formatSize = chunk->size;
      // Formats of later streams in the file are thereby ignored.
      videoFormatNext = false;
    } else if (IsVideoFrame(chunk->id, found.videoStream) && found.format != nullptr &&
               found.formatSize >= sizeof(BITMAPINFOHEADER) && !AddFrame(*chunk, file, found)) {
      return false;
    }
  }
  return !walker.Failed();
}

bool UsableFormat(const BITMAPINFOHEADER& header, size_t formatSize, DWORD& colors) {
  // biSize may exceed the plain header, as longer header versions exist, but it must lie within
  // the chunk because the colour table is found behind it.
  if (header.biSize < sizeof header || header.biSize > formatSize) return false;
  // A height below 1 also rules out top-down pictures. The upper limit keeps a frame to 4096 * 4 *
  // 4096 bytes, 64 MiB, which fits biSizeImage.
  if (header.biWidth < 1 || header.biWidth > kMostSide || header.biHeight < 1 || header.biHeight > kMostSide) {
    return false;
  }
  if (header.biCompression != BI_RGB) return false;
  WORD bits = header.biBitCount;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // For 8 bits, a count of 0 means the full 256 colours; deeper formats carry no table here.
  colors = bits == 8 ? (header.biClrUsed != 0 ? header.biClrUsed : kMostColors) : 0;
  // The count is limited before it is multiplied, and biSize was checked above, so the subtraction
  // cannot wrap. 16 colours need 64 bytes behind the header.
  return colors <= kMostColors && formatSize - header.biSize >= colors * sizeof(RGBQUAD);
}

}  // namespace

std::optional<AviClip> AviClip::Parse(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kChunkHeader + kStreamTypeSize) return std::nullopt;
  if (FourCc(data) != "RIFF" || FourCc(data + kChunkHeader) != "AVI ") return std::nullopt;
  size_t riffSize = Read32(data + 4);
  // The check at the top makes sure that this subtraction cannot wrap. Bytes behind the RIFF chunk
  // are allowed and not walked.
  if (riffSize > size - kChunkHeader || riffSize < kStreamTypeSize) return std::nullopt;
  Found found;
  if (!Walk(data + kChunkHeader + kStreamTypeSize, riffSize - kStreamTypeSize, data, found)) {
    return std::nullopt;
  }
  if (found.format == nullptr || found.formatSize < sizeof(BITMAPINFOHEADER) || found.frames.empty()) {
    return std::nullopt;
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, found.format, sizeof header);
  DWORD colors = 0;
  if (!UsableFormat(header, found.formatSize, colors)) return std::nullopt;
  // Must be worked out before biSize is overwritten below, as the table lies behind the file's own
  // header, whatever its length.
  const uint8_t* palette = found.format + header.biSize;
  AviClip clip;
  size_t infoBytes = sizeof header + colors * sizeof(RGBQUAD);
  // Rounded up to units of four bytes: a 40-byte header with 256 colours is 1064 bytes, or 266
  // units.
  clip.info_.assign((infoBytes + 3) / 4, 0);
  header.biSize = sizeof header;
  header.biClrUsed = colors;
  header.biSizeImage = static_cast<DWORD>(FrameBytes(header));
  std::memcpy(clip.info_.data(), &header, sizeof header);
  std::memcpy(reinterpret_cast<uint8_t*>(clip.info_.data()) + sizeof header, palette, colors * sizeof(RGBQUAD));
  clip.data_.assign(data, data + size);
  clip.frames_ = std::move(found.frames);
  // Microseconds become whole milliseconds: 66667 gives 66, while 5000 gives 5 and is raised to
  // 10. Anything below 1000 gives 0 and takes the default of 100.
  UINT time = found.microSecondsPerFrame / 1000;
  clip.frameTime_ = time == 0 ? kDefaultFrameTime : std::max(time, kLeastFrameTime);
  return clip;
}

void AviClip::Draw(HDC dc, int frame, int x, int y) const {
  // A frame number out of range draws nothing.
  if (frame < 0 || frame >= FrameCount()) return;
  const uint8_t* bits = data_.data() + frames_[static_cast<size_t>(frame)];
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(Width()), static_cast<DWORD>(Height()), 0, 0, 0,
                    static_cast<UINT>(Height()), bits, reinterpret_cast<const BITMAPINFO*>(info_.data()),
                    DIB_RGB_COLORS);
}

}  // namespace platform
