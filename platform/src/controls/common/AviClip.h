// The frames of an AVI file's first video stream, when stored uncompressed:
// what the animation control plays. Every size and count in the file is
// checked against the bytes there are.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi.h"

namespace platform {

class AviClip {
 public:
  // Null for anything but a whole RIFF AVI with at least one uncompressed
  // frame of 8, 16, 24 or 32 bits per pixel.
  static std::optional<AviClip> Parse(const uint8_t* data, size_t size);

  int Width() const { return header().biWidth; }
  int Height() const { return header().biHeight; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  // Milliseconds each frame is shown.
  UINT FrameTime() const { return frameTime_; }
  // Draws a frame with its upper-left corner at (x, y).
  void Draw(HDC dc, int frame, int x, int y) const;

 private:
  AviClip() = default;
  const BITMAPINFOHEADER& header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(info_.data()); }

  // Header and palette, as a BITMAPINFO for the blit.
  std::vector<uint32_t> info_;
  // The whole file; frames are offsets into it, so a repeated frame costs
  // no copy.
  std::vector<uint8_t> data_;
  std::vector<size_t> frames_;
  UINT frameTime_ = 0;
};

}  // namespace platform
