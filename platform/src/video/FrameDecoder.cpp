/*
 * Parses the stored format block of a video stream and turns its samples into 24-bit pictures with
 * the bottom row first. VideoFormat::Of reads and bounds the header and palette, Decodable then
 * narrows the result to what the decoders handle, and DecodeSample picks one of three decoders by
 * compression. The decoders trust the format's sizes, so both checks come before any decoding.
 * They write straight into the caller's buffer, and a sample that fails midway can leave it partly
 * changed.
 */
#include "video/FrameDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// After <cstdio>: jpeglib.h uses FILE without declaring it.
#include <jpeglib.h>

#include "platform/video.h"

namespace platform {
namespace {

constexpr DWORD kMjpg = mmioFOURCC('M', 'J', 'P', 'G');
// At this limit a picture takes 49152 * 16384 = 805306368 bytes, which still fits the 32-bit
// biSizeImage.
constexpr int kMostSide = 16384;
constexpr size_t kMostColors = 256;

// Stored rows are padded to whole 32-bit words: 10 pixels of 1 bit give (10 + 31) / 32 * 4 = 4
// bytes, and 5 pixels of 24 bits give 151 / 32 * 4 = 16.
size_t SourceStride(const VideoFormat& format) {
  return (static_cast<size_t>(format.width) * format.bits + 31) / 32 * 4;
}

// Row 0 is the bottom of the picture and the first in memory, so a decoder that reads from the top
// has to pass height - 1 - y.
uint8_t* Row(const VideoFormat& format, uint8_t* picture, int fromBottom) {
  return picture + static_cast<size_t>(fromBottom) * format.PictureStride();
}

void PutColor(uint8_t* pixel, const RGBQUAD& color) {
  pixel[0] = color.rgbBlue;
  pixel[1] = color.rgbGreen;
  pixel[2] = color.rgbRed;
}

// The palette may be shorter than the bit depth allows. With 16 colours in an 8-bit format, index
// 16 fails here and the whole sample is refused.
bool PutIndex(const VideoFormat& format, uint8_t* pixel, unsigned index) {
  if (index >= format.palette.size()) return false;
  PutColor(pixel, format.palette[index]);
  return true;
}

bool DecodeRaw(const VideoFormat& format, const uint8_t* data, size_t size, uint8_t* picture) {
  size_t stride = SourceStride(format);
  // Every stored row has to be there before any is read; bytes past the last row are ignored.
  if (size < stride * static_cast<size_t>(format.height)) return false;
  for (int y = 0; y < format.height; ++y) {
    const uint8_t* in = data + stride * static_cast<size_t>(y);
    uint8_t* out = Row(format, picture, format.topDown ? format.height - 1 - y : y);
    if (format.bits == 24) {
      // Only the pixels are copied, so the padding at the end of the picture's row keeps what it
      // held.
      std::memcpy(out, in, static_cast<size_t>(format.width) * 3);
      continue;
    }
    for (int x = 0; x < format.width; ++x, out += 3) {
      switch (format.bits) {
        case 1:
        case 4:
        case 8: {
          unsigned perByte = 8u / format.bits;
          // The leftmost pixel sits in the highest bits. At 4 bits there are two to a byte: x = 0
          // gives shift 4, the high half, and x = 1 gives shift 0, the low half.
          unsigned shift = 8u - format.bits * (static_cast<unsigned>(x) % perByte + 1);
          unsigned index = (in[static_cast<unsigned>(x) / perByte] >> shift) & ((1u << format.bits) - 1);
          if (!PutIndex(format, out, index)) return false;
          break;
        }
        case 16: {
          // Five bits each of blue, green and red from the bottom up, with the top bit unused.
          // Scaling by 255 / 31 makes 31 a full 255, and 16 becomes 131.
          unsigned value = in[x * 2] | in[x * 2 + 1] << 8;
          out[0] = static_cast<uint8_t>((value & 0x1F) * 255 / 31);
          out[1] = static_cast<uint8_t>(((value >> 5) & 0x1F) * 255 / 31);
          out[2] = static_cast<uint8_t>(((value >> 10) & 0x1F) * 255 / 31);
          break;
        }
        default: {
          // A 32-bit pixel holds blue, green, red and a fourth byte, which is dropped.
          const uint8_t* source = in + static_cast<size_t>(x) * (format.bits / 8);
          std::memcpy(out, source, 3);
          break;
        }
      }
    }
  }
  return true;
}

// RLE8 and RLE4: runs and escapes, rows from the bottom; a run or a move
// past the picture is damage.
bool DecodeRle(const VideoFormat& format, const uint8_t* data, size_t size, uint8_t* picture) {
  bool four = format.compression == BI_RLE4;
  int x = 0;
  int y = 0;
  size_t at = 0;
  // Each pixel goes through this one bounds check. x may rest at the width and y at the height
  // after a full row or the last end of line; only a further pixel there is an error.
  auto put = [&](unsigned index) {
    if (x >= format.width || y >= format.height) return false;
    return PutIndex(format, Row(format, picture, y) + static_cast<size_t>(x++) * 3, index);
  };
  while (at + 2 <= size) {
    unsigned count = data[at];
    unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        // An RLE4 run alternates the two halves of its byte, high half first: count 5 with value
        // 0x12 gives 1, 2, 1, 2, 1.
        unsigned index = four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value;
        if (!put(index)) return false;
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      // A move: the next two bytes go right and up. The pixels passed over are not written, so
      // they keep the picture of the frame before.
      if (at + 2 > size) return false;
      x += data[at];
      y += data[at + 1];
      at += 2;
      if (x > format.width || y > format.height) return false;
    } else {
      // A literal stretch of `value` pixels. In RLE4 two share a byte, so 5 pixels take (5 + 1) /
      // 2 = 3 bytes.
      size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > size) return false;
      for (unsigned i = 0; i < value; ++i) {
        unsigned index = four ? (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0xF) : data[at + i];
        if (!put(index)) return false;
      }
      // Literals are padded to an even length, so 3 bytes advance by 4. If the final pad byte is
      // absent, `at` passes the end and the loop stops.
      at += (bytes + 1) & ~size_t{1};
    }
  }
  // Data that runs out without an end-of-bitmap code is still accepted.
  return true;
}

// The manager has to stay the first member: libjpeg hands back only a pointer to it, and JpegExit
// casts that to the whole struct.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg's own error_exit ends the process, and a replacement must not return. The jump skips
// destructors, so no object that needs one may live between setjmp and the libjpeg calls.
void JpegExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); }
// Drops warnings and trace messages, so damage that libjpeg can recover from does not fail the
// frame.
void JpegQuiet(j_common_ptr, int) {}

// libjpeg-turbo brings the standard Huffman tables when a frame has none,
// as Motion JPEG frames often have not.
bool DecodeJpeg(const VideoFormat& format, const uint8_t* data, size_t size, uint8_t* picture) {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegExit;
  failure.manager.emit_message = JpegQuiet;
  // Set before the first call that can fail. An error in any later libjpeg call lands here, and
  // the zeroed `info` can be destroyed even when its creation failed.
  if (setjmp(failure.back) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  // The frame carries its own size, and the buffer was laid out for the format's. A mismatch has
  // to stop here, before a row is written.
  if (static_cast<int>(info.output_width) != format.width || static_cast<int>(info.output_height) != format.height) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    // JPEG rows come from the top: in a picture 100 high, scanline 0 goes to row 99.
    JSAMPROW row = Row(format, picture, format.height - 1 - static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::optional<VideoFormat> VideoFormat::Of(const std::vector<uint8_t>& bytes) {
  BITMAPINFOHEADER header;
  if (bytes.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, bytes.data(), sizeof header);
  // A header longer than BITMAPINFOHEADER is accepted; its extra fields are skipped, and the
  // palette is looked for after biSize bytes.
  if (header.biSize < sizeof header || header.biSize > bytes.size()) return std::nullopt;
  VideoFormat format;
  format.width = header.biWidth;
  format.topDown = header.biHeight < 0;
  format.height = format.topDown ? -header.biHeight : header.biHeight;
  format.bits = header.biBitCount;
  format.compression = header.biCompression;
  if (format.width < 1 || format.width > kMostSide || format.height < 1 || format.height > kMostSide) {
    return std::nullopt;
  }
  if (format.bits == 0 || format.bits > 32) return std::nullopt;
  bool indexed = format.compression == BI_RGB || format.compression == BI_RLE8 || format.compression == BI_RLE4;
  if (indexed && format.bits <= 8) {
    // Zero colours used means the full table for the depth, 256 entries at 8 bits.
    size_t colors = header.biClrUsed != 0 ? header.biClrUsed : size_t{1} << format.bits;
    if (colors > kMostColors || colors > (1u << format.bits)) return std::nullopt;
    // Dividing the bytes left keeps the test free of overflow, and biSize was checked above, so
    // the subtraction cannot wrap. An 8-bit format with a 40-byte header and a full palette needs
    // 40 + 1024 bytes.
    if ((bytes.size() - header.biSize) / sizeof(RGBQUAD) < colors) return std::nullopt;
    format.palette.resize(colors);
    std::memcpy(format.palette.data(), bytes.data() + header.biSize, colors * sizeof(RGBQUAD));
  }
  return format;
}

bool VideoFormat::Decodable() const {
  // Of lets other depths and compressions through, so a well-formed format can still be refused
  // here. Top-down order is taken only for raw pictures.
  bool raw = compression == BI_RGB && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool rle = (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4);
  return raw || ((rle || compression == kMjpg) && !topDown);
}

BITMAPINFOHEADER VideoFormat::PictureHeader() const {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // Positive, hence bottom-up, even for a top-down source, because DecodeRaw has already turned
  // the rows over.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(PictureStride() * static_cast<size_t>(height));
  return header;
}

// DecodeSample also uses this to choose the RLE decoder, so a new compression added here would be
// sent to DecodeRle.
bool VideoFormat::Delta() const { return compression == BI_RLE8 || compression == BI_RLE4; }

// Whatever is neither Motion JPEG nor RLE is read as raw pixels, so Decodable must have held for
// the format.
bool DecodeSample(const VideoFormat& format, const uint8_t* data, size_t size, uint8_t* picture) {
  if (format.compression == kMjpg) return DecodeJpeg(format, data, size, picture);
  if (format.Delta()) return DecodeRle(format, data, size, picture);
  return DecodeRaw(format, data, size, picture);
}

}  // namespace platform
