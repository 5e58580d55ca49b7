/*
 * Drives a draw surface through whole edits on a small document and checks the pixels, selection,
 * progress and host calls that result. A typical test paints a cell, chooses it with SetCell,
 * opens an edit with BeginEdit, lets a test filter or tool write through the surface, and closes
 * with FreeBackup to keep the stroke or RestoreBackup to undo it. While the edit is open, reads
 * through the surface answer the old pixels, whereas PixelAt looks at the cell itself. Further
 * tests cover unbound surfaces, bad arguments, worker threads and cancelled strokes.
 */
#include "pluginhost/surface/DrawSurface.h"

#include <gtest/gtest.h>

#include <thread>

#include "pluginhost/tests/helpers/ServeMessagesUntil.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/host/UIThreadQueue.h"
#include "pluginhost/tests/helpers/FakeHostSite.h"
#include "pluginhost/tests/helpers/SurfaceFixture.h"

namespace {

constexpr uint32_t kBefore = 0xff808080;
constexpr uint32_t kDrawn = 0xff1030f0;

// Channels count from the low byte: 0 is blue, 1 green, 2 red and 3 alpha.
int Channel(uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xff); }

// Moves each channel from one pixel towards the other by coverage / 255, cutting fractions towards
// zero. At coverage 128, blue goes from 128 towards 240 by 112 * 128 / 255 = 56 and gives 184; red
// goes from 128 towards 16 and gives 72.
uint32_t Mixed(uint32_t from, uint32_t to, int coverage) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const int a = Channel(from, c), b = Channel(to, c);
    out |= static_cast<uint32_t>(a + (b - a) * coverage / 255) << (8 * c);
  }
  return out;
}

// One step of difference per channel is allowed, since the surface may round the blend differently
// from Mixed.
void ExpectNear(uint32_t actual, uint32_t expected, const std::string& where) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(Channel(actual, c), Channel(expected, c), 1) << where << " channel " << c;
}

TEST_F(SurfaceTest, CommitsFollowMergeCodeSelectionAndLayer) {
  const uint32_t codes[] = {1002, 1009, 1015, 1006, 999};
  // A coverage of -1 stands for no selection at all, which differs from 0, a selection mask that
  // covers nothing here.
  const int coverages[] = {-1, 0, 128, 255};
  // Straddling tile edges and the cell's right edge at odd offsets.
  const RECT area = {61, 29, 157, 71};
  // The keys are the first corner, the two sides of the tile corner at 64, a pixel in the last row
  // of the area, and one at the start of the third tile column.
  const POINT keys[] = {{61, 29}, {63, 63}, {64, 64}, {149, 70}, {128, 40}};
  for (int32_t layer : {0, 1}) {
    for (uint32_t code : codes) {
      for (int coverage : coverages) {
        MakeContent(1);
        Paint(layer, 0, kBefore);
        if (coverage >= 0) Select(area, static_cast<uint8_t>(coverage));
        surface_.SetCell(layer, 0);
        ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell), kStatusOk);
        PluginRef<IColorFilter> filter = Filter(kDrawn, code, kTestFill);
        ASSERT_EQ(ApplyBlock(filter.get(), area), S_OK);
        surface_.FreeBackup();

        const uint32_t op = MergeCodeToBlendOp(code);
        // A code without a blend operation leaves the picture as it was, whatever the selection
        // says.
        uint32_t expected = op == 0 ? kBefore : kDrawn;
        if (coverage >= 0 && op != 0 && code < kMergeGroupCFirst) {
          // Codes below group B blend by coverage, so 128 gives a half-way colour. Codes from
          // group B up to group C take the drawn colour whole at any nonzero coverage. From group
          // C on the selection is ignored, which is why the condition above leaves those codes
          // out.
          expected = code < kMergeGroupBStart ? Mixed(kBefore, kDrawn, coverage) : coverage ? kDrawn : kBefore;
        }
        const std::string where =
            "layer " + std::to_string(layer) + " code " + std::to_string(code) + " coverage " + std::to_string(coverage);
        for (const POINT& p : keys) ExpectNear(PixelAt(layer, p.x, p.y), expected, where);
        // These two pixels lie just left of the area and just below it, so a block written one
        // column or row too far shows up.
        EXPECT_EQ(PixelAt(layer, 60, 40), kBefore) << where;
        EXPECT_EQ(PixelAt(layer, 100, 71), kBefore) << where;
      }
    }
  }
}

TEST_F(SurfaceTest, ColourByAlphaWritesOnlyAlphaAboveTheBackgroundLayer) {
  for (int32_t layer : {0, 1}) {
    MakeContent(1);
    Paint(layer, 0, kBefore);
    // The surface takes the erase colour from the tool set, so it is copied from the document that
    // MakeContent has just replaced.
    tools_->background = content_->Background();
    surface_.SetCell(layer, 0);
    ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
    PluginRef<IColorFilter> filter = Filter(0xff000000, 1018, kTestFill);
    ASSERT_EQ(ApplyBlock(filter.get(), {10, 10, 20, 20}), S_OK);
    surface_.FreeBackup();
    const uint32_t pixel = PixelAt(layer, 15, 15);
    if (layer == 0) {
      // The background layer is erased to the background colour.
      EXPECT_EQ(pixel & 0xffffff, 0x204060u) << std::hex << pixel;
    } else {
      // The colour survives under a fully transparent alpha; only the alpha byte may change on
      // this layer.
      EXPECT_EQ(pixel & 0xffffff, kBefore & 0xffffff) << std::hex << pixel;
      EXPECT_EQ(pixel >> 24, 0u);
    }
  }
}

TEST_F(SurfaceTest, ChannelEditFlagOffKeepsThatChannel) {
  Paint(1, 0, kBefore);
  tools_->prefs.editChannels[0] = 0;  // red
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  ASSERT_EQ(ApplyBlock(Filter(kDrawn, 1015, kTestFill).get(), {0, 0, 8, 8}), S_OK);
  surface_.FreeBackup();
  // Red comes from the old pixel and the other three channels from the drawn one: 0xff1030f0 over
  // 0xff808080 gives 0xff8030f0.
  EXPECT_EQ(PixelAt(1, 3, 3), (kDrawn & 0xff00ffff) | (kBefore & 0x00ff0000));
}

TEST_F(SurfaceTest, MovedSelectionGatesAtItsNewPlace) {
  Paint(1, 0, kBefore);
  Select({0, 0, 20, 20}, 255);
  // The mask itself keeps its place; the offset shifts where it applies, so 0 to 19 on both axes
  // now gates columns 50 to 69 and rows 30 to 49.
  content_->Selection().Geometry().offset = {50, 30};
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  // The block spans the whole cell, so nothing but the mask limits what is written.
  ASSERT_EQ(ApplyBlock(Filter(kDrawn, 1009, kTestFill).get(), {0, 0, kWidth, kHeight}), S_OK);
  surface_.FreeBackup();
  EXPECT_EQ(PixelAt(1, 10, 10), kBefore);
  EXPECT_EQ(PixelAt(1, 55, 35), kDrawn);
  EXPECT_EQ(PixelAt(1, 69, 49), kDrawn);
  EXPECT_EQ(PixelAt(1, 70, 50), kBefore);
}

// Tile (0, 0) absent, (1, 0) solid, the rest stored, on a 64-pixel tile grid.
void ShapeTiles(TiledBitmap& cell) {
  cell.FreeTile(cell.TileAt(0, 0));
  TileRecord* solid = cell.TileAt(1, 0);
  // The stored pixels are given up first; the record is then turned into a solid tile that carries
  // only its colour.
  cell.FreeTile(solid);
  solid->flags = kTileSolid;
  const uint32_t color = 0xff336699;
  // The pattern takes two 32-bit pixels side by side, both in the same colour.
  std::memcpy(solid->pattern, &color, 4);
  std::memcpy(solid->pattern + 4, &color, 4);
  // The same colour with 16 bits a channel, in the order blue, green, red, alpha. Each byte is
  // doubled, so 0x99 becomes 0x9999; this must agree with the 32-bit value above.
  const uint16_t wide[4] = {0x9999, 0x6666, 0x3333, 0xffff};
  std::memcpy(solid->color, wide, sizeof wide);
}

enum TileState { kAbsent, kSolid, kStored };
// Emptiness is asked first, so a tile counts as solid or stored only when it holds something.
TileState StateOf(const TileRecord& tile) { return tile.IsEmpty() ? kAbsent : tile.IsSolid() ? kSolid : kStored; }

// Runs a stroke over absent, solid and stored tiles while a second document shares the cell's
// buffer, once for each pairing of edit mode and ending. It checks what reads return during the
// stroke, what the sharing document keeps, and what the edited cell holds afterwards.
TEST_F(SurfaceTest, EditModesLeaveSharedContentAloneAndRestoreTileForTile) {
  struct Case {
    BOOL copy;
    uint32_t mode;
    bool restore;
  } cases[] = {{TRUE, 0, false}, {TRUE, 0, true}, {FALSE, 0, false}, {FALSE, 0, true}, {FALSE, 1, false},
               {FALSE, 1, true}};
  // The stroke reaches the tiles in columns 0 and 1 and rows 0 and 1; tile (2, 1), which starts at
  // x = 128, stays untouched and is checked below.
  const RECT stroke = {10, 10, 100, 80};
  for (const Case& c : cases) {
    const std::string where = "copy " + std::to_string(c.copy) + " mode " + std::to_string(c.mode) +
                              (c.restore ? " restore" : " free");
    MakeContent(1);
    Paint(1, 0, kBefore);
    {
      RefPtr<TiledBitmap> cell;
      ASSERT_EQ(content_->LockCell(cell, 1, 0), kStatusOk);
      ShapeTiles(*cell);
    }
    RefPtr<DocData> other(new DocData(manager_));
    ASSERT_EQ(content_->CopyTo(*other, false), kStatusOk);
    // Cell takes the frame before the layer, the reverse of LockCell and SetCell, so this is layer
    // 1 of frame 0.
    const BufferHandle sharedHandle = *other->Cell(0, 1);
    const std::vector<uint8_t> sharedBytes = BlockBytes(manager_, sharedHandle);
    std::vector<TileState> statesBefore;
    std::vector<uint32_t> pixelsBefore;
    {
      RefPtr<TiledBitmap> cell;
      ASSERT_EQ(content_->LockCell(cell, 1, 0), kStatusOk);
      // The kind of each tile is noted along with the pixels, because a restore has to bring back
      // absent and solid tiles as such and not as stored ones with equal pixels.
      for (int32_t i = 0; i < cell->TileCount(); ++i) statesBefore.push_back(StateOf(*cell->Tile(i)));
      for (int32_t y = 0; y < kHeight; y += 7)
        for (int32_t x = 0; x < kWidth; x += 5) pixelsBefore.push_back(Pixel32(*cell, x, y));
    }

    surface_.SetCell(1, 0);
    ASSERT_EQ(surface_.BeginEdit(c.copy, c.mode), kStatusOk) << where;
    ASSERT_EQ(ApplyBlock(Filter(kDrawn, 1015, kTestFill).get(), stroke), S_OK);
    // Reads answer the pixels from before the stroke.
    uint16_t pixel[4];
    // On the 64-pixel grid the points fall in tiles (0, 0), (1, 0) and (0, 1), one for each kind
    // of tile.
    const POINT absent = {20, 20}, solid = {70, 20}, stored = {40, 70};
    ASSERT_EQ(surface_.GetPixel(&absent, pixel), S_OK);
    EXPECT_EQ(pixel[3], 0) << where;
    ASSERT_EQ(surface_.GetPixel(&solid, pixel), S_OK);
    EXPECT_EQ(pixel[0], 0x9999) << where;
    ASSERT_EQ(surface_.GetPixel(&stored, pixel), S_OK);
    EXPECT_EQ(pixel[0], 0x8080) << where;
    std::vector<uint16_t> read(4 * 4, 0);
    FilterBlock block;
    block.area = {68, 18, 72, 19};
    block.kind = kBlockPixels64;
    block.pixels = read.data();
    ASSERT_EQ(surface_.ReadBlock(&block), S_OK);
    EXPECT_EQ(read[0], 0x9999) << where;
    // The cell itself already holds the drawn colour at the point where the surface has just
    // answered the old one.
    EXPECT_EQ(PixelAt(1, 70, 20), kDrawn) << where;

    if (c.restore) {
      ASSERT_EQ(surface_.RestoreBackup(), kStatusOk) << where;
    } else {
      surface_.FreeBackup();
    }
    EXPECT_EQ(surface_.WriteStatus(), kStatusOk);

    if (c.mode == 0) {
      // Mode 0 draws into another buffer, so the sharing document keeps both its handle and its
      // bytes.
      EXPECT_EQ(*other->Cell(0, 1), sharedHandle) << where;
    }
    if (c.mode == 0 || c.restore) {
      // Mode 1 promises unchanged shared bytes only after a restore, so its kept stroke is left
      // out of this check.
      EXPECT_EQ(BlockBytes(manager_, *other->Cell(0, 1)), sharedBytes) << where;
    }
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, 1, 0), kStatusOk);
    if (c.restore) {
      size_t n = 0;
      for (int32_t y = 0; y < kHeight; y += 7)
        for (int32_t x = 0; x < kWidth; x += 5) ASSERT_EQ(Pixel32(*cell, x, y), pixelsBefore[n++]) << where;
      for (int32_t i = 0; i < cell->TileCount(); ++i)
        EXPECT_EQ(StateOf(*cell->Tile(i)), statesBefore[static_cast<size_t>(i)]) << where << " tile " << i;
      continue;
    }
    EXPECT_EQ(Pixel32(*cell, 20, 20), kDrawn) << where;
    // With a copy, or when drawing in place, the cell is complete, and a pixel far outside the
    // stroke still has its old colour.
    if (c.copy || c.mode == 1) {
      EXPECT_EQ(Pixel32(*cell, 140, 90), kBefore) << where;
      continue;
    }
    // Without a copy the new cell holds only the tiles drawn on; the undo
    // step's exchange joins it with the former buffer.
    EXPECT_TRUE(cell->TileAt(2, 1)->IsEmpty()) << where;
    // The lock on the cell is dropped before its tiles change hands.
    cell = nullptr;
    // After the exchange the other document holds the finished picture, and this one keeps the
    // former pixels of just the tiles that were drawn on, which is what an undo needs.
    ASSERT_EQ(content_->ExchangeTiles(*other), kStatusOk);
    RefPtr<TiledBitmap> complete, sparse;
    ASSERT_EQ(other->LockCell(complete, 1, 0), kStatusOk);
    ASSERT_EQ(content_->LockCell(sparse, 1, 0), kStatusOk);
    EXPECT_EQ(Pixel32(*complete, 40, 70), kDrawn) << where;
    EXPECT_EQ(Pixel32(*complete, 140, 90), kBefore) << where;
    EXPECT_EQ(Pixel32(*sparse, 40, 70), kBefore) << where;
    EXPECT_TRUE(sparse->TileAt(2, 1)->IsEmpty()) << where;
  }
}

TEST_F(SurfaceTest, FilterAppliedBlockByBlockChangesOnlyTheSelection) {
  constexpr int32_t kW = 700, kH = 300;
  // The surface lets go of the old document before content_ is replaced and the old one can
  // disappear.
  surface_.Bind(nullptr);
  content_ = new DocData(manager_);
  ASSERT_EQ(content_->Create(SmallImage(2, 1, kW, kH)), kStatusOk);
  surface_.Bind(content_.Get());
  Paint(1, 0, kBefore);
  Select({70, 70, 100, 110}, 255);
  RefPtr<DocData> undo(new DocData(manager_));
  // The undo copy is taken before the edit, so its bytes show whether the filter wrote into a
  // shared buffer.
  ASSERT_EQ(content_->CopyTo(*undo, false), kStatusOk);
  const std::vector<uint8_t> undoBytes = BlockBytes(manager_, *undo->Cell(0, 1));

  RECT extent;
  content_->Selection().GetBounds(&extent);
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  PluginRef<IColorFilter> filter = Filter(0, 1002, kTestInvertRead);
  // The selection is 30 wide and 40 high, so 30 / 256 + 1 and 40 / 256 + 1 give a single block. It
  // runs from 70 to 326 on both axes, past the selection and past the cell's last row at 299.
  const int32_t columns = (extent.right - extent.left) / 256 + 1, rows = (extent.bottom - extent.top) / 256 + 1;
  for (int32_t column = 0; column < columns; ++column) {
    for (int32_t row = 0; row < rows; ++row) {
      const RECT area = {extent.left + 256 * column, extent.top + 256 * row, extent.left + 256 * column + 256,
                         extent.top + 256 * row + 256};
      ASSERT_EQ(ApplyBlock(filter.get(), area), S_OK);
    }
  }
  surface_.FreeBackup();
  // Inverting 0x80 gives 0x7f in each colour channel, while the alpha stays full.
  EXPECT_EQ(PixelAt(1, 80, 80), 0xff7f7f7fu);
  EXPECT_EQ(PixelAt(1, 69, 80), kBefore);
  EXPECT_EQ(PixelAt(1, 80, 110), kBefore);
  EXPECT_EQ(PixelAt(1, 650, 250), kBefore);
  EXPECT_EQ(BlockBytes(manager_, *undo->Cell(0, 1)), undoBytes);
}

// Counts the reports and lets the work go on each time, so a test can tell whether reporting was
// still connected.
class CountingReporter : public ProgressReporter {
 public:
  Status ReportProgress(float) override {
    ++reports;
    return kStatusOk;
  }
  int reports = 0;
};

// Sends one coverage block down each route in turn: the fill filter, the eraser, and the selection
// in its adding and subtracting forms. The routes share the surface and its tool set, so each step
// resets the mode it changed or builds on the one before.
TEST_F(SurfaceTest, CoverageGoesToTheSelectionTheEraserOrTheRolesFilter) {
  Paint(1, 0, kBefore);
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  std::vector<uint16_t> pixels(10 * 10 * 4, 0);
  // Every fourth value is the 16-bit alpha; full alpha with zero colour means full coverage.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xffff;
  FilterBlock coverage;
  coverage.area = {5, 5, 15, 15};
  coverage.kind = kBlockPixels64;
  coverage.pixels = pixels.data();

  // The fill filter gets a copy at scale 1 with the area as its bounds.
  coverage.scale = 3.0;
  ParameterSet values;
  SetInts(values, {static_cast<int32_t>(kDrawn), 1002, kTestCoverage});
  ASSERT_EQ(tools_->fillInstance->SetParams(values.values(), values.count(), FALSE), S_OK);
  ASSERT_EQ(surface_.FillArea(&coverage), S_OK);
  const TestApplyRecord record = Log().lastApply;
  EXPECT_EQ(record.scale, 1.0);
  EXPECT_EQ(record.role, 1u);
  EXPECT_EQ(record.bounds.left, 5);
  EXPECT_EQ(record.bounds.bottom, 15);
  // The caller's block keeps its scale of 3, since the filter worked on the copy.
  EXPECT_EQ(coverage.scale, 3.0);
  EXPECT_EQ(PixelAt(1, 7, 7), kDrawn);
  // A preview's surface hands its scale on instead.
  surface_.FreeBackup();
  // Binding again with 0.25 gives the surface a scale of its own, and the filter must now see that
  // value instead of 1.
  surface_.Bind(content_.Get(), 0.25);
  ASSERT_EQ(surface_.BeginEdit(TRUE, DrawSurface::kEditNewCell), kStatusOk);
  ASSERT_EQ(surface_.FillArea(&coverage), S_OK);
  EXPECT_EQ(Log().lastApply.scale, 0.25);

  // Eraser mode commits with code 1005.
  tools_->prefs.eraserMode = 1;
  ASSERT_EQ(surface_.OutlineArea(&coverage), S_OK);
  EXPECT_EQ(PixelAt(1, 7, 7) >> 24, 0u);
  tools_->prefs.eraserMode = 0;

  // The select role adds to the selection, or subtracts with combine mode 2,
  // and the selection's own progress reporting is switched off.
  tools_->toolMode = 0x200;
  // The count shows that the select role never calls a colour filter; it is compared after both
  // fills.
  const int appliesBefore = Log().applies;
  CountingReporter reporter;
  content_->SetProgressOwner(&reporter);
  content_->Selection().BindProgress(content_.Get(), 2);
  ASSERT_EQ(surface_.FillArea(&coverage), S_OK);
  EXPECT_EQ(content_->Selection().IsPointSelected(7, 7), 1);
  content_->Selection().Progress(0.5f);
  EXPECT_EQ(reporter.reports, 0);
  // The reporter is a local object, so the document must forget it before the test ends.
  content_->SetProgressOwner(nullptr);
  tools_->selectionCombineMode = 2;
  // Only columns 5 to 9 are taken away, so (7, 7) leaves the selection and (12, 7) stays in it.
  coverage.area = {5, 5, 10, 15};
  ASSERT_EQ(surface_.FillArea(&coverage), S_OK);
  EXPECT_EQ(content_->Selection().IsPointSelected(7, 7), 0);
  EXPECT_EQ(content_->Selection().IsPointSelected(12, 7), 1);
  EXPECT_EQ(Log().applies, appliesBefore);
  surface_.FreeBackup();
}

// The canvas's tools count rows from the bottom: their pixels, blocks and
// selections land in the cell turned over, and what they read comes back in
// their own rows. Other users hand the cell's own rows.
TEST_F(SurfaceTest, RowsCountedFromTheBottomLandTurnedOverInTheCell) {
  constexpr uint32_t kLower = 0xff40c020;
  constexpr uint32_t kCode = 1015;
  Paint(1, 0, kBefore);
  {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, 1, 0), kStatusOk);
    // The marker sits in the cell's last row, which a caller counting from the bottom knows as row
    // 0.
    SetPixel32(*cell, 7, kHeight - 1, kLower);
  }
  surface_.SetCell(1, 0);
  surface_.SetRowsFromBottom(true);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditKeepCell), kStatusOk);
  uint16_t read[4] = {};
  const POINT picked = {7, 0};
  ASSERT_EQ(surface_.GetPixel(&picked, read), S_OK);
  // Blue 0x20 and green 0xc0 of the marker come back widened to 16 bits by doubling the byte.
  EXPECT_EQ(read[0], 0x2020);
  EXPECT_EQ(read[1], 0xc0c0);
  const POINT bottomRow = {3, 0};
  ASSERT_EQ(surface_.BlendPixel(&bottomRow, reinterpret_cast<const uint8_t*>(&kDrawn), kCode), S_OK);
  EXPECT_EQ(PixelAt(1, 3, kHeight - 1), kDrawn);
  EXPECT_EQ(PixelAt(1, 3, 0), kBefore);

  // A block's first row is its lowest.
  uint32_t pixels[2] = {kDrawn, kLower};
  FilterBlock block;
  block.area = {10, 0, 11, 2};
  block.kind = kBlockPixels32;
  block.pixels = pixels;
  ASSERT_EQ(surface_.CommitBlock(&block, kCode), S_OK);
  // Row y of the caller lands in cell row kHeight - 1 - y: the block's row 0 goes to the last row
  // and its row 1 to the one above.
  EXPECT_EQ(PixelAt(1, 10, kHeight - 1), kDrawn);
  EXPECT_EQ(PixelAt(1, 10, kHeight - 2), kLower);
  EXPECT_EQ(block.area.top, 0);
  EXPECT_EQ(pixels[0], kDrawn) << "the block is left as it came";
  // With the backup gone, the read below sees the stroke's own pixels and must return them in the
  // caller's row order.
  surface_.FreeBackup();
  uint32_t back[2] = {};
  block.pixels = back;
  ASSERT_EQ(surface_.ReadBlock(&block), S_OK);
  EXPECT_EQ(back[0], kDrawn);
  EXPECT_EQ(back[1], kLower);

  // A selection shape goes into the mask the same way.
  std::vector<uint16_t> coverage(2 * 3 * 4, 0xffff);
  FilterBlock shape;
  shape.area = {20, 0, 22, 3};
  shape.kind = kBlockPixels64;
  shape.pixels = coverage.data();
  tools_->toolMode = 0x200;
  ASSERT_EQ(surface_.FillArea(&shape), S_OK);
  EXPECT_EQ(content_->Selection().IsPointSelected(20, kHeight - 1), 1);
  // Rows 0 to 2 of the shape become the cell's last three rows, so its row 2 is found at kHeight -
  // 3.
  EXPECT_EQ(content_->Selection().IsPointSelected(21, kHeight - 3), 1);
  EXPECT_EQ(content_->Selection().IsPointSelected(20, 0), 0);
  tools_->toolMode = 0x100;

  // Turning the flag off brings back the cell's own rows: row 0 is the top again.
  surface_.SetRowsFromBottom(false);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditKeepCell), kStatusOk);
  const POINT topRow = {5, 0};
  ASSERT_EQ(surface_.BlendPixel(&topRow, reinterpret_cast<const uint8_t*>(&kDrawn), kCode), S_OK);
  EXPECT_EQ(PixelAt(1, 5, 0), kDrawn);
  surface_.FreeBackup();
}

// The test tool draws a rectangle through the surface's path calls; the surface then runs the
// chosen fill filter inside it and the chosen outline brush along it.
TEST_F(SurfaceTest, ToolShapesAreFilledAndStrokedWithTheChosenPlugins) {
  Paint(1, 0, kBefore);
  ParameterSet fill;
  SetInts(fill, {static_cast<int32_t>(kDrawn), 1002, kTestCoverage});
  ASSERT_EQ(tools_->fillInstance->SetParams(fill.values(), fill.count(), FALSE), S_OK);
  ParameterSet rectangle;
  SetInts(rectangle, {20, 10, 60, 50});
  ASSERT_EQ(tools_->toolInstance->SetParams(rectangle.values(), rectangle.count(), FALSE), S_OK);
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell), kStatusOk);
  const int strokesBefore = Log().strokes;
  ASSERT_EQ(tools_->toolInstance->Draw(&surface_, nullptr), S_OK);
  surface_.FreeBackup();
  EXPECT_EQ(PixelAt(1, 40, 30), kDrawn);
  EXPECT_EQ(PixelAt(1, 10, 30), kBefore);
  // The fill filter saw the whole shape as its bounds, as role 1.
  EXPECT_EQ(Log().lastApply.role, 1u);
  // The bounds begin 2 pixels left of the rectangle's edge at 20.
  EXPECT_EQ(Log().lastApply.bounds.left, 18);
  EXPECT_EQ(Log().strokes, strokesBefore + 1);
  // The brush stamped the outline colour at each corner.
  EXPECT_EQ(PixelAt(1, 60, 50), 0xff0000ffu);

  // Without an outline filter the brush strokes nothing, and that is success.
  tools_->outlineInstance.Reset();
  PathHandle path = nullptr;
  ASSERT_EQ(surface_.CreatePath(&path), S_OK);
  // Path points carry 14 fractional bits, so 10 << 14 = 163840 means x = 10.
  const POINT a = {0, 0}, b = {10 << 14, 0};
  surface_.AddLine(&path, &a, &b);
  EXPECT_EQ(surface_.StrokePath(&path, 0, nullptr), S_OK);
  EXPECT_EQ(Log().strokes, strokesBefore + 1);
  surface_.DeletePath(&path);
  // Once deleted, the path is refused as a bad argument.
  EXPECT_EQ(surface_.StrokePath(&path, 1, nullptr), E_INVALIDARG);
}

TEST_F(SurfaceTest, AFailingFilterPassesItsFailureBack) {
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell), kStatusOk);
  ParameterSet values;
  // This fill mode reads the picture back through the surface, so it depends on a bound document.
  SetInts(values, {0, 1002, kTestInvertRead});
  ASSERT_EQ(tools_->fillInstance->SetParams(values.values(), values.count(), FALSE), S_OK);
  std::vector<uint16_t> pixels(4, 0);
  FilterBlock coverage;
  coverage.area = {0, 0, 1, 1};
  coverage.kind = kBlockPixels64;
  coverage.pixels = pixels.data();
  // An unbound surface cannot be read, so the filter's read-back fails.
  surface_.FreeBackup();
  surface_.Bind(nullptr);
  EXPECT_EQ(surface_.FillArea(&coverage), E_FAIL);
  uint16_t color[4];
  const POINT p = {0, 0};
  // A missing document answers E_FAIL, while a bad argument answers E_INVALIDARG even though the
  // surface is unbound; callers can tell the two apart.
  EXPECT_EQ(surface_.GetPixel(&p, color), E_FAIL);
  ISelection* selection = nullptr;
  EXPECT_EQ(surface_.GetSelection(&selection), E_FAIL);
  EXPECT_EQ(surface_.GetOutlineColor(nullptr), E_INVALIDARG);
  EXPECT_EQ(surface_.GetFillColor64(nullptr), E_INVALIDARG);
  EXPECT_EQ(surface_.CommitBlock(nullptr, 1002), E_INVALIDARG);
  EXPECT_EQ(surface_.BlendPixel64(&p, nullptr, 1002), E_INVALIDARG);
  // Buttons run from 0 to 2, so 3 is out of range.
  EXPECT_EQ(surface_.EyedropperAction(color, 3, 0), E_INVALIDARG);
}

TEST_F(SurfaceTest, FinishedShapesBecomeDrawOperationsNamedByTheirFrames) {
  // Setting 0 keeps to the current frame, 1 follows the frames chosen in the reel, and 2 takes all
  // three frames of the document. In the select role, 0x200, the shape stays on one frame whatever
  // the setting.
  struct Case {
    uint32_t setting;
    std::vector<uint32_t> reel;
    uint32_t role;
    const char* name;
    size_t frames;
  } cases[] = {
      {0, {1}, 0x100, "Test Polygon", 1},
      {1, {1}, 0x100, "Test Polygon", 1},
      {1, {0, 1, 2}, 0x100, "Test Polygon on multiple frames", 3},
      {2, {1}, 0x100, "Test Polygon on all frames", 3},
      {2, {0, 1, 2}, 0x200, "Test Polygon", 1},
      {1, {0, 1, 2}, 0x200, "Test Polygon", 1},
  };
  for (const Case& c : cases) {
    MakeContent(3);
    drawHost_.multiFrame = c.setting;
    drawHost_.hasReel = true;
    drawHost_.reel = c.reel;
    RefPtr<ToolSet> tools(new ToolSet);
    ChooseDrawing(toolHost_.choice, c.role);
    tools->Capture(toolHost_);
    tools->toolCategory = c.role;
    surface_.SetToolSet(tools);
    surface_.SetToolIndex(toolHost_.choice.tool);
    surface_.SetCell(1, 1);
    // The submitted list is emptied for each case, so exactly one operation must turn up.
    drawHost_.submitted.clear();
    const RECT area = {1, 2, 3, 4};
    ASSERT_EQ(surface_.CommitToolDrawing(&area), S_OK);
    ASSERT_EQ(drawHost_.submitted.size(), 1u);
    const DrawOpParams& params = *drawHost_.submitted[0];
    EXPECT_STREQ(params.undoName.c_str(), c.name) << c.setting << " " << c.role;
    EXPECT_EQ(params.selection.Frames().Count(), static_cast<int32_t>(c.frames)) << c.name;
    EXPECT_EQ(params.area.bottom, 4);
    // The tool set has gone over to the operation, so the surface no longer holds one and the next
    // case must set its own.
    EXPECT_FALSE(surface_.Tools());
    // Fresh instances, with the captured values; the kept ones stay the frame's.
    EXPECT_NE(static_cast<IUnknown*>(params.tools->toolInstance.get()), catalog_.entry(toolHost_.choice.tool)->instance);
    EXPECT_EQ(params.tools->Captured(ToolSet::kTool).count(), kTestPolygonToolParamCount);
  }
  // Without a window the host can take no operation, and the commit fails.
  drawHost_.window = false;
  EXPECT_EQ(surface_.CommitToolDrawing(nullptr), E_FAIL);
}

// A surface used on a worker thread hands its status text and colour over to the thread that owns
// the user interface, here the test's own.
TEST_F(SurfaceTest, AWorkerSurfacesTextsAndColoursReachTheUserInterfaceThread) {
  FakeHostFrame frame;
  HostTestSettings settings;
  UIThreadQueue queue;
  HostServicesBase::Install({&frame, &queue});
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HRESULT action = S_OK;
  std::thread worker([&] {
    DrawSurface surface;
    surface.SetHost(&drawHost_);
    surface.ShowStatusText("drawing");
    const uint32_t green = 0xff00ff00;
    surface.SetOutlineColor(&green);
    const uint16_t color[4] = {};
    action = surface.EyedropperAction(color, 0, 0);
    SetEvent(done);
  });
  // This thread has to serve the queue while the worker runs; going straight to join would leave
  // the worker's requests unanswered.
  ServeMessagesUntil(done);
  worker.join();
  CloseHandle(done);
  // The services point at the local frame and queue, so they are taken out before those go away.
  HostServicesBase::Install({});

  // Picking a colour is refused on a worker thread and never reaches the frame, which records just
  // the status text.
  EXPECT_EQ(action, E_FAIL);
  ASSERT_EQ(frame.calls.size(), 1u);
  EXPECT_EQ(frame.calls[0].what, "message:drawing");
  EXPECT_EQ(frame.calls[0].thread, GetCurrentThreadId());
  // The colour goes to the command processor of the user-interface thread.
  EXPECT_EQ(colorsHost_.lastCommand, CurrentColors::kCmdOutline);
  EXPECT_EQ(colorsHost_.lastColor.Channels32(), 0xff00ff00u);
}

// The right button opens the tool's menu only when the preference says so,
// and the menu gets the colour or the point its commands act on.
TEST_F(SurfaceTest, ToolActionsReachTheFrameByButtonAndPreference) {
  const struct Case {
    bool zoom;
    uint32_t button;
    uint32_t menuOnRight;
    // The recorded call names the button, the 8 passed as keys, and one value: 7, the third
    // channel of the colour, or 5, the x of the point. The menu calls carry that value alone.
    const char* call;
  } cases[] = {
      {false, 2, 1, "pickmenu:7"}, {false, 2, 0, "pick:2,8,7"}, {false, 0, 1, "pick:0,8,7"},
      {true, 2, 1, "zoommenu:5"},  {true, 2, 0, "zoom:2,8,5"},  {true, 1, 1, "zoom:1,8,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    FakeHostFrame frame;
    HostTestSettings settings;
    settings.Eyedropper_ContextOnRightClick = c.menuOnRight;
    settings.ZoomTool_ContextOnRightClick = c.menuOnRight;
    // Each case installs its own frame and removes it again before the frame goes out of scope.
    HostServicesBase::Install({&frame, nullptr});
    const uint16_t color[4] = {1, 3, 7, 0xffff};
    const POINT point{5, 6};
    EXPECT_EQ(c.zoom ? surface_.ZoomAction(&point, c.button, 8) : surface_.EyedropperAction(color, c.button, 8), S_OK);
    HostServicesBase::Install({});
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].what, c.call);
  }
}

// A test filter makes a fixed series of calls on the surface, many with bad arguments, and logs
// each answer. The filter itself reports success, so the log is what gets compared.
TEST_F(SurfaceTest, ARoguePluginGetsErrorsAndCrashesNothing) {
  FakeHostFrame frame;
  HostTestSettings settings;
  UIThreadQueue queue;
  HostServicesBase::Install({&frame, &queue});
  IColorFilter* rogue = nullptr;
  ASSERT_EQ(catalog_.CreateInstance(IndexOf(CLSID_TestRogueFilter, 0x8000), IID_IColorFilter,
                                    reinterpret_cast<void**>(&rogue)),
            S_OK);
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditKeepCell), kStatusOk);
  EXPECT_EQ(ApplyBlock(rogue, {0, 0, 4, 4}), S_OK);
  // Undoes whatever the accepted calls drew.
  surface_.RestoreBackup();
  rogue->Release();
  HostServicesBase::Install({});

  // One entry for each logged call, in the order the filter makes them; a call added to or dropped
  // from the filter must be matched here.
  const HRESULT expected[] = {
      E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, S_OK,         E_INVALIDARG, S_OK,         S_OK,
      S_OK,         S_OK,         E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, S_OK,         E_INVALIDARG,
      E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_FAIL,       E_INVALIDARG, E_INVALIDARG, E_INVALIDARG,
      E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG,
      E_INVALIDARG, S_OK,         S_OK,         E_FAIL,
  };
  const TestDrawLog log = Log();
  ASSERT_EQ(log.rogueCount, static_cast<int>(std::size(expected)));
  for (int i = 0; i < log.rogueCount; ++i) EXPECT_EQ(log.rogue[i], expected[i]) << "call " << i;
  EXPECT_TRUE(frame.calls.empty());
  // None of the refused calls may leave the surface in a failed state.
  EXPECT_EQ(surface_.WriteStatus(), kStatusOk);
}

class FakeProgress : public DrawProgress {
 public:
  Status Report(float fraction) override {
    reports.push_back(fraction);
    // The current report is already counted: with cancelAfter at 3, the first three pass and the
    // fourth is cancelled. A negative value never cancels.
    return cancelAfter >= 0 && static_cast<int>(reports.size()) > cancelAfter ? kStatusCancelled : kStatusOk;
  }
  void SetFrozen(bool on) override { frozen = on; }
  bool IsEnabled() override { return !frozen; }

  std::vector<float> reports;
  int cancelAfter = -1;
  bool frozen = false;
};

// Follows one surface through counting, a frozen spell, a fill that adds its own step, and a
// cancel in the middle of a fill. Each part relies on the step numbers left by the one before.
TEST_F(SurfaceTest, ProgressCountsStepsAndACancelledFillEndsTheStroke) {
  FakeProgress progress;
  surface_.BindProgress(&progress);
  surface_.SetProgressTotal(4);
  ASSERT_EQ(surface_.ProgressStep(1), kStatusOk);
  EXPECT_EQ(surface_.Progress(0.5f), S_OK);
  ASSERT_EQ(progress.reports.size(), 2u);
  // One finished step plus half of the next, out of 4, reports 1.5 / 4 = 0.375.
  EXPECT_FLOAT_EQ(progress.reports[1], 1.5f / 4);

  // A frozen task keeps its total; the plug-in sees it as disabled.
  EXPECT_EQ(surface_.EnableProgress(FALSE), S_OK);
  // The new total is dropped because progress is disabled at this moment, so 4 remains.
  surface_.SetProgressTotal(9);
  EXPECT_EQ(surface_.ProgressSteps(), 4u);
  BOOL on = TRUE;
  EXPECT_EQ(surface_.IsProgressEnabled(&on), S_OK);
  EXPECT_FALSE(on);
  surface_.EnableProgress(TRUE);

  // The fill of a closed path counts as one more step around it.
  ParameterSet rectangle;
  SetInts(rectangle, {20, 10, 60, 50});
  ASSERT_EQ(tools_->toolInstance->SetParams(rectangle.values(), rectangle.count(), FALSE), S_OK);
  surface_.SetCell(1, 0);
  ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell), kStatusOk);
  ASSERT_EQ(tools_->toolInstance->Draw(&surface_, nullptr), S_OK);
  // Closing the path for the fill raises the total from 4 to 5 and moves the current step from 1
  // to 2.
  EXPECT_EQ(surface_.ProgressSteps(), 5u);
  EXPECT_EQ(surface_.ProgressStepNow(), 2u);

  // The user cancels while the rows are filled: the stroke ends with the failure.
  progress.reports.clear();
  progress.cancelAfter = 3;
  const int strokesBefore = Log().strokes;
  EXPECT_EQ(tools_->toolInstance->Draw(&surface_, nullptr), E_FAIL);
  // The fill comes before the outline, so a cancelled fill means the brush is never called.
  EXPECT_EQ(Log().strokes, strokesBefore);
  // The cancel sticks: later steps fail too, which stops a loop that goes on counting.
  EXPECT_EQ(surface_.ProgressStep(7), kStatusFailed);
  surface_.FreeBackup();
  // The surface outlives this local progress object and must not keep pointing at it.
  surface_.BindProgress(nullptr);
}

TEST_F(SurfaceTest, ASelectionModifierRewritesTheMaskItReachesThroughTheSurface) {
  Select({10, 10, 30, 20}, 255);
  ISelectionFilter* invert = nullptr;
  ASSERT_EQ(catalog_.CreateInstance(IndexOf(CLSID_TestInvertSelection, 0x200000), IID_ISelectionFilter,
                                    reinterpret_cast<void**>(&invert)),
            S_OK);
  EXPECT_EQ(invert->Apply(&surface_), S_OK);
  BitmapSurface& selection = content_->Selection();
  // The selected block from (10, 10) to (29, 19) is now the only part left out, and the far corner
  // shows that the inversion covers the whole image.
  EXPECT_EQ(selection.IsPointSelected(15, 15), 0);
  EXPECT_EQ(selection.IsPointSelected(5, 5), 1);
  EXPECT_EQ(selection.IsPointSelected(kWidth - 1, kHeight - 1), 1);
  // Without a bound document there is no selection to reach.
  surface_.Bind(nullptr);
  // The same instance that worked a moment ago now fails, so the missing document is the cause.
  EXPECT_EQ(invert->Apply(&surface_), E_FAIL);
  invert->Release();
}

}  // namespace
