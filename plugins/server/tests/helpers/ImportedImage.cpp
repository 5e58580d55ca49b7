/*
 * Reads one picture through an import filter and converts its stored rows for comparison.
 * ImportFile sizes the buffers from the reported ImageInfo and lets the reader fill them; Rgba and
 * Rgba16 then decode those buffers by pixelFormat, using the same info for stride and height. Both
 * flip the picture, since its rows are stored bottom first.
 */
#include "ImportedImage.h"

#include <algorithm>

#include "plugins/server/tests/helpers/ProgressSinks.h"

std::u16string WidePath(const std::string& path) {
  // Each byte becomes one UTF-16 unit, which is only right for ASCII paths.
  return std::u16string(path.begin(), path.end());
}

HRESULT ImportFile(IImportReader* reader, const std::string& path, ImportedImage& image) {
  const std::u16string wide = WidePath(path);
  HRESULT hr = reader->Open(wide.c_str());
  if (FAILED(hr)) return hr;
  hr = reader->GetImageInfo(&image.info);
  if (SUCCEEDED(hr)) {
    // Limits the size before stride times height is allocated, so a wrong header fails instead of
    // exhausting memory.
    if (image.info.width > 10000 || image.info.height > 10000) {
      hr = E_FAIL;
    } else {
      image.pixels.assign(size_t{image.info.stride} * image.info.height, 0);
      // Formats 0, 1 and 2 index 2, 16 and 256 colours; the others get no palette and pass null.
      image.palette.assign(image.info.pixelFormat <= 2 ? (image.info.pixelFormat == 0 ? 2u : image.info.pixelFormat == 1 ? 16u : 256u) : 0u, 0u);
      ProgressSinkAnswering sink(S_OK);
      hr = reader->ReadPixels(&sink, 0, 0, image.pixels.data(), static_cast<uint32_t>(image.pixels.size()),
                              image.palette.empty() ? nullptr : image.palette.data());
    }
  }
  reader->Close();
  return hr;
}

std::vector<uint8_t> ImportedImage::Rgba() const {
  std::vector<uint8_t> out;
  const uint32_t w = info.width;
  const uint32_t h = info.height;
  out.reserve(size_t{w} * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    // In a picture 3 rows high, output row 0 comes from stored row 2.
    const uint8_t* row = pixels.data() + size_t{h - 1 - y} * info.stride;
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t r = 0, g = 0, b = 0, a = 255;
      auto fromPalette = [&](uint32_t index) {
        // An index past the palette gives entry 0, which is transparent black.
        const uint32_t entry = index < palette.size() ? palette[index] : 0;
        b = entry & 0xFF;
        g = (entry >> 8) & 0xFF;
        r = (entry >> 16) & 0xFF;
        a = entry >> 24;
      };
      switch (info.pixelFormat) {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        case 0: fromPalette((row[x / 8] >> (7 - x % 8)) & 1); break;
        case 1: fromPalette(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF); break;
        case 2: fromPalette(row[x]); break;
        case 6: {
          const uint16_t v = static_cast<uint16_t>(row[x * 2] | row[x * 2 + 1] << 8);
          // Repeating the top bits in the low ones spreads 5 bits over the full range: 31 gives
          // 255 and 16 gives 132.
          auto widen = [](uint32_t c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
          r = widen((v >> 10) & 31);
          g = widen((v >> 5) & 31);
          b = widen(v & 31);
          break;
        }
        case 7: b = row[x * 3]; g = row[x * 3 + 1]; r = row[x * 3 + 2]; break;
        case 8: b = row[x * 4]; g = row[x * 4 + 1]; r = row[x * 4 + 2]; a = row[x * 4 + 3]; break;
        // Channels are 16 bits with the low byte first, so the odd offsets hold the high bytes.
        case 9: b = row[x * 8 + 1]; g = row[x * 8 + 3]; r = row[x * 8 + 5]; a = row[x * 8 + 7]; break;
        default: break;
      }
      out.insert(out.end(), {r, g, b, a});
    }
  }
  return out;
}

std::vector<uint16_t> ImportedImage::Rgba16() const {
  if (info.pixelFormat != 9) {
    const std::vector<uint8_t> narrow = Rgba();
    std::vector<uint16_t> wide(narrow.size());
    // Multiplying by 257 repeats the byte, so 0xAB becomes 0xABAB and 255 becomes 65535.
    std::transform(narrow.begin(), narrow.end(), wide.begin(), [](uint8_t v) { return static_cast<uint16_t>(v * 257); });
    return wide;
  }
  std::vector<uint16_t> out;
  for (uint32_t y = 0; y < info.height; ++y) {
    const uint8_t* row = pixels.data() + size_t{info.height - 1 - y} * info.stride;
    for (uint32_t x = 0; x < info.width; ++x) {
      auto at = [&](int c) { return static_cast<uint16_t>(row[x * 8 + c * 2] | row[x * 8 + c * 2 + 1] << 8); };
      // Channels are stored as blue, green, red, alpha, hence the order 2, 1, 0, 3.
      out.insert(out.end(), {at(2), at(1), at(0), at(3)});
    }
  }
  return out;
}
