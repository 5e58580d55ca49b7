// Copy, cut and paste of the selection through the headless desktop's
// clipboard, opened for a hidden window standing for the main frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imaging/pixels/ClipboardGuard.h"
#include "imaging/pixels/Dib.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/executors/ClipboardExecutors.h"
#include "operations/params/SelectionParams.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "platform/clipboard.h"
#include "platform/window.h"

namespace {

// Opaque colour passed with the parameters. A cut on layer 0 leaves it behind, while layer 1 or 2
// is left at 0, fully transparent.
constexpr uint32_t kRecordColor = 0xFF102030;

// Runs the executors on a thread object that knows a real window, in place of the base fixture's
// own, and gives the tests helpers to fill and read the clipboard as another program would.
class ClipboardExecutorsTest : public ExecutorHost {
 protected:
  void SetUp() override {
    InstallClipboardExecutors(executors);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ClipMain";
    RegisterClassA(&windowClass);
    // Without WS_VISIBLE the window never shows, yet its handle can be used to open the clipboard.
    window_ = CreateWindowExA(0, "ClipMain", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(window_);
    main_ = std::make_unique<DocOpThread>(executors, window_);
    // Run goes through this pointer, so from here on the operations use the object that has the
    // window.
    runner = main_.get();
    // The clipboard outlives a single test, so anything left from before must go or the checks for
    // absent formats would be meaningless.
    ClearClipboard();
  }
  void TearDown() override {
    ClearClipboard();
    // The runner goes back to the base's thread before main_ is destroyed, so it never points at a
    // dead object. The window goes last, since both clearing the clipboard and main_ use it.
    runner = &thread;
    main_.reset();
    DestroyWindow(window_);
  }

  void ClearClipboard() {
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    CloseClipboard();
  }

  // The clipboard's block of a format number read into a Dib; false when absent.
  bool ReadClip(uint32_t number, Dib& dib) {
    ClipboardGuard clipboard(ClipboardGuard::kOpenNow, window_);
    HANDLE data = nullptr;
    // False covers an absent format, a null handle and a block that does not import as a DIB.
    return clipboard.GetData(data, number) == kStatusOk && data && dib.ImportPacked(data) == kStatusOk;
  }

  void PutOnClipboard(HGLOBAL block, uint32_t number) {
    ClipboardGuard clipboard(ClipboardGuard::kOpenNow, window_);
    ASSERT_TRUE(clipboard.IsOpen());
    // Emptying drops the older formats and makes the window the clipboard's owner, which has to
    // come before setting data.
    ASSERT_EQ(clipboard.Empty(), kStatusOk);
    // Once this succeeds the block belongs to the clipboard, so callers must not free what
    // ForeignDib returned.
    ASSERT_EQ(clipboard.SetData(block, number), kStatusOk);
  }

  // The defaults suit a plain copy. The paste point counts its row from the bottom of the
  // document, unlike the pixel helpers, which count from the top.
  RefPtr<ColorParams> Colors(uint32_t cut = 0, uint32_t toClipboard = 0, int32_t x = 0, int32_t y = 0) {
    RefPtr<ColorParams> params(new ColorParams);
    params->color = ColorValue::From32(kRecordColor);
    params->cut = cut;
    params->toClipboard = toClipboard;
    params->pasteX = x;
    params->pasteY = y;
    return params;
  }



  // A 24-bit packed DIB as another program writes it, rows top-down or bottom-up; pixel(x, y) counts y from the top.
  template <typename Pixel>
  static HGLOBAL ForeignDib(int32_t width, int32_t height, bool topDown, Pixel pixel) {
    // Rows are padded to a multiple of four bytes: a width of 6 needs 18 bytes and gets (18 + 3) &
    // ~3 = 20.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    // Clipboard memory has to be movable. A 6 by 4 image takes 40 + 20 * 4 = 120 bytes; at 24 bits
    // there is no palette between header and pixels.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * height);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    // A negative height is how a DIB says that its first stored row is the top one.
    header.biHeight = topDown ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(bytes, &header, sizeof(header));
    for (int32_t y = 0; y < height; ++y) {
      // Bottom-up, row 0 of a 4-row image is stored last, at index 4 - 1 - 0 = 3.
      uint8_t* row = bytes + sizeof(header) + stride * static_cast<uint32_t>(topDown ? y : height - 1 - y);
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t value = pixel(x, y);
        // Copies the three low bytes of a little-endian value, which gives the blue, green, red
        // order of a 24-bit DIB; 0x405060 is stored as 60 50 40.
        std::memcpy(row + 3 * x, &value, 3);
      }
    }
    GlobalUnlock(block);
    return block;
  }

  HWND window_{};
  std::unique_ptr<DocOpThread> main_;
};

TEST_F(ClipboardExecutorsTest, CopyingWithoutASelectionTakesTheWholeCell) {
  TestDocument* document = OpenPatterned(8);
  const DocSnapshot before = Snapshot(*document->Content());
  RefPtr<ColorParams> params = Colors();
  // Three frames are selected but frame 2 is the current one, and the pixels below are compared
  // with that frame alone.
  ASSERT_EQ(Run(*document, kDocOpCopySelection, params.Get(), Select({1}, 1, {0, 1, 2}, 2)), kStatusOk);
  RefPtr<DocData> content = document->Content();
  EXPECT_TRUE(Snapshot(*content) == before);
  Dib image, data, mask;
  ASSERT_TRUE(ReadClip(kClipDib, image));
  ASSERT_TRUE(ReadClip(kClipDataDib, data));
  // The mask describes a selection's shape, so without a selection none is put on the clipboard.
  EXPECT_FALSE(ReadClip(kClipMaskDib, mask));
  EXPECT_EQ(image.Header()->biBitCount, 24);
  ASSERT_EQ(data.Width(), 64u);
  ASSERT_EQ(data.Height(), 48u);
  // Two top corners and a pixel of the last row, 47 of 48, so flipped or shifted rows would be
  // noticed.
  for (POINT p : {POINT{0, 0}, POINT{63, 0}, POINT{5, 47}}) {
    uint32_t value = 0;
    ASSERT_EQ(data.GetPixel32(p, &value), kStatusOk);
    EXPECT_EQ(value, PixelAt(*content, 1, 2, p.x, p.y)) << p.x << "," << p.y;
  }
}

TEST_F(ClipboardExecutorsTest, CutAndCopyOfASelectionByLayer) {
  struct Case {
    const char* what;
    UINT code;
    uint32_t cut;
    uint32_t toClipboard;
    int32_t layer;
    bool changed;
    // Expected colour inside the selection, looked at only when changed is true.
    uint32_t inside;
  } cases[] = {
      {"copy on layer 2", kDocOpCopySelection, 0, 0, 2, false, 0},
      {"cut on layer 2", kDocOpCutSelection, 0, 1, 2, true, 0},
      {"cut on layer 0", kDocOpCutSelection, 0, 1, 0, true, kRecordColor},
      {"removal on layer 0", kDocOpCutSelection, 0, 0, 0, true, kRecordColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearClipboard();
    TestDocument* document = OpenPatterned(8);
    // A 20 by 20 selection: the pixel 12,7 lies inside it and 40,30 outside.
    SelectRect(*document->Content(), {10, 5, 30, 25});
    const uint32_t outside = PixelAt(*document->Content(), c.layer, 0, 40, 30);
    const uint32_t original = PixelAt(*document->Content(), c.layer, 0, 12, 7);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<ColorParams> params = Colors(c.cut, c.toClipboard);
    ASSERT_EQ(Run(*document, c.code, params.Get(), Select({static_cast<uint32_t>(c.layer)}, c.layer, {0})), kStatusOk);
    RefPtr<DocData> content = document->Content();
    EXPECT_EQ(PixelAt(*content, c.layer, 0, 12, 7), c.changed ? c.inside : original);
    EXPECT_EQ(PixelAt(*content, c.layer, 0, 40, 30), outside);
    EXPECT_FALSE(content->Selection().IsFloating());
    Dib data, mask;
    // A copy fills the clipboard even with toClipboard at 0, whereas a cut does so only when the
    // flag is set. The removal case therefore has to leave both formats absent.
    const bool copied = c.code == kDocOpCopySelection || c.toClipboard;
    EXPECT_EQ(ReadClip(kClipDataDib, data), copied);
    EXPECT_EQ(ReadClip(kClipMaskDib, mask), copied);
    if (copied) {
      EXPECT_EQ(data.Width(), 20u);
      uint32_t value = 0;
      // Position 2,2 in the copied image is 10 + 2, 5 + 2 in the document, the pixel 12,7 read
      // before the operation.
      ASSERT_EQ(data.GetPixel32({2, 2}, &value), kStatusOk);
      EXPECT_EQ(value, original);
    }
    if (c.changed) ExpectUndoRedo(*document, before, Snapshot(*content));
    frame.Close(document);
  }
}

TEST_F(ClipboardExecutorsTest, ARemovalWithoutASelectionClearsTheCell) {
  TestDocument* document = OpenPatterned(8);
  RefPtr<ColorParams> params = Colors();
  // With neither a selection nor the clipboard flag, the cut clears the cell from corner to corner
  // and copies nothing.
  ASSERT_EQ(Run(*document, kDocOpCutSelection, params.Get(), Select({1}, 1, {0})), kStatusOk);
  RefPtr<DocData> content = document->Content();
  for (POINT p : {POINT{0, 0}, POINT{63, 47}}) EXPECT_EQ(PixelAt(*content, 1, 0, p.x, p.y), 0u);
  EXPECT_FALSE(content->Selection().HasSelection());
  Dib data;
  EXPECT_FALSE(ReadClip(kClipDataDib, data));
}

TEST_F(ClipboardExecutorsTest, AForeignDibPastesCentredWithItsRowsInOrder) {
  // Both row orders hold the same picture, so the expected results do not depend on the pass.
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    TestDocument* document = OpenPatterned(8);
    // Each pixel carries its own position, the row in red and the column in blue, so the pixel at
    // column 5 of row 3 is 0x030005.
    PutOnClipboard(ForeignDib(6, 4, topDown, [](int32_t x, int32_t y) { return uint32_t(0x010000 * y + x); }), kClipDib);
    // The window names the point counting rows from the bottom: row 47 - 20 from the top.
    RefPtr<ColorParams> params = Colors(0, 0, 30, 27);
    ASSERT_EQ(Run(*document, kDocOpPasteSelection, params.Get(), Select({1}, 1, {0})), kStatusOk);
    BitmapSurface& selection = document->Content()->Selection();
    ASSERT_TRUE(selection.IsFloating());
    EXPECT_EQ(selection.Geometry().sourceLayer, 1u);
    RECT bounds{};
    ASSERT_EQ(selection.ReadBounds(&bounds, true), kStatusOk);
    // Centred on column 30 and row 20: 30 - 6 / 2 = 27 and 20 - 4 / 2 = 18.
    EXPECT_EQ(bounds.left, 27);
    EXPECT_EQ(bounds.top, 18);
    EXPECT_EQ(bounds.right - bounds.left, 6);
    EXPECT_EQ(bounds.bottom - bounds.top, 4);
    RefPtr<TiledBitmap> pixels;
    ASSERT_EQ(selection.LockCurrentFloat(pixels), kStatusOk);
    // Row 3 from the top keeps its values, made opaque.
    EXPECT_EQ(Pixel32(*pixels, 5, 3), 0xFF030005u);
    EXPECT_EQ(Pixel32(*pixels, 0, 0), 0xFF000000u);
    frame.Close(document);
  }
}

TEST_F(ClipboardExecutorsTest, CopyThenPasteGivesThePixelsBack) {
  TestDocument* document = OpenPatterned(8);
  SelectRect(*document->Content(), {8, 8, 24, 20});
  const uint32_t corner = PixelAt(*document->Content(), 2, 0, 8, 8);
  RefPtr<ColorParams> copy = Colors();
  ASSERT_EQ(Run(*document, kDocOpCopySelection, copy.Get(), Select({2}, 2, {0})), kStatusOk);
  // Taken after the copy, so undoing the paste has to lead back to exactly this state.
  const DocSnapshot before = Snapshot(*document->Content());
  RefPtr<ColorParams> paste = Colors(0, 0, 32, 23);
  // Pastes onto layer 0 what was copied from layer 2, so the pixels can only have come through the
  // clipboard.
  ASSERT_EQ(Run(*document, kDocOpPasteSelection, paste.Get(), Select({0}, 0, {0})), kStatusOk);
  BitmapSurface& selection = document->Content()->Selection();
  RefPtr<TiledBitmap> pixels;
  ASSERT_EQ(selection.LockCurrentFloat(pixels), kStatusOk);
  EXPECT_EQ(Pixel32(*pixels, 0, 0), corner);
  // Lets go of the floating pixels before undo and redo exchange the selection.
  pixels.Set(nullptr);
  ExpectUndoRedo(*document, before, Snapshot(*document->Content()));
}

TEST_F(ClipboardExecutorsTest, AnImageAsWideAsTheDocumentIsFlushLeft) {
  TestDocument* document = OpenPatterned(8);
  PutOnClipboard(ForeignDib(64, 10, false, [](int32_t, int32_t) { return 0x405060u; }), kClipDib);
  // Centring on column 50 would put the left edge at 50 - 64 / 2 = 18 and the right one at 82,
  // beyond the document. An image of the full width starts at 0 instead.
  RefPtr<ColorParams> params = Colors(0, 0, 50, 20);
  ASSERT_EQ(Run(*document, kDocOpPasteSelection, params.Get(), Select({0}, 0, {0})), kStatusOk);
  RECT bounds{};
  ASSERT_EQ(document->Content()->Selection().ReadBounds(&bounds, true), kStatusOk);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 64);
}

TEST_F(ClipboardExecutorsTest, PastingDropsTheOldFloatingPixelsFirst) {
  TestDocument* document = OpenPatterned(8);
  Float(*document);
  PutOnClipboard(ForeignDib(4, 4, false, [](int32_t, int32_t) { return 0x405060u; }), kClipDib);
  // Read while the pixels float, so this is the transparent hole they left and not their own
  // colour. A different value after the paste shows that they were put back first.
  const uint32_t lifted = PixelAt(*document->Content(), 1, 0, 1, 1);
  RefPtr<ColorParams> params = Colors(0, 0, 10, 10);
  ASSERT_EQ(Run(*document, kDocOpPasteSelection, params.Get(), Select({1}, 1, {0})), kStatusOk);
  // The floating pixels were lifted from layer 1 leaving transparency; dropping puts them back.
  EXPECT_NE(PixelAt(*document->Content(), 1, 0, 1, 1), lifted);
  RECT bounds{};
  ASSERT_EQ(document->Content()->Selection().ReadBounds(&bounds, true), kStatusOk);
  // The selection now has the width of the pasted image, so it is no longer the old floating one.
  EXPECT_EQ(bounds.right - bounds.left, 4);
}

TEST_F(ClipboardExecutorsTest, WithoutADibNothingChanges) {
  TestDocument* document = OpenPatterned(8);
  const DocSnapshot before = Snapshot(*document->Content());
  RefPtr<ColorParams> params = Colors(0, 0, 10, 10);
  // SetUp left the clipboard empty, so the paste fails, and a failed paste must not leave an undo
  // step either.
  EXPECT_EQ(Run(*document, kDocOpPasteSelection, params.Get(), Select({0}, 0, {0})), kStatusFailed);
  EXPECT_TRUE(Snapshot(*document->Content()) == before);
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
}

TEST_F(ClipboardExecutorsTest, FrameClipboardOperationsOnlyComplete) {
  for (UINT code : {kDocOpCutFramesToClip, kDocOpCopyFramesToClip, kDocOpPasteFramesFromClip}) {
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    // These operations get no parameters at all and still succeed, reporting full progress without
    // touching the document.
    ASSERT_EQ(Run(*document, code, nullptr, Select({0}, 0, {0})), kStatusOk);
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(progress.fractions.back(), 1.0f);
    frame.Close(document);
  }
}

}  // namespace
