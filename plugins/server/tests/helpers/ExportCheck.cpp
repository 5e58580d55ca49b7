/*
 * Makes pictures of known pixels, sends them through an export writer and works out the RGBA that
 * the written file should show. SeededSource stores its pixels as a cell under their format, and
 * SourceRgba looks that cell up, so both need the same format. ExportTo runs the writer on the
 * source, and FfmpegRgba gives an outside decode to compare with.
 */
#include "ExportCheck.h"

#include <random>

#include "ExternalTools.h"
#include "plugins/server/base/PixelFormatBits.h"

MemorySource SeededSource(uint32_t format, uint32_t width, uint32_t height, bool opaque) {
  MemorySource source;
  const uint32_t bits = PixelFormatBits(format);
  // The info describes a 32-bit picture whatever the cell's format, so readers of the cell set
  // format and stride themselves, as SourceRgba does.
  source.info.pixelFormat = 8;
  source.info.width = width;
  source.info.height = height;
  source.info.frameCount = 1;
  source.info.layerCount = 1;
  source.info.xDpi = 72;
  source.info.yDpi = 72;
  source.info.version = 1;
  source.info.stride = static_cast<uint32_t>(RowStride(width, 32));
  // The seed depends on format and width, so repeated calls give the same pixels.
  std::mt19937 random(format * 7919 + width);
  const uint32_t stride = static_cast<uint32_t>(RowStride(width, bits));
  std::vector<uint8_t> cell(size_t{stride} * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = cell.data() + size_t{y} * stride;
    for (uint32_t x = 0; x < width; ++x) {
      const uint64_t v = uint64_t{random()} << 32 | random();
      switch (bits) {
        // The leftmost pixel is the highest bit: x = 9 goes to bit 6 of byte 1.
        case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? (v & 15) << 4 : v & 15); break;
        case 8:
          // The right half repeats, so the run-length coder makes runs too.
          row[x] = static_cast<uint8_t>(x < width / 2 ? v : x % 3);
          break;
        case 16: row[x * 2] = static_cast<uint8_t>(v); row[x * 2 + 1] = static_cast<uint8_t>((v >> 8) & 0x7F); break;
        default:
          for (uint32_t c = 0; c < bits / 8; ++c) row[x * bits / 8 + c] = static_cast<uint8_t>(v >> (c * 8));
          if (opaque && bits == 32) row[x * 4 + 3] = 255;
          if (bits == 64 && opaque) row[x * 8 + 6] = row[x * 8 + 7] = 255;
          break;
      }
    }
  }
  source.cells[{format, 0, kAllShownLayers}] = cell;
  if (bits <= 8) {
    for (uint32_t n = 0; n < (1u << bits); ++n) {
      // Entries are alpha, red, green, blue from the top byte down; entry 1 is 0xFF256FFA.
      source.palette.push_back(0xFF000000u | ((n * 37) & 0xFF) << 16 | ((n * 91 + 20) & 0xFF) << 8 | ((255 - n * 5) & 0xFF));
    }
  }
  return source;
}

std::vector<uint8_t> SourceRgba(const MemorySource& source, uint32_t format) {
  ImportedImage image;
  image.info = source.info;
  image.info.pixelFormat = format;
  image.info.stride = static_cast<uint32_t>(RowStride(source.info.width, PixelFormatBits(format)));
  image.pixels = source.cells.at({format, 0, kAllShownLayers});
  image.palette = source.palette;
  return image.Rgba();
}

HRESULT ExportTo(IExportWriter* writer, MemorySource& source, const std::string& path, uint32_t format,
                 int32_t ownParam) {
  ParamValue* values = nullptr;
  int32_t count = 0;
  HRESULT hr = writer->GetParams(&values, &count);
  if (FAILED(hr)) return hr;
  values[0].i.value = static_cast<int32_t>(format);
  values[2].i.value = 256;
  // A writer with fewer parameters has no entry 8, and ownParam is then ignored.
  if (count > 8) values[8].i.value = ownParam;
  const std::u16string wide = WidePath(path);
  hr = writer->Open(&source, wide.c_str());
  if (SUCCEEDED(hr)) hr = writer->Write(&source);
  // Close runs even after a failed Open or Write, whose status takes precedence over its own.
  const HRESULT closed = writer->Close();
  return FAILED(hr) ? hr : closed;
}

std::vector<uint8_t> FfmpegRgba(const std::string& path) {
  const std::string out = path + ".ff.rgba";
  if (RunTool({"ffmpeg", "-v", "error", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", out}) != 0) return {};
  return ReadWholeFile(out);
}
