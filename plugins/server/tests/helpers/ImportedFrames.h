// Every frame of a file read through an import filter, as the host reads an
// animation, each turned into top-down RGBA bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/server/tests/helpers/ImportedImage.h"

struct ImportedFrames {
  ImageInfo info{};
  uint32_t docKind = 0;
  std::vector<ImportedImage> frames;
  std::vector<int64_t> delaysNs;
  // The integer values among the parameters Open left, 0 for the others.
  std::vector<int32_t> intParams;
};

// Open, GetImageInfo, then GetFrameInfo and ReadPixels of each frame (the
// status of the first failing step), then Close.
HRESULT ImportAllFrames(IImportReader* reader, const std::string& path, ImportedFrames& out);
// Transparent pixels compare equal whatever their colour bytes.
std::vector<uint8_t> ClearTransparent(std::vector<uint8_t> rgba);
