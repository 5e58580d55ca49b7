// A one-layer content whose every pixel of every frame comes from
// color(frame, x, y), for the printing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"

// Builds the document, then for each frame locks layer 0's cell, allocates its tiles, writes the
// pixels and marks the cell modified. Steps are checked with EXPECT_EQ because ASSERT_EQ needs a
// void function, so a failed step is reported but the run goes on.
template <typename F>
RefPtr<DocData> FilledContent(BufferManager& manager, uint32_t frames, uint32_t width, uint32_t height, F color) {
  RefPtr<DocData> content(new DocData(manager));
  EXPECT_EQ(content->Create(SmallImage(1, frames, width, height)), kStatusOk);
  content->Layer(0).flags |= kLayerVisible;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content->LockCell(cell, 0, frame), kStatusOk);
    EXPECT_EQ(cell->AllocateAllTiles(true), kStatusOk);
    for (uint32_t y = 0; y < height; ++y) {
      // color runs once per pixel, x fastest: 2 frames of 3x2 make 12 calls.
      for (uint32_t x = 0; x < width; ++x) SetPixel32(*cell, x, y, color(frame, x, y));
    }
    // Marked once per frame, after its last pixel is written.
    EXPECT_EQ(content->MarkCellModified(0, frame), kStatusOk);
  }
  return content;
}
