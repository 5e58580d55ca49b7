// The one fan-out through which a document window redraws: three masks
// (what to recompute, what to invalidate, what to repaint at once) turned
// into calls on the window's parts, in a fixed order.
#pragma once

#include <cstdint>

// The parts of a document window; the window answers which exist.
class ImageWinParts {
 public:
  virtual ~ImageWinParts() = default;
  virtual bool HasReel() const = 0;
  virtual bool HasCanvas() const = 0;
  virtual bool HasStrip() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool DocumentHasSelection() const = 0;

  virtual void RelayoutReel() = 0;
  virtual void RecomputeCanvas() = 0;
  // All stale: every thumbnail planned again; else the items refilled.
  virtual void RefreshReel(bool allStale) = 0;
  virtual void RefreshStrip(bool full) = 0;
  // 1 bottom box, 2 corner box, 4 right box of the container.
  virtual void InvalidateBox(uint32_t box) = 0;
  virtual void InvalidateCanvas(bool trackerOnly) = 0;
  virtual void InvalidateRuler(bool vertical) = 0;
  virtual void ShowCurrentFrameInReel(uint32_t reelFlags) = 0;
  virtual void RepaintContainer() = 0;
  virtual void RepaintCanvas() = 0;
  virtual void RepaintRuler(bool vertical) = 0;
  virtual void RepaintStrip() = 0;
};

namespace ImageWinMask {
constexpr uint32_t kBottomBox = 0x1;
constexpr uint32_t kCornerBox = 0x2;
constexpr uint32_t kRightBox = 0x4;
constexpr uint32_t kCanvas = 0x8;
constexpr uint32_t kHorizontalRuler = 0x10;
constexpr uint32_t kVerticalRuler = 0x20;
constexpr uint32_t kReel = 0x40;
constexpr uint32_t kStrip = 0x80;
constexpr uint32_t kZoom = 0x100;
constexpr uint32_t kThumbnails = 0x200;
constexpr uint32_t kNoScrollIntoView = 0x400;
constexpr uint32_t kSelectionFollows = 0x800;
constexpr uint32_t kStripPosition = 0x1000;
constexpr uint32_t kReelFlag16 = 0x2000;
constexpr uint32_t kReelLayout = 0x4000;
constexpr uint32_t kTrackerOnly = 0x8000;
}  // namespace ImageWinMask

void UpdateImageWin(ImageWinParts& parts, uint32_t changed, uint32_t invalid, uint32_t now);
