// Composes one frame of a document into 32-bit BGRA pixels at a zoom: the
// layers bottom to top with their blends, nearest-neighbour sampling by the
// view's 32.32 stepping, over the transparency checkerboard or white.
#pragma once

#include <cstdint>
#include <vector>

#include "app/preferences/PreferenceRecords.h"
#include "imaging/base/Status.h"
#include "imaging/document/DocData.h"
#include "platform/types.h"
#include "views/render/SnapGrid.h"

struct ComposeRequest {
  static constexpr int32_t kAllLayers = -1;
  // Every layer, with the document's floating selection above its layer.
  static constexpr int32_t kWithFloating = -2;
  static constexpr uint32_t kGrid = 1;
  static constexpr uint32_t kCheckerboard = 2;

  RECT rect{};  // in zoomed coordinates, rows from the top
  int32_t zoomedWidth = 0;
  int32_t zoomedHeight = 0;
  int64_t frame = 0;
  int32_t layer = kAllLayers;  // or kWithFloating, or one layer drawn even when hidden
  uint32_t options = kCheckerboard;
  uint32_t channelMask = 0xF0010;
  int32_t blockWidth = 8;  // 0 and 1 both mean 1
  int32_t blockHeight = 8;
  uint32_t lightBlock = 0xFFFFFFFF;  // BGRA
  uint32_t darkBlock = 0xFFC0C0C0;
  // Drawn with kGrid while shown, together with the document's guides; its
  // colour is a BGRA pixel blended on top.
  const SnapGrid* grid = nullptr;
  // Switched on, the neighbouring frames show faintly beneath the frame
  // (see OnionSkinFrames.h); only the canvas asks for it.
  OnionSkinRecord onionSkin{};
};

// The rect clipped to the zoomed image, rows top-down, width x height pixels.
struct ComposedImage {
  RECT rect{};
  std::vector<uint32_t> pixels;
  uint32_t At(int32_t zoomedX, int32_t zoomedY) const {
    return pixels[static_cast<size_t>(zoomedY - rect.top) * static_cast<size_t>(rect.right - rect.left) +
                  static_cast<size_t>(zoomedX - rect.left)];
  }
};

// 0x40002 for an empty rectangle, a frame past the last or a cell that does not lock.
// A source pixel that the zoom repeats is composed once.
Status ComposeFrame(DocData& data, const ComposeRequest& request, ComposedImage& out);
// The plain reference of the same: every output pixel composed on its own.
Status ComposeFramePlain(DocData& data, const ComposeRequest& request, ComposedImage& out);
// The composed pixels with their top left at (x, y) of the device; nothing when empty.
void DrawComposedImage(HDC dc, const ComposedImage& image, int32_t x, int32_t y);
// The composed pixels scaled into the device rectangle; nothing when either is empty.
void StretchComposedImage(HDC dc, const ComposedImage& image, const RECT& target);
