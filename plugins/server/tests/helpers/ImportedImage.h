// Reading a file through an import filter the way the host does, and the
// pixels turned into top-down RGBA bytes for comparing with other decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pluginhost/contract/IFileFilter.h"

struct ImportedImage {
  ImageInfo info{};
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> Rgba() const;
  // 16 bits a channel: format 9 as stored, the others widened by 257.
  std::vector<uint16_t> Rgba16() const;
};

// Open, GetImageInfo and ReadPixels of frame 0, layer 0 (the status of the
// first failing step), then Close.
HRESULT ImportFile(IImportReader* reader, const std::string& path, ImportedImage& image);
// The path as the UTF-16 text the host hands over.
std::u16string WidePath(const std::string& path);
