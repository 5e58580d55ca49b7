/*
 * Paints single pixels through the real commit, then walks the processor's history with undo,
 * redo, describe, sync and discard commands and checks what the document shows. A command finds
 * its document by the id given to frame.Open, which is passed again as the command's key. Results
 * are read from the first pixel, the step counts and the texts and selections noted by the frame
 * and window doubles. The second group of tests compares allocated bytes around a commit, so that
 * a step which copies more pixels than it changed is caught.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/base/Memory.h"
#include "operations/commands/CmdCalls.h"
#include "operations/history/UndoState.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/tests/helpers/TestOperations.h"

namespace {

// Processor, frame, settings and manager come from OperationsFixture. The step counts cover the
// whole processor, so with two open documents they give the sum of both.
class UndoHistoryTest : public OperationsFixture {
 protected:
  uint32_t Pixel(TestDocument& document) { return PixelOf(*document.Content(), 0, 0); }
  uint32_t Steps() { return CountSteps(processor, kCmdCountUndo); }
  uint32_t UndoneSteps() { return CountSteps(processor, kCmdCountRedo); }
  // The text is cleared first, so an empty answer means the command had nothing to describe and
  // not that an earlier text was left over.
  std::string Describe(TestDocument& document, int32_t code) {
    frame.undoText.clear();
    ExecuteCommand(processor, code, static_cast<int32_t>(document.Id()));
    return frame.undoText;
  }
};

// Four paints are committed per case, then undone as far as the settings let the history reach.
TEST_F(UndoHistoryTest, StepsFollowTheUndoSettings) {
  const struct {
    const char* what;
    uint32_t enable, limited, levels;
    bool disabled;
    uint32_t expectedSteps;
  } cases[] = {
      {"levels 2", 1, 1, 2, false, 2},
      {"unlimited", 1, 0, 2, false, 4},
      {"undo off", 0, 1, 100, false, 0},
      {"undo disabled", 1, 1, 100, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own frame and history, so steps of the previous case are not counted. The
    // settings are shared and therefore overwritten in full every time.
    TestFrame local;
    DocCommandProcessor history(local);
    settings.Undo_Enable = c.enable;
    settings.Undo_Limited = c.limited;
    settings.Undo_Levels = c.levels;
    TestDocument* document = local.Open(manager, 1);
    document->undoDisabled = c.disabled;
    const uint32_t original = PixelOf(*document->Content(), 0, 0);
    for (uint32_t value = 1; value <= 4; ++value) {
      ASSERT_EQ(CommitPaint(history, *document, value), kStatusOk);
      EXPECT_EQ(PixelOf(*document->Content(), 0, 0), value);
    }
    EXPECT_EQ(CountSteps(history, kCmdCountUndo), c.expectedSteps);
    // Undo as far as the history goes, one step further changes nothing.
    for (uint32_t i = 0; i <= c.expectedSteps; ++i) {
      // The loop runs expectedSteps + 1 times. The surplus undo finds no step and must still
      // return kStatusOk.
      ASSERT_EQ(ExecuteCommand(history, kCmdUndo, 1), kStatusOk);
    }
    // With 2 levels, undoing paints 4 and 3 leaves 4 - 2 = 2; with no steps kept the last paint,
    // 4, stays. Only when all four are undone does the pixel from before the first paint return,
    // which the subtraction can't give.
    const uint32_t expected = c.expectedSteps == 4 ? original : 4 - c.expectedSteps;
    EXPECT_EQ(PixelOf(*document->Content(), 0, 0), expected);
    local.undoText.clear();
    ExecuteCommand(history, kCmdDescribeUndo, 1);
    EXPECT_EQ(local.undoText, "");
  }
}

// The pixel goes original, 0x11, 0x22 on the commits, back through the same values on undo and
// forward again on redo.
TEST_F(UndoHistoryTest, UndoAndRedoExchangeTheContent) {
  TestDocument* document = frame.Open(manager, 7);
  const uint32_t original = Pixel(*document);
  ASSERT_EQ(CommitPaint(processor, *document, 0x11, "First"), kStatusOk);
  ASSERT_EQ(CommitPaint(processor, *document, 0x22, "Second"), kStatusOk);
  EXPECT_EQ(Describe(*document, kCmdDescribeUndo), "Second");
  EXPECT_EQ(Describe(*document, kCmdDescribeRedo), "");

  ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, 7), kStatusOk);
  EXPECT_EQ(Pixel(*document), 0x11u);
  // The status line uses the operation's name, while the describe commands answer with its
  // undoName.
  EXPECT_EQ(frame.statusTexts.back(), "Undone (Painting)");
  EXPECT_EQ(frame.lastHold, settings.Progress_Status_HoldTime_Undo);
  EXPECT_EQ(Describe(*document, kCmdDescribeRedo), "Second");
  // The selection shown before the step comes back.
  EXPECT_EQ(document->windows[0]->frameSelection.CurrentFrame(), 1);
  ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, 7), kStatusOk);
  EXPECT_EQ(Pixel(*document), original);
  // Undone steps stay in the history and are only counted on the other side until redo takes them
  // back.
  EXPECT_EQ(UndoneSteps(), 2u);

  ASSERT_EQ(ExecuteCommand(processor, kCmdRedo, 7), kStatusOk);
  EXPECT_EQ(Pixel(*document), 0x11u);
  EXPECT_EQ(frame.statusTexts.back(), "Redone (Painting)");
  ASSERT_EQ(ExecuteCommand(processor, kCmdRedo, 7), kStatusOk);
  EXPECT_EQ(Pixel(*document), 0x22u);
  EXPECT_EQ(UndoneSteps(), 0u);
  EXPECT_GT(document->undoNotices, 0);
}

// Paint 2 is undone and paint 3 committed in its place, so 2 can't be reached again in either
// direction.
TEST_F(UndoHistoryTest, ANewStepLosesRedo) {
  TestDocument* document = frame.Open(manager, 1);
  CommitPaint(processor, *document, 1);
  CommitPaint(processor, *document, 2);
  ExecuteCommand(processor, kCmdUndo, 1);
  CommitPaint(processor, *document, 3);
  EXPECT_EQ(UndoneSteps(), 0u);
  EXPECT_EQ(Describe(*document, kCmdDescribeRedo), "");
  // With nothing left to redo, the command leaves the pixel at 3. The following undo leads to 1,
  // the value paint 3 was made on.
  ExecuteCommand(processor, kCmdRedo, 1);
  EXPECT_EQ(Pixel(*document), 3u);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(Pixel(*document), 1u);
}

// The level limit applies per document: each gets three paints and keeps the last two, although
// the steps lie interleaved in one history.
TEST_F(UndoHistoryTest, TwoDocumentsKeepTheirOwnSteps) {
  settings.Undo_Levels = 2;
  TestDocument* a = frame.Open(manager, 1);
  TestDocument* b = frame.Open(manager, 2);
  for (uint32_t value = 1; value <= 3; ++value) {
    CommitPaint(processor, *a, value);
    CommitPaint(processor, *b, 0x10 + value);
  }
  EXPECT_EQ(Steps(), 4u);  // each trimmed to its own two
  // Three undos for two kept steps: document a goes 3, 2, 1, and the third must not move on to a
  // step of document b, which still shows 0x13.
  ExecuteCommand(processor, kCmdUndo, 1);
  ExecuteCommand(processor, kCmdUndo, 1);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(Pixel(*a), 1u);
  EXPECT_EQ(Pixel(*b), 0x13u);
  ExecuteCommand(processor, kCmdUndo, 2);
  EXPECT_EQ(Pixel(*b), 0x12u);
  // The walk finds its document by the record, not by the active window.
  ASSERT_EQ(frame.active->Document(), b);
  ExecuteCommand(processor, kCmdRedo, 1);
  EXPECT_EQ(Pixel(*a), 2u);
  EXPECT_EQ(Pixel(*b), 0x12u);
}

// A refused undo must leave the step counted as not undone, or the history would no longer match
// the content. A closed document is refused with the same status as a busy one.
TEST_F(UndoHistoryTest, AWalkForABusyOrClosedDocumentIsRefusedUnmarked) {
  TestDocument* document = frame.Open(manager, 1);
  CommitPaint(processor, *document, 5);
  document->busy = true;
  EXPECT_EQ(ExecuteCommand(processor, kCmdUndo, 1), kStatusDocumentBusy);
  EXPECT_EQ(UndoneSteps(), 0u);
  document->busy = false;
  frame.Close(document);
  EXPECT_EQ(ExecuteCommand(processor, kCmdUndo, 1), kStatusDocumentBusy);
  EXPECT_EQ(UndoneSteps(), 0u);
  // Discarding works by id alone, so the steps of a document that is already closed can still be
  // removed.
  ExecuteCommand(processor, kCmdDiscardAll, 1);
  EXPECT_EQ(Steps(), 0u);
}

// The NoOp is stored as record 1, behind the paint in record 0, but doesn't count as a step. One
// undo therefore marks both records, while the count of undone steps rises by 1.
TEST_F(UndoHistoryTest, AnInertStoredCommandIsUndoneWithItsStep) {
  TestDocument* document = frame.Open(manager, 1);
  CommitPaint(processor, *document, 5);
  ASSERT_EQ(ExecuteCommand(processor, CmdCode::NoOp, 1), kStatusOk);
  ASSERT_EQ(processor.GetRecordCount(), 2);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_TRUE(processor.GetRecord(0).flags & kCmdUndone);
  EXPECT_TRUE(processor.GetRecord(1).flags & kCmdUndone);
  EXPECT_EQ(UndoneSteps(), 1u);
}

TEST_F(UndoHistoryTest, ASaveSynchronisesTheSteps) {
  TestDocument* document = frame.Open(manager, 1);
  CommitPaint(processor, *document, 5);
  // Both values are set on the live content after the step was stored. The sync has to carry them
  // into the stored content, because the undo puts that content in the document's place.
  document->Content()->SetExportPlugin(9);
  document->Content()->SetBackground(ColorValue::From32(0xFF123456));
  ExecuteCommand(processor, kCmdSyncAll, 1);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(document->Content()->ExportPlugin(), 9);
  EXPECT_EQ(document->Content()->Background().Channels32(), 0xFF123456u);
}

// Passing true gives the commit the kDocOpDrawOperation opcode. Such a step is checked by the
// cell's id, which must survive commit, undo and redo while the pixel changes.
TEST_F(UndoHistoryTest, ADrawingStepExchangesItsTiles) {
  TestDocument* document = frame.Open(manager, 1);
  const uint32_t original = Pixel(*document);
  const uint32_t cell = document->Content()->Cell(0, 0)->id;
  ASSERT_EQ(CommitPaint(processor, *document, 0x77, "Stroke", true), kStatusOk);
  EXPECT_EQ(Pixel(*document), 0x77u);
  // The content keeps its cell; only the tiles changed places.
  EXPECT_EQ(document->Content()->Cell(0, 0)->id, cell);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(Pixel(*document), original);
  ExecuteCommand(processor, kCmdRedo, 1);
  EXPECT_EQ(Pixel(*document), 0x77u);
  EXPECT_EQ(document->Content()->Cell(0, 0)->id, cell);
  // After the redo the window shows the selection from before the stroke.
  EXPECT_EQ(document->windows[0]->frameSelection.CurrentFrame(), 1);
  EXPECT_EQ(document->frameInvalidations, 4);
}

// The result still refers to its document when the commit comes, but the document was closed in
// between. The commit must refuse it and add no record.
TEST_F(UndoHistoryTest, ACommitForAClosedDocumentIsDropped) {
  TestDocument* document = frame.Open(manager, 1);
  DocOpTask result;
  result.document.Set(document);
  result.working.Set(new DocData(manager));
  ASSERT_EQ(document->Content()->CopyTo(*result.working, false), kStatusOk);
  frame.Close(document);
  EXPECT_EQ(CommitOperation(processor, result), kStatusInvalidArgument);
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

}  // namespace

namespace {

// Adds nothing to the base fixture and doesn't repeat its tests; it only gives the memory tests a
// suite name of their own.
class UndoMemoryTest : public UndoHistoryTest {};

TEST_F(UndoMemoryTest, AStepThatDetachedOneCellOfAHundredAddsOneCell) {
  TestDocument* document = frame.Open(manager, 1, 1, 100);
  RefPtr<DocData> content = document->Content();
  for (int64_t f = 0; f < 100; ++f) {
    // Every frame is detached and painted, so the hundred frames don't lean on a shared cell when
    // the commit is measured.
    Paint(*content, 0, f, 0x01010101u * static_cast<uint32_t>(f));
  }
  // One cell's bytes, as the allocation count sees them.
  {
    RefPtr<DocData> probe(new DocData(manager));
    ASSERT_EQ(content->CopyTo(*probe, false), kStatusOk);
    // Taken after the copy, so the bookkeeping of the copy itself is not counted as part of the
    // cell.
    const int64_t copied = GetAllocatedBytes();
    Paint(*probe, 0, 0, 7);
    const int64_t cell = GetAllocatedBytes() - copied;
    ASSERT_GT(cell, 0);
    // The probe's detached cell must be freed before the next baseline is read, or its later
    // release would hide the cost of the commit.
    probe.Set(nullptr);

    const int64_t before = GetAllocatedBytes();
    ASSERT_EQ(CommitPaint(processor, *document, 0x42), kStatusOk);
    const int64_t afterCommit = GetAllocatedBytes();
    // One new cell is expected, plus some records of the step. Two cells or more would mean that
    // pixels were copied beyond the painted cell.
    EXPECT_GE(afterCommit - before, cell);
    EXPECT_LT(afterCommit - before, 2 * cell);
    const uint32_t handle = document->Content()->Cell(0, 0)->id;
    ExecuteCommand(processor, kCmdUndo, 1);
    ExecuteCommand(processor, kCmdRedo, 1);
    // Only the doubles' notes of the status texts may have grown; no pixels were copied.
    EXPECT_LT(std::llabs(GetAllocatedBytes() - afterCommit), cell / 2);
    EXPECT_EQ(document->Content()->Cell(0, 0)->id, handle);
  }
}

// The working copy as the draw surface leaves it: the cell's layout holding
// only the tile the stroke changed. Its commit exchanges that tile alone.
TEST_F(UndoMemoryTest, ADrawingStepThatChangedOneTileOfALargeCellAddsAboutOneTile) {
  ImageInfo info = SmallImage(1, 1, 4096, 4096);
  info.pixelFormat = 9;
  TestDocument* document = frame.Open(manager, 1, info);
  RefPtr<DocData> content = document->Content();
  int64_t tileBytes = 0;
  // Holds the count from before the tiles exist and becomes the difference once they are
  // allocated.
  int64_t cellBytes = GetAllocatedBytes();
  {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content->LockCell(cell, 0, 0), kStatusOk);
    // With all tiles present the cell has its full size, which the upper bound for the step is
    // later measured against.
    ASSERT_EQ(cell->AllocateAllTiles(true), kStatusOk);
    SetPixel32(*cell, 5, 5, 0x11);
    tileBytes = static_cast<int64_t>(cell->TileSize()) * cell->TileRowBytes();
  }
  cellBytes = GetAllocatedBytes() - cellBytes;
  ASSERT_EQ(content->MarkCellModified(0, 0), kStatusOk);
  const uint32_t handle = content->Cell(0, 0)->id;

  const int64_t before = GetAllocatedBytes();
  {
    DocOpTask result;
    result.document.Set(document);
    result.working.Set(new DocData(manager));
    ASSERT_EQ(content->CopyTo(*result.working, false), kStatusOk);
    // A fresh cell of the same layout whose tiles stay absent until written.
    BufferDescriptor descriptor;
    // The descriptor is taken from the cell being replaced, so the fresh one has the same layout
    // and the commit can exchange tiles between the two.
    ASSERT_EQ(manager.GetDescriptor(*result.working->Cell(0, 0), &descriptor), kStatusOk);
    BufferHandle fresh;
    ASSERT_EQ(manager.Allocate(&fresh, descriptor, kBufferNoFill), kStatusOk);
    manager.MarkModified(fresh);
    // The working copy gives up its old buffer before SetCell overwrites the slot. The document's
    // own content goes on holding that buffer.
    manager.Release(*result.working->Cell(0, 0));
    result.working->SetCell(fresh, 0, 0);
    RefPtr<TiledBitmap> stroke;
    ASSERT_EQ(result.working->LockCell(stroke, 0, 0), kStatusOk);
    // Only the first tile is allocated, the one pixel (5, 5) lies in; the other tiles stay absent
    // and so count as unchanged.
    ASSERT_EQ(stroke->AllocateTile(stroke->TileAt(0, 0), true), kStatusOk);
    SetPixel32(*stroke, 5, 5, 0x22);
    stroke.Set(nullptr);
    result.name = "Brush";
    result.undoName = "Draw Operation";
    result.opcode = kDocOpDrawOperation;
    result.submitted.AddFrame(0);
    result.submitted.AddLayer(0);
    ASSERT_EQ(CommitOperation(processor, result), kStatusOk);
  }
  // Read after the block has ended, so the working copy and the result are gone and only what
  // document and history keep is counted.
  const int64_t afterCommit = GetAllocatedBytes();
  EXPECT_GE(afterCommit - before, tileBytes);
  EXPECT_LT(afterCommit - before, cellBytes / 64);
  // Locks the cell anew on each call and lets go on return, so no lock is held while undo or redo
  // runs.
  auto pixel = [&] {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(document->Content()->LockCell(cell, 0, 0), kStatusOk);
    return cell ? Pixel32(*cell, 5, 5) : 0;
  };
  EXPECT_EQ(pixel(), 0x22u);
  for (int32_t code : {kCmdUndo, kCmdRedo}) {
    ExecuteCommand(processor, code, 1);
    EXPECT_EQ(pixel(), code == kCmdUndo ? 0x11u : 0x22u);
    // An exchange allocates no pixels, so the count must stay within half a tile of its value
    // after the commit.
    EXPECT_LT(std::llabs(GetAllocatedBytes() - afterCommit), tileBytes / 2);
    EXPECT_EQ(document->Content()->Cell(0, 0)->id, handle);
  }
}

}  // namespace
