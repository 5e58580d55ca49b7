// Replays a GIF file's images up to one frame, the way a viewer shows that
// frame, onto a top-down canvas of blue, green, red, alpha words; and the
// merged palette that frame needs when every frame fits 256 entries.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plugins/server/filters/GifFileIndex.h"

constexpr uint32_t kGifMergedEntries = 256;

// Fraction of the replay done; a failed answer stops it.
using GifReplayProgress = std::function<HRESULT(float)>;

class GifReplay {
 public:
  GifReplay(const std::vector<uint8_t>& bytes, const GifFileIndex& index) : bytes_(bytes), index_(index) {}

  // True when some frame's merged palette would pass 256 entries or lack a
  // colour the replay fills with.
  bool NeedsTrueColour() const;
  // The 256 entries frame n's pixels index.
  void MergedPalette(uint32_t frame, uint32_t* palette) const;
  // E_FAIL for a frame past the last, a bad code size or a refused report.
  HRESULT Draw(uint32_t frame, std::vector<uint32_t>& canvas, const GifReplayProgress& progress) const;

 private:
  struct Table {
    size_t offset;
    uint32_t entries;
    bool global;
  };

  Table TableOf(const GifImageRecord& image) const;
  uint32_t Colour(const Table& table, uint32_t index) const;
  uint32_t BackgroundColour() const;
  uint32_t StartColour() const;
  // The tables frame n's pixels come from, in the order they are placed.
  std::vector<const GifImageRecord*> PlacedImages(uint32_t frame) const;
  void Fill(std::vector<uint32_t>& canvas, const GifImageRecord& image, uint32_t colour) const;
  HRESULT Decode(const GifImageRecord& image, std::vector<uint32_t>& canvas,
                 const std::function<HRESULT(uint32_t)>& rowDone) const;

  const std::vector<uint8_t>& bytes_;
  const GifFileIndex& index_;
};
