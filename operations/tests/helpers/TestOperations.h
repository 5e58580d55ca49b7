// Operations as an executor would leave them, committed through the real
// commit: a working copy sharing its cells, one cell detached and painted.
#pragma once

#include <gtest/gtest.h>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/OperationCommit.h"
#include "operations/tests/helpers/TestDocuments.h"

inline uint32_t PixelOf(DocData& content, int32_t layer, int64_t frame) {
  RefPtr<TiledBitmap> bitmap;
  EXPECT_EQ(content.LockCell(bitmap, layer, frame), kStatusOk);
  return bitmap ? Pixel32(*bitmap, 0, 0) : 0;
}

inline void Paint(DocData& content, int32_t layer, int64_t frame, uint32_t value) {
  ASSERT_EQ(content.DetachCell(layer, frame, true), kStatusOk);
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(content.LockCell(bitmap, layer, frame), kStatusOk);
  SetPixel32(*bitmap, 0, 0, value);
  ASSERT_EQ(content.MarkCellModified(layer, frame), kStatusOk);
}

// Paints the first pixel of layer 0, frame 0 on a working copy and commits it as a step.
inline Status CommitPaint(DocCommandProcessor& processor, TestDocument& document, uint32_t value,
                          const char* undoName = "Paint", bool drawing = false) {
  DocOpTask result;
  result.document.Set(&document);
  result.working.Set(new DocData(document.Content()->Manager()));
  EXPECT_EQ(document.Content()->CopyTo(*result.working, false), kStatusOk);
  Paint(*result.working, 0, 0, value);
  result.name = "Painting";
  result.undoName = undoName;
  result.opcode = drawing ? kDocOpDrawOperation : 0;
  result.submitted.AddFrame(0);
  result.submitted.AddLayer(0);
  result.before.AddFrame(1);
  result.before.AddLayer(1);
  result.before.SetCurrentFrame(1);
  return CommitOperation(processor, result);
}
