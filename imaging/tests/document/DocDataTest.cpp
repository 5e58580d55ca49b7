/*
 * Exercises a document made of layers by frames, where each such cell is a handle to a pixel block
 * held by a BufferManager. Tests judge results in two ways: block ids show whether cells share,
 * move or replace a block, and block bytes show whether the pixels are the same. Documents within
 * one test use the fixture's single manager, so ids and reference counts can be compared between a
 * document and its copies. Writes follow one order: detach the cell if its block is shared, lock
 * it, change pixels, then mark it modified.
 */
#include "imaging/document/DocData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "imaging/tests/helpers/DocTestHelpers.h"

namespace {

class DocDataTest : public ::testing::Test {
 protected:
  // A failed Create is recorded but does not stop the test, because the document still has to be
  // returned to the caller.
  RefPtr<DocData> Make(uint32_t layers, uint32_t frames, uint32_t width = 40, uint32_t height = 24) {
    RefPtr<DocData> doc(new DocData(manager));
    EXPECT_EQ(doc->Create(SmallImage(layers, frames, width, height)), 0u);
    return doc;
  }

  // The block id of every cell, layer by layer.
  std::vector<std::vector<uint32_t>> Ids(DocData& doc) {
    std::vector<std::vector<uint32_t>> ids(static_cast<size_t>(doc.LayerCount()));
    for (int32_t l = 0; l < doc.LayerCount(); ++l) {
      // Cell takes the frame first and the layer second, whereas LockCell, DetachCell and
      // MarkCellModified take the layer first. Swapped arguments still compile, so check the order
      // on each call.
      for (int64_t f = 0; f < doc.FrameCount(); ++f) ids[size_t(l)].push_back(doc.Cell(f, l)->id);
    }
    return ids;
  }

  // The result is one flat list, layer after layer, so a cell sits at layer * frameCount + frame.
  // With three frames, layer 1 frame 1 is entry 4.
  std::vector<std::vector<uint8_t>> AllBytes(DocData& doc) {
    std::vector<std::vector<uint8_t>> bytes;
    for (int32_t l = 0; l < doc.LayerCount(); ++l) {
      for (int64_t f = 0; f < doc.FrameCount(); ++f) bytes.push_back(BlockBytes(manager, *doc.Cell(f, l)));
    }
    return bytes;
  }

  // As a fixture member it outlives the documents local to a test body, and every test starts with
  // a fresh one, so reference counts begin with no leftovers.
  BufferManager manager;
};

TEST_F(DocDataTest, CreateNamesLayersAndFillsLayerZeroWithTheBackground) {
  RefPtr<DocData> doc = Make(3, 5);
  EXPECT_STREQ(doc->Layer(0).name, "Background");
  EXPECT_STREQ(doc->Layer(1).name, "Layer0");
  EXPECT_STREQ(doc->Layer(2).name, "Layer1");
  // The background takes no number: of the three layers only Layer0 and Layer1 used the counter,
  // which leaves it at 2.
  EXPECT_EQ(doc->NewLayerCounter(), 2u);
  EXPECT_EQ(doc->FrameCount(), 5);
  EXPECT_EQ(doc->Info().layerCount, 3u);
  EXPECT_EQ(doc->Layer(1).flags, kLayerVisible);
  EXPECT_EQ(doc->Layer(1).blend.mode, uint32_t(kBlendNormal));
  RefPtr<TiledBitmap> bottom, upper;
  ASSERT_EQ(doc->LockCell(bottom, 0, 4), 0u);
  ASSERT_EQ(doc->LockCell(upper, 2, 4), 0u);
  // Pixel (39, 23) is the last one of a 40 by 24 image and frame 4 is the last frame, so the fill
  // has to reach the far end of the cell range.
  EXPECT_EQ(Pixel32(*bottom, 39, 23), 0xFF000000u);
  EXPECT_EQ(Pixel32(*upper, 39, 23), 0u);
  RefPtr<DocData> empty(new DocData(manager));
  EXPECT_EQ(empty->FrameCount(), 0);
}

TEST_F(DocDataTest, FrameNamesAreCutAt39Characters) {
  RefPtr<DocData> doc = Make(1, 1);
  doc->SetFrameName(0, std::string(45, 'x').c_str());
  EXPECT_EQ(std::string(doc->GetFrameName(0)), std::string(39, 'x'));
}

TEST_F(DocDataTest, ExclusivityHidesOthersAndClearsWithTheExclusiveLayer) {
  RefPtr<DocData> doc = Make(3, 1);
  // Index 3 is one past the last layer. The refused call must leave no trace, so the flags are
  // compared whole rather than by a single bit.
  EXPECT_EQ(doc->SetExclusive(3, true), 0x30002u);
  EXPECT_EQ(doc->Layer(0).flags, kLayerVisible);
  ASSERT_EQ(doc->SetExclusive(2, true), 0u);
  EXPECT_EQ(doc->ShownLayerCount(), 1);
  // The new layer lands at index 3, above the exclusive one, which therefore stays at index 2.
  // Being added while another layer is exclusive, it starts out hidden.
  ASSERT_EQ(doc->InsertLayer(0, 3), 0u);
  EXPECT_TRUE(doc->Layer(3).flags & kLayerHiddenByExclusive);
  // Hiding a layer that exclusivity already hides has no effect, so its visible flag survives.
  doc->Layer(0).SetVisible(false);
  EXPECT_TRUE(doc->Layer(0).flags & kLayerVisible);
  doc->DeleteLayer(2);
  for (int32_t l = 0; l < doc->LayerCount(); ++l) EXPECT_FALSE(doc->Layer(l).flags & kLayerHiddenByExclusive);
  // Four layers less the deleted one gives three. The count also depends on layer 0 having kept
  // its visible flag above.
  EXPECT_EQ(doc->ShownLayerCount(), 3);
}

TEST_F(DocDataTest, ShallowCopiesShareEveryCellUntilOneIsDetached) {
  RefPtr<DocData> doc = Make(2, 3);
  PaintRandom(manager, *doc->Cell(1, 1), 11);
  const auto before = AllBytes(*doc);
  RefPtr<DocData> copy(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*copy, false), 0u);
  EXPECT_EQ(Ids(*copy), Ids(*doc));
  // One reference comes from the document and one from its shallow copy.
  EXPECT_EQ(manager.ReferenceCount(*doc->Cell(1, 1)), 2);

  // Detaching with true gives the copy a new block holding the same pixels, and the source's block
  // drops back to one reference.
  ASSERT_EQ(copy->DetachCell(1, 1, true), 0u);
  EXPECT_NE(copy->Cell(1, 1)->id, doc->Cell(1, 1)->id);
  EXPECT_EQ(manager.ReferenceCount(*doc->Cell(1, 1)), 1);
  // Entry 4 is layer 1, frame 1: 1 * 3 + 1.
  EXPECT_EQ(BlockBytes(manager, *copy->Cell(1, 1)), before[4]);
  // Painting the detached block must not show in the source, which is what makes a shallow copy
  // usable as a snapshot.
  PaintRandom(manager, *copy->Cell(1, 1), 12);
  EXPECT_EQ(AllBytes(*doc), before);

  // A deep copy has equal bytes from the start but blocks of its own, so it needs no detaching
  // before a write.
  RefPtr<DocData> deep(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*deep, true), 0u);
  EXPECT_EQ(AllBytes(*deep), before);
  EXPECT_NE(deep->Cell(0, 0)->id, doc->Cell(0, 0)->id);
}

TEST_F(DocDataTest, GuidesAreKeptInOrderAndCopied) {
  RefPtr<DocData> doc = Make(1, 1);
  // The positions arrive unsorted and 12 comes twice. The list must come out ascending with 12
  // kept once.
  for (int32_t position : {12, 3, 30, 12, 0}) doc->AddGuide(true, position);
  doc->AddGuide(false, 7);
  auto positions = [](const std::vector<GuideEntry>& guides) {
    std::vector<int32_t> out;
    for (const GuideEntry& guide : guides) out.push_back(guide.position);
    return out;
  };
  EXPECT_EQ(positions(doc->HorizontalGuides()), (std::vector<int32_t>{0, 3, 12, 30}));
  EXPECT_EQ(positions(doc->VerticalGuides()), (std::vector<int32_t>{7}));
  RefPtr<DocData> copy(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*copy, false), 0u);
  EXPECT_EQ(positions(copy->HorizontalGuides()), positions(doc->HorizontalGuides()));
  EXPECT_EQ(positions(copy->VerticalGuides()), (std::vector<int32_t>{7}));
  // Guides belong to the document's content, so clearing it drops them in both directions.
  copy->Clear();
  EXPECT_TRUE(copy->HorizontalGuides().empty());
  EXPECT_TRUE(copy->VerticalGuides().empty());
}

// Six threads repeatedly copy one source, detach a cell and write to it. Any write that reached a
// shared block would change the source's bytes, and any lost or extra reference would show in the
// final counts.
TEST_F(DocDataTest, CopiesWrittenOnSeveralThreadsLeaveTheSourceAlone) {
  RefPtr<DocData> doc = Make(2, 4);
  for (int64_t f = 0; f < 4; ++f) PaintRandom(manager, *doc->Cell(f, 1), uint32_t(f));
  const auto before = AllBytes(*doc);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    // The thread number is captured by value because the loop variable changes while threads run.
    // The rest is captured by reference, which holds because all threads are joined before those
    // locals go away.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        RefPtr<DocData> work(new DocData(manager));
        if (doc->CopyTo(*work, false) != 0) ++failures;
        // Threads overlap on purpose: in round 0 threads 0 to 5 take frames 0, 1, 2, 3, 0, 1, so
        // threads 0 and 4 detach the same source cell at about the same time.
        const int64_t frame = (t + round) % 4;
        // This has to come before the lock. Until it is detached, the cell still refers to the
        // block shared with the source and with other threads' copies.
        if (work->DetachCell(1, frame, true) != 0) ++failures;
        RefPtr<TiledBitmap> cell;
        if (work->LockCell(cell, 1, frame) != 0) ++failures;
        // The value differs by thread, so two threads given the same block would be likely to read
        // back each other's number.
        SetPixel32(*cell, 0, 0, 0x12345678u + uint32_t(t));
        work->MarkCellModified(1, frame);
        if (Pixel32(*cell, 0, 0) != 0x12345678u + uint32_t(t)) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(AllBytes(*doc), before);
  // Each working copy is destroyed at the end of its round, so only the source's own reference
  // remains on every cell.
  for (int32_t l = 0; l < 2; ++l) {
    for (int64_t f = 0; f < 4; ++f) EXPECT_EQ(manager.ReferenceCount(*doc->Cell(f, l)), 1);
  }
}

TEST_F(DocDataTest, MovingFramesCarriesDelaysAndCells) {
  RefPtr<DocData> doc = Make(2, 4);
  for (int64_t f = 0; f < 4; ++f) doc->SetFrameDelay(f, TimeSpan((f + 1) * 10 * TimeSpan::kNsPerMillisecond));
  const auto ids = Ids(*doc);
  // The target is an insertion point counted before the frame is taken out. Target 4, one past the
  // last frame, therefore sends frame 0 to the end and gives 1, 2, 3, 0.
  ASSERT_EQ(doc->MoveFrame(0, 4), 0u);
  const int order[] = {1, 2, 3, 0};
  for (int64_t f = 0; f < 4; ++f) {
    EXPECT_EQ(doc->Frame(f).delay.nanoseconds, (order[f] + 1) * 10 * TimeSpan::kNsPerMillisecond);
    for (int32_t l = 0; l < 2; ++l) EXPECT_EQ(doc->Cell(f, l)->id, ids[size_t(l)][size_t(order[f])]);
  }
  const auto moved = Ids(*doc);
  // Putting frame 2 in front of frame 3 is where it already stands, so the call succeeds and
  // changes nothing.
  EXPECT_EQ(doc->MoveFrame(2, 3), 0u);
  EXPECT_EQ(Ids(*doc), moved);
  // The source must be an existing frame, 0 to 3, while the target may go up to 4. Here first the
  // source and then the target is one too high.
  EXPECT_EQ(doc->MoveFrame(4, 0), 0x40002u);
  EXPECT_EQ(doc->MoveFrame(0, 5), 0x40002u);
}

TEST_F(DocDataTest, MovingLayersGivesTheExpectedOrder) {
  struct Case {
    int32_t from, to;
    std::vector<int> order;
  };
  // Layers use the same insertion points as frames. Moving 0 to 2 puts it in front of old layer 2,
  // giving 1, 0, 2, and moving 0 to 3 puts it last. Each case needs a fresh document because a
  // move changes the order.
  for (const Case& c : {Case{0, 2, {1, 0, 2}}, Case{2, 0, {2, 0, 1}}, Case{1, 1, {0, 1, 2}}, Case{0, 3, {1, 2, 0}}}) {
    RefPtr<DocData> doc = Make(3, 2);
    const auto ids = Ids(*doc);
    ASSERT_EQ(doc->MoveLayer(c.from, c.to), 0u);
    for (int32_t l = 0; l < 3; ++l) EXPECT_EQ(Ids(*doc)[size_t(l)], ids[size_t(c.order[size_t(l)])]) << c.from << c.to;
  }
  RefPtr<DocData> doc = Make(3, 1);
  EXPECT_EQ(doc->MoveLayer(3, 0), 0x40002u);
  EXPECT_EQ(doc->MoveLayer(0, 4), 0x40002u);
}

// Cells slide from one selected frame to the next selected one, not to the neighbouring frame.
// With frames 0, 2 and 5 and one step, 0 goes to 2, 2 goes to 5, the cell at 5 falls off, and
// frame 0 gets a new block.
TEST_F(DocDataTest, SlidingMovesCellsAlongTheSelectedFrames) {
  RefPtr<DocData> doc = Make(2, 6);
  const auto ids = Ids(*doc);
  FrameLayerSelection selection;
  selection.AddFrame(0);
  selection.AddFrame(2);
  selection.AddFrame(5);
  selection.AddLayer(1);
  ASSERT_EQ(doc->SlideLayers(selection, 1), 0u);
  const auto after = Ids(*doc);
  EXPECT_EQ(after[0], ids[0]);
  EXPECT_EQ(after[1][5], ids[1][2]);
  EXPECT_EQ(after[1][2], ids[1][0]);
  for (int f : {1, 3, 4}) EXPECT_EQ(after[1][size_t(f)], ids[1][size_t(f)]);
  EXPECT_NE(after[1][0], ids[1][0]);
  // No cell refers to the block pushed off the end any more, so its handle is rebuilt from the
  // saved id to show that its last reference was released.
  EXPECT_EQ(manager.ReferenceCount(BufferHandle{ids[1][5], BufferManager::kOwner}), 0);
  // The document has frames 0 to 5, so a selection that includes frame 6 is refused.
  selection.AddFrame(6);
  EXPECT_EQ(doc->SlideLayers(selection, 1), 0x40002u);
}

TEST_F(DocDataTest, ReversingAndDeletingFrames) {
  RefPtr<DocData> doc = Make(1, 5);
  const auto ids = Ids(*doc);
  FrameLayerSelection selection;
  // Both ends of the range are included: frames 1 to 4 are reversed and frame 0 stays, giving 0,
  // 4, 3, 2, 1.
  selection.AddFrameRange(1, 4);
  ASSERT_EQ(doc->ReverseFrames(selection), 0u);
  EXPECT_EQ(Ids(*doc)[0], (std::vector<uint32_t>{ids[0][0], ids[0][4], ids[0][3], ids[0][2], ids[0][1]}));
  // The second argument is a count. Three frames from frame 3 would run past the five that exist,
  // so the call is refused, whereas two frames from frame 1 can be deleted.
  EXPECT_EQ(doc->DeleteFrames(3, 3), 0x30002u);
  ASSERT_EQ(doc->DeleteFrames(1, 2), 0u);
  EXPECT_EQ(Ids(*doc)[0], (std::vector<uint32_t>{ids[0][0], ids[0][2], ids[0][1]}));
  EXPECT_EQ(doc->Info().frameCount, 3u);
  EXPECT_EQ(manager.ReferenceCount(BufferHandle{ids[0][4], BufferManager::kOwner}), 0);
}

TEST_F(DocDataTest, InsertedFramesDuplicateTheSourceOrStartEmpty) {
  RefPtr<DocData> doc = Make(2, 2);
  PaintRandom(manager, *doc->Cell(0, 1), 21);
  const auto source = BlockBytes(manager, *doc->Cell(0, 1));
  // Frame 1 of this layer was never painted, so it supplies the layer's blank fill. It is read
  // before the insertion shifts the frames.
  const auto background = BlockBytes(manager, *doc->Cell(1, 1));
  ASSERT_EQ(doc->InsertFrames(0, 2, TimeSpan(int64_t{5}), 0), 0u);
  EXPECT_EQ(doc->FrameCount(), 4);
  EXPECT_EQ(doc->Info().frameCount, 4u);
  // The source frame and its two duplicates now fill frames 0 to 2, and old frame 1 has moved to
  // 3.
  EXPECT_EQ(BlockBytes(manager, *doc->Cell(0, 1)), source);
  EXPECT_EQ(BlockBytes(manager, *doc->Cell(1, 1)), source);
  EXPECT_EQ(BlockBytes(manager, *doc->Cell(2, 1)), source);
  EXPECT_EQ(doc->Frame(1).delay.nanoseconds, 5);
  // With four frames, source 4 names no existing frame, so there is nothing to duplicate and the
  // new cell starts with the blank fill.
  ASSERT_EQ(doc->InsertFrames(4, 1, TimeSpan(int64_t{5}), 4), 0u);
  EXPECT_EQ(BlockBytes(manager, *doc->Cell(4, 1)), background);
}

// Layers 1 and 3 are merged into layer 1, and layer 2 between them is left out and keeps its name,
// now at index 2.
TEST_F(DocDataTest, MergingCompositesIntoTheFirstSelectedLayer) {
  RefPtr<DocData> doc = Make(4, 2);
  doc->Layer(1).blend.opacity16 = 0x8000;
  doc->Layer(1).blend.opacity8 = 0x80;
  {
    RefPtr<TiledBitmap> top;
    ASSERT_EQ(doc->LockCell(top, 3, 0), 0u);
    SetPixel32(*top, 3, 3, 0xFF0000FFu);
    doc->MarkCellModified(3, 0);
  }
  const std::string bottomName = doc->Layer(0).name;
  FrameLayerSelection selection;
  selection.AddLayer(1);
  selection.AddLayer(3);
  ASSERT_EQ(doc->MergeLayers(selection), 0u);
  EXPECT_EQ(doc->LayerCount(), 3);
  EXPECT_EQ(doc->Info().layerCount, 3u);
  EXPECT_STREQ(doc->Layer(1).name, "Layer0");
  EXPECT_STREQ(doc->Layer(2).name, "Layer1");
  // The merged layer returns to full opacity in both the 16-bit and 8-bit fields, which must
  // agree. Its earlier half opacity must not weaken the pixel that came from layer 3.
  EXPECT_EQ(doc->Layer(1).blend.opacity16, 0xFFFF);
  EXPECT_EQ(doc->Layer(1).blend.opacity8, 0xFF);
  RefPtr<TiledBitmap> merged;
  ASSERT_EQ(doc->LockCell(merged, 1, 0), 0u);
  EXPECT_EQ(Pixel32(*merged, 3, 3), 0xFF0000FFu);
  // This pixel is empty in both merged layers. A value of 0 shows that the opaque background,
  // which was not selected, was not blended in.
  EXPECT_EQ(Pixel32(*merged, 4, 3), 0u);
}

TEST_F(DocDataTest, ResizingTheCanvasAtAnOffsetCutsAndPlaces) {
  RefPtr<DocData> doc = Make(2, 1);
  PaintRandom(manager, *doc->Cell(0, 1), 31);
  RefPtr<TiledBitmap> old;
  // Holding the old bitmap keeps its pixels readable after the resize has given the cell a new
  // block.
  ASSERT_EQ(doc->LockCell(old, 1, 0), 0u);
  ASSERT_EQ(doc->ResizeCanvasAt(20, 10, -10, -20), 0u);
  EXPECT_EQ(doc->Info().width, 20u);
  RefPtr<TiledBitmap> resized;
  ASSERT_EQ(doc->LockCell(resized, 1, 0), 0u);
  EXPECT_EQ(resized->Width(), 20);
  // Offset (-10, -20) makes new pixel (x, y) show old pixel (x + 10, y + 20). The old image has 24
  // rows, so only new rows 0 to 3 have a source.
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(Pixel32(*resized, x, y), Pixel32(*old, x + 10, y + 20)) << x << "," << y;
  }
  // Below the old image the new block keeps its transparent fill.
  EXPECT_EQ(Pixel32(*resized, 0, 4), 0u);
  EXPECT_EQ(doc->ResizeCanvas(0, 10, nullptr, 0), 0x30002u);
}

// Rows are padded to a multiple of four bytes. A 16-entry palette needs 4 bits per pixel, so 9
// pixels take 36 bits, or 5 bytes, and the stride becomes 8.
TEST_F(DocDataTest, TheHeaderFollowsAConversionAndAResize) {
  struct Case {
    uint32_t format;
    uint32_t palette;
    uint32_t width;
    uint32_t stride;
  } cases[] = {
      {7, 0, 10, 32}, {0, 2, 10, 4}, {1, 16, 9, 8}, {2, 256, 10, 12}, {6, 0, 3, 8}, {9, 0, 10, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    RefPtr<DocData> doc = Make(1, 1, c.width, 4);
    doc->SetPixelFormat(c.format, c.palette);
    doc->SetResolution(300, 150);
    EXPECT_EQ(doc->Info().pixelFormat, c.format);
    EXPECT_EQ(doc->Info().stride, c.stride);
    EXPECT_EQ(doc->Info().paletteEntries, c.palette);
    // New cells are made at the header's format and resolution.
    BufferDescriptor a, b;
    doc->MakeDescriptors(&a, &b);
    EXPECT_EQ(a.format, c.format);
    EXPECT_EQ(b.xDpi, 300u);
    EXPECT_EQ(b.yDpi, 150u);
  }
  // A resize keeps the row size in step with the new width.
  RefPtr<DocData> doc = Make(1, 1, 10, 4);
  ASSERT_EQ(doc->ResizeCanvas(21, 4, nullptr, 0), 0u);
  // This format uses four bytes per pixel, so 21 pixels need 84 bytes and no padding.
  EXPECT_EQ(doc->Info().stride, 84u);
}

TEST_F(DocDataTest, TileExchangeUndoesAndRedoesADrawingByteForByte) {
  RefPtr<DocData> doc = Make(2, 2);
  PaintRandom(manager, *doc->Cell(1, 1), 41);
  const auto original = AllBytes(*doc);
  RefPtr<DocData> undo(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*undo, false), 0u);
  // At this point the two documents share every block, so the exchange must leave the bytes as
  // they were.
  ASSERT_EQ(undo->ExchangeTiles(*doc), 0u);
  EXPECT_EQ(AllBytes(*doc), original);

  // The drawing writes a private copy of one cell.
  ASSERT_EQ(doc->DetachCell(1, 1, true), 0u);
  {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(doc->LockCell(cell, 1, 1), 0u);
    for (int32_t x = 0; x < 40; ++x) SetPixel32(*cell, x, 5, 0xFFFFFFFFu);
    doc->MarkCellModified(1, 1);
  }
  const auto drawn = AllBytes(*doc);
  // Guards the steps below: if the drawing had changed nothing, undo and redo would pass without
  // proving anything.
  ASSERT_NE(drawn, original);
  // The exchange swaps contents: the document gets its old pixels and the undo copy takes the
  // drawn ones. That is why the same call, made again, redoes the drawing.
  ASSERT_EQ(doc->ExchangeTiles(*undo), 0u);
  EXPECT_EQ(AllBytes(*doc), original);
  ASSERT_EQ(doc->ExchangeTiles(*undo), 0u);
  EXPECT_EQ(AllBytes(*doc), drawn);
}

TEST_F(DocDataTest, CopySelectionTakesTheSelectedLayersAndFrames) {
  RefPtr<DocData> doc = Make(3, 4);
  const auto ids = Ids(*doc);
  FrameLayerSelection selection;
  selection.AddLayer(0);
  selection.AddLayer(2);
  selection.AddFrame(1);
  selection.AddFrame(3);
  RefPtr<DocData> part(new DocData(manager));
  ASSERT_EQ(doc->CopySelectionTo(*part, selection, false), 0u);
  // The picked layers and frames are packed together in order: source layer 2 becomes layer 1, and
  // frames 1 and 3 become 0 and 1. The ids match because the copy is shallow.
  EXPECT_EQ(Ids(*part), (std::vector<std::vector<uint32_t>>{{ids[0][1], ids[0][3]}, {ids[2][1], ids[2][3]}}));
  EXPECT_EQ(part->Info().frameCount, 2u);
  EXPECT_EQ(part->Info().layerCount, 2u);
  EXPECT_STREQ(part->Layer(1).name, "Layer1");
}

// The selection mask is a shared block too, so each operation that writes it must first move the
// document onto a block of its own.
TEST_F(DocDataTest, SelectionWritesLeaveEarlierCopiesUntouched) {
  RefPtr<DocData> doc = Make(1, 1);
  ASSERT_EQ(doc->Selection().SelectAll(), 0u);
  RefPtr<DocData> undo(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*undo, false), 0u);
  const auto kept = BlockBytes(manager, undo->Selection().Mask());
  EXPECT_EQ(undo->Selection().Mask(), doc->Selection().Mask());

  FilterBlock block;
  // Right and bottom are exclusive, so the area is 4 by 4 and needs the 16 pixels below.
  block.area = {2, 2, 6, 6};
  std::vector<uint32_t> pixels(16, 0xFF000000u);
  block.pixels = pixels.data();
  EXPECT_EQ(doc->Selection().SubtractRectFromMask(block), 0u);
  EXPECT_NE(doc->Selection().Mask(), undo->Selection().Mask());
  EXPECT_EQ(BlockBytes(manager, undo->Selection().Mask()), kept);
  EXPECT_NE(BlockBytes(manager, doc->Selection().Mask()), kept);

  // A second copy shares the mask again, so Invert has to separate it once more, even though the
  // subtraction already did so.
  RefPtr<DocData> second(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*second, false), 0u);
  const auto subtracted = BlockBytes(manager, doc->Selection().Mask());
  ASSERT_EQ(doc->Selection().Invert(), 0u);
  EXPECT_EQ(BlockBytes(manager, second->Selection().Mask()), subtracted);
  EXPECT_EQ(BlockBytes(manager, undo->Selection().Mask()), kept);
  RECT bounds;
  ASSERT_EQ(doc->Selection().GetBounds(&bounds), S_OK);
  // Everything but the rectangle was selected before the inversion, so only columns 2 to 5 remain.
  EXPECT_EQ(bounds.left, 2);
  EXPECT_EQ(bounds.right, 6);
}

TEST_F(DocDataTest, PlugInMaskWritesGoThroughAPrivateDocumentSizedMask) {
  RefPtr<DocData> doc = Make(1, 1);
  BitmapSurface& selection = doc->Selection();
  FilterBlock block;
  std::vector<uint32_t> pixels(4, 0);
  block.area = {0, 0, 2, 2};
  block.pixels = pixels.data();
  EXPECT_EQ(selection.ReadMask(&block), E_FAIL);
  EXPECT_EQ(selection.WriteMask(&block, kMergeDefault), E_FAIL);
  // The rectangle starts with non-zero values so that a right edge of 0 proves the call wrote it
  // even without a mask.
  RECT bounds = {1, 1, 1, 1};
  EXPECT_EQ(selection.GetBounds(&bounds), S_OK);
  EXPECT_EQ(bounds.right, 0);

  ASSERT_EQ(selection.CreateMask(), 0u);
  // An offset mask no longer lines up with the document. The write below must bring it back to
  // document coordinates, which the zero offset afterwards confirms.
  selection.Geometry().offset = {3, 2};
  RefPtr<DocData> undo(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*undo, false), 0u);
  const auto kept = BlockBytes(manager, undo->Selection().Mask());

  std::vector<uint32_t> ink(4, 0xFF000000u);
  block.area = {10, 10, 12, 12};
  block.pixels = ink.data();
  ASSERT_EQ(selection.WriteMask(&block, kMergeDefault), S_OK);
  EXPECT_EQ(selection.Geometry().offset.x, 0);
  EXPECT_EQ(BlockBytes(manager, undo->Selection().Mask()), kept);
  EXPECT_EQ(selection.IsPointSelected(10, 11), 1);
  EXPECT_EQ(selection.IsPointSelected(12, 11), 0);
  std::vector<uint32_t> read(4, 0);
  block.pixels = read.data();
  ASSERT_EQ(selection.ReadMask(&block), S_OK);
  // Entry 3 is the last pixel of the 2 by 2 area, (11, 11), and its high byte carries the mask
  // value.
  EXPECT_EQ(read[3] >> 24, 0xFFu);
  ASSERT_EQ(selection.GetBounds(&bounds), S_OK);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.bottom, 12);
}

// The assertion on the lock leaves only this helper, not the calling test. Both colour entries are
// equal so that the whole cell gets one colour.
void FillCell(BufferManager& manager, const BufferHandle& cell, uint32_t color) {
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, cell), 0u);
  const uint32_t colors[2] = {color, color};
  bitmap->Fill(colors, 0);
  manager.MarkModified(cell);
}

// A cell that cannot be locked counts as not uniform, so a failed lock fails the caller's
// expectation.
bool CellIsUniform(BufferManager& manager, const BufferHandle& cell, uint32_t color) {
  RefPtr<TiledBitmap> bitmap;
  if (manager.Lock(bitmap, cell) != 0) return false;
  for (int32_t y = 0; y < bitmap->Height(); ++y) {
    for (int32_t x = 0; x < bitmap->Width(); ++x) {
      if (Pixel32(*bitmap, x, y) != color) return false;
    }
  }
  return true;
}

TEST_F(DocDataTest, FramesFromAnotherContentAreInsertedScaled) {
  RefPtr<DocData> doc = Make(2, 2);
  const auto ids = Ids(*doc);
  RefPtr<DocData> src(new DocData(manager));
  ASSERT_EQ(src->Create(SmallImage(1, 1, 10, 6)), 0u);
  src->SetFrameDelay(0, TimeSpan(int64_t{777}));
  FillCell(manager, *src->Cell(0, 0), 0xFF336699u);
  // The two flags choose between inserting and overwriting, for frames and then for layers. Here a
  // frame is added, 2 + 1 = 3, but the source's layer goes into existing layer 1. Scaling 10 by 6
  // up to 40 by 24 leaves a single colour unchanged, so an exact comparison works.
  ASSERT_EQ(doc->InsertFramesFrom(1, 1, *src, true, false), 0u);
  EXPECT_EQ(doc->FrameCount(), 3);
  EXPECT_EQ(doc->LayerCount(), 2);
  EXPECT_EQ(doc->Frame(1).delay.nanoseconds, 777);
  EXPECT_EQ(doc->Cell(0, 1)->id, ids[1][0]);
  EXPECT_EQ(doc->Cell(2, 1)->id, ids[1][1]);
  EXPECT_TRUE(CellIsUniform(manager, *doc->Cell(1, 1), 0xFF336699u));
  // The source has no layer for layer 0, so the new frame gets the background fill there.
  EXPECT_TRUE(CellIsUniform(manager, *doc->Cell(1, 0), 0xFF000000u));
}

TEST_F(DocDataTest, OverwritingFramesFromAnotherContentLeavesCopiesAlone) {
  RefPtr<DocData> doc = Make(1, 2);
  ASSERT_EQ(doc->SetExclusive(0, true), 0u);
  RefPtr<DocData> undo(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*undo, false), 0u);
  RefPtr<DocData> src(new DocData(manager));
  ASSERT_EQ(src->Create(SmallImage(2, 2)), 0u);
  // Both documents now have an exclusive layer. After the insertion the target's own one wins, and
  // the incoming layer loses that flag and is hidden.
  src->SetExclusive(1, true);
  FillCell(manager, *src->Cell(0, 1), 0x80112233u);
  FillCell(manager, *src->Cell(1, 1), 0x80112233u);
  // Layers of src go in at 0 above nothing; frames overwrite from frame 1 on.
  ASSERT_EQ(doc->InsertFramesFrom(1, 0, *src, false, true), 0u);
  EXPECT_EQ(doc->FrameCount(), 3);
  EXPECT_EQ(doc->LayerCount(), 3);
  EXPECT_TRUE(doc->Layer(1).flags & kLayerHiddenByExclusive);
  EXPECT_FALSE(doc->Layer(1).flags & kLayerExclusive);
  EXPECT_TRUE(CellIsUniform(manager, *doc->Cell(1, 1), 0x80112233u));
  EXPECT_TRUE(CellIsUniform(manager, *doc->Cell(2, 1), 0x80112233u));
  // Frame 1 of the undo copy shared its block with the cell just overwritten, so it must still
  // show the old background.
  EXPECT_TRUE(CellIsUniform(manager, *undo->Cell(1, 0), 0xFF000000u));
  EXPECT_EQ(undo->FrameCount(), 2);
}

TEST_F(DocDataTest, CapturedPixelsFloatCutAndCommitBack) {
  RefPtr<DocData> doc = Make(1, 1);
  PaintRandom(manager, *doc->Cell(0, 0), 51);
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(doc->LockCell(cell, 0, 0), 0u);
  std::vector<uint32_t> before;
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 7; ++x) before.push_back(Pixel32(*cell, x, y));
  }
  BitmapSurface& selection = doc->Selection();
  FilterBlock block;
  uint32_t ink = 0xFF000000u;
  block.area = {0, 0, 1, 1};
  block.pixels = &ink;
  ASSERT_EQ(selection.AddRectToMask(block), 0u);
  ASSERT_EQ(selection.CapturePixels(*cell, true, ColorValue::From32(0xFF0000FFu)), 0u);
  ASSERT_EQ(selection.IsFloating(), 1);
  RefPtr<TiledBitmap> floating;
  ASSERT_EQ(selection.LockCurrentFloat(floating), 0u);
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 7; ++x) {
      // Only pixel (0, 0) is selected, yet the float also carries four more columns and rows of
      // source pixels, 5 by 5 in all, with zeros beyond.
      const uint32_t expected = x < 5 && y < 5 ? before[size_t(y * 7 + x)] : 0u;
      ASSERT_EQ(Pixel32(*floating, x, y), expected) << x << "," << y;
    }
  }
  // The cut replaces just the selected pixel with the given colour, while its neighbour stays
  // although the float carries it.
  EXPECT_EQ(Pixel32(*cell, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel32(*cell, 1, 0), before[1]);

  RefPtr<TiledBitmap> target(new TiledBitmap());
  ASSERT_EQ(target->Create(8, 40, 24, 32, 1, 75, 75), 0u);
  ASSERT_EQ(target->AllocateAllTiles(true), 0u);
  // Moving the float by (3, 2) makes source pixel (0, 0) land on (3, 2). Pixel (4, 2) stays empty
  // because the carried neighbours are not selected.
  selection.Geometry().offset = {3, 2};
  ASSERT_EQ(selection.CommitFloat(*target), 0u);
  EXPECT_EQ(Pixel32(*target, 3, 2), before[0]);
  EXPECT_EQ(Pixel32(*target, 4, 2), 0u);

  // Committed for good, the pixels are blended into the cell and the selection no longer floats.
  ASSERT_EQ(selection.CommitImage(*cell), 0u);
  EXPECT_NE(Pixel32(*cell, 3, 2), before[size_t(2 * 7 + 3)]);
  EXPECT_EQ(Pixel32(*cell, 4, 2), before[size_t(2 * 7 + 4)]);
  EXPECT_EQ(selection.IsFloating(), 0);
  EXPECT_EQ(selection.HasSelection(), 1);
}

TEST_F(DocDataTest, APendingTransformRendersAndFlattensBack) {
  RefPtr<DocData> doc = Make(1, 1);
  BitmapSurface& selection = doc->Selection();
  FilterBlock block;
  std::vector<uint32_t> ink(6 * 4, 0xFF000000u);
  block.area = {10, 8, 16, 12};
  block.pixels = ink.data();
  ASSERT_EQ(selection.AddRectToMask(block), 0u);
  Matrix2D shift;
  shift.SetTranslation(5, 3);
  selection.Transform(shift);
  // Setting a matrix alone leaves nothing pending. That only begins with TransformPixels.
  EXPECT_FALSE(selection.HasPendingTransform());
  ASSERT_EQ(selection.TransformPixels(false), 0u);
  EXPECT_TRUE(selection.HasPendingTransform());
  RECT bounds;
  ASSERT_EQ(selection.GetBounds(&bounds), S_OK);
  // The bounds already include the shift before anything is flattened: 10 + 5 = 15 on the left and
  // 12 + 3 = 15 at the bottom.
  EXPECT_EQ(bounds.left, 15);
  EXPECT_EQ(bounds.top, 11);
  EXPECT_EQ(bounds.right, 21);
  EXPECT_EQ(bounds.bottom, 15);
  ASSERT_EQ(selection.FlattenTransform(false), 0u);
  EXPECT_FALSE(selection.HasPendingTransform());
  // Flattening writes the shift into the mask itself, so point tests answer in the new place while
  // the bounds stay the same.
  EXPECT_EQ(selection.IsPointSelected(15, 11), 1);
  EXPECT_EQ(selection.IsPointSelected(14, 11), 0);
  ASSERT_EQ(selection.GetBounds(&bounds), S_OK);
  EXPECT_EQ(bounds.left, 15);
  EXPECT_EQ(bounds.bottom, 15);
}

TEST_F(DocDataTest, ASelectionResamplesToASmallerDocument) {
  RefPtr<DocData> doc = Make(1, 1, 40, 24);
  BitmapSurface& selection = doc->Selection();
  FilterBlock block;
  std::vector<uint32_t> ink(8 * 8, 0xFF000000u);
  block.area = {8, 8, 16, 16};
  block.pixels = ink.data();
  ASSERT_EQ(selection.AddRectToMask(block), 0u);
  RefPtr<DocData> preview = Make(1, 1, 20, 12);
  ASSERT_EQ(selection.ResampleTo(preview->Selection()), 0u);
  // Halving the size turns the selected square 8 to 16 into 4 to 8. Without scaling, (5, 5) would
  // be outside and (10, 10) inside, so these points tell the two apart.
  EXPECT_EQ(preview->Selection().IsPointSelected(5, 5), 1);
  EXPECT_EQ(preview->Selection().IsPointSelected(1, 1), 0);
  EXPECT_EQ(preview->Selection().IsPointSelected(10, 10), 0);
  RefPtr<TiledBitmap> mask;
  ASSERT_EQ(preview->Selection().LockMask(mask), 0u);
  EXPECT_EQ(mask->Width(), 20);
}

}  // namespace
