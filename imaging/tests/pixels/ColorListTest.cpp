/*
 * Tests a list of 32-bit colours: the generators that fill it, access to entries at 8 and 16 bits,
 * nearest-colour search, and the palette blocks exchanged through the clipboard. An entry is a
 * word with alpha in the top byte, then red, green and blue, while a clipboard block stores red
 * first; RgbaOf and Entries turn words into red, green, blue, alpha order for comparison. Block
 * packing and reading are first tested on plain memory, then through the clipboard, where the
 * fixture starts each test with an empty one.
 */
#include "imaging/pixels/ColorList.h"

#include "framework/core/base/Memory.h"
#include "platform/clipboard.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Rgba = std::array<uint32_t, 4>;

Rgba RgbaOf(uint32_t bgra) { return {(bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF, bgra >> 24}; }

std::vector<Rgba> Entries(const ColorList& list) {
  std::vector<Rgba> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(RgbaOf(*list.Entry(i)));
  return out;
}

TEST(ColorList, Generators) {
  ColorList list;
  ASSERT_EQ(list.MakeWebSafe(), kStatusOk);
  ASSERT_EQ(list.Count(), 216);
  EXPECT_EQ(RgbaOf(*list.Entry(215)), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(RgbaOf(*list.Entry(5)), (Rgba{0, 0, 255, 255}));
  // Web-safe entries are indexed as 36 * red + 6 * green + blue, with levels 0 to 5 in steps of
  // 51. Index 94 is levels 2, 3, 4, so 102, 153, 204.
  EXPECT_EQ(RgbaOf(*list.Entry(36 * 2 + 6 * 3 + 4)), (Rgba{102, 153, 204, 255}));

  ASSERT_EQ(list.MakeWindows16(), kStatusOk);
  ASSERT_EQ(list.Count(), 16);
  EXPECT_EQ(RgbaOf(*list.Entry(1)), (Rgba{128, 0, 0, 255}));
  EXPECT_EQ(RgbaOf(*list.Entry(7)), (Rgba{192, 192, 192, 255}));
  EXPECT_EQ(RgbaOf(*list.Entry(12)), (Rgba{0, 0, 255, 255}));

  ASSERT_EQ(list.MakeGreyRamp(2), kStatusOk);
  EXPECT_EQ(Entries(list), (std::vector<Rgba>{{0, 0, 0, 255}, {255, 255, 255, 255}}));
  // A single entry has no range to spread over and comes out black; the black body ramp does the
  // same.
  ASSERT_EQ(list.MakeGreyRamp(1), kStatusOk);
  EXPECT_EQ(Entries(list), (std::vector<Rgba>{{0, 0, 0, 255}}));
  ASSERT_EQ(list.MakeGreyRamp(256), kStatusOk);
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(RgbaOf(*list.Entry(i))[0], uint32_t(i));

  ASSERT_EQ(list.MakeBlackBody(4), kStatusOk);
  EXPECT_EQ(Entries(list),
            (std::vector<Rgba>{{0, 0, 0, 255}, {255, 0, 0, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}}));
  ASSERT_EQ(list.MakeBlackBody(1), kStatusOk);
  EXPECT_EQ(Entries(list), (std::vector<Rgba>{{0, 0, 0, 255}}));
  ASSERT_EQ(list.MakeBlackBody(7), kStatusOk);
  // The ramp fills red, then green, then blue. Entry 3 of 0 to 6 is halfway along 3 * 255 = 765,
  // at 382 rounded down; red takes 255 of that and green the remaining 127.
  EXPECT_EQ(RgbaOf(*list.Entry(3)), (Rgba{255, 127, 0, 255}));
}

TEST(ColorList, AllocAndFreeGoThroughTheFrameworkCount) {
  // The list lives in an inner scope so that its destructor has run before the count is compared
  // again.
  const int64_t before = GetAllocatedBytes();
  {
    ColorList list;
    const uint32_t source[3] = {1, 2, 3};
    ASSERT_EQ(list.Alloc(3, source), kStatusOk);
    // Three entries of 4 bytes make 12; the count may grow by more, so this is a lower bound.
    EXPECT_GE(GetAllocatedBytes() - before, 12);
    EXPECT_EQ(*list.Entry(2), 3u);
    EXPECT_EQ(list.Entry(3), nullptr);
    EXPECT_EQ(list.Entry(-1), nullptr);
    // A negative count is refused before the existing entries are touched.
    EXPECT_EQ(list.Alloc(-1, nullptr), kStatusInvalidArgument);
    EXPECT_EQ(list.Count(), 3);
  }
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(ColorList, EntriesAt16Bits) {
  ColorList list;
  ASSERT_EQ(list.Alloc(2, nullptr), kStatusOk);
  list.SetEntry(0, 0x12, 0x34, 0x56, 0x80);
  // Index 2 is one past the end of this list, so the write is ignored.
  list.SetEntry(2, 1, 1, 1, 1);
  uint16_t wide[4];
  list.GetEntry64(0, wide);
  // The 16-bit order is blue, green, red, alpha, the reverse of SetEntry's colour arguments. A
  // byte is repeated to widen it: 0x56 becomes 0x5656, so 0xFF reaches 0xFFFF.
  EXPECT_EQ((std::array<uint16_t, 4>{wide[0], wide[1], wide[2], wide[3]}),
            (std::array<uint16_t, 4>{0x5656, 0x3434, 0x1212, 0x8080}));
  // Reading past the end gives opaque black instead of leaving the array unset.
  list.GetEntry64(2, wide);
  EXPECT_EQ((std::array<uint16_t, 4>{wide[0], wide[1], wide[2], wide[3]}),
            (std::array<uint16_t, 4>{0, 0, 0, 0xFFFF}));

  const uint16_t colour[4] = {0xABFF, 0xCD00, 0xEF80, 0x01FF};
  list.SetEntry64(1, colour);
  // Narrowing keeps the high byte without rounding: 0xABFF gives 0xAB, not 0xAC.
  EXPECT_EQ(RgbaOf(*list.Entry(1)), (Rgba{0xEF, 0xCD, 0xAB, 0x01}));
  list.SetEntry64(5, colour);

  uint32_t copied[3] = {7, 7, 7};
  // Three entries are asked for but the list has two, so the third slot keeps its 7.
  list.CopyTo(3, copied);
  EXPECT_EQ(copied[1], *list.Entry(1));
  EXPECT_EQ(copied[2], 7u);
}

TEST(ColorList, FindNearest) {
  ColorList list;
  uint32_t colour = 0xFF010101u;
  // The colour is both input and output: a match overwrites it with the entry found. An empty list
  // gives -1 and leaves it alone.
  EXPECT_EQ(list.FindNearest(colour, true), -1);
  EXPECT_EQ(colour, 0xFF010101u);

  ASSERT_EQ(list.MakeWindows16(), kStatusOk);
  EXPECT_EQ(list.FindNearest(colour, false), 0);
  EXPECT_EQ(colour, 0xFF000000u);

  colour = 0xFFF00A0Au;  // near red
  EXPECT_EQ(list.FindNearest(colour, false), 9);
  EXPECT_EQ(colour, 0xFFFF0000u);

  // Ties go to the lower index; with alpha counted the opaque entries are far.
  const uint32_t twins[3] = {0xFF000000u, 0x00000000u, 0x00000000u};
  ASSERT_EQ(list.Alloc(3, twins), kStatusOk);
  colour = 0x10000000u;
  // With alpha counted, entry 0 is 0xEF away and entries 1 and 2 are 0x10 away. Without it all
  // three are equal, so index 0 wins in the second search.
  EXPECT_EQ(list.FindNearest(colour, true), 1);
  // Set again because the search before replaced it with the entry it found.
  colour = 0x10000000u;
  EXPECT_EQ(list.FindNearest(colour, false), 0);

  // No entry is closer than the farthest distance: index 0 is taken.
  const uint32_t white = 0xFFFFFFFFu;
  ASSERT_EQ(list.Alloc(1, &white), kStatusOk);
  colour = 0;
  EXPECT_EQ(list.FindNearest(colour, true), 0);
  EXPECT_EQ(colour, white);

  ASSERT_EQ(list.MakeWindows16(), kStatusOk);
  uint16_t wide[4] = {0x0100, 0x0200, 0xF000, 0x2000};
  // The array is overwritten with the matched entry widened to 16 bits, alpha included.
  EXPECT_EQ(list.FindNearest64(wide), 9);
  EXPECT_EQ((std::array<uint16_t, 4>{wide[0], wide[1], wide[2], wide[3]}),
            (std::array<uint16_t, 4>{0, 0, 0xFFFF, 0xFFFF}));
}

TEST(ColorList, ClipboardBlocksRoundTrip) {
  ColorList list;
  const uint32_t colours[3] = {0x80102030u, 0x00405060u, 0xFF708090u};
  ASSERT_EQ(list.Alloc(3, colours), kStatusOk);
  const uint64_t size = ColorList::ClipboardBlockSize(3);
  // 4 header bytes, 3 entries of 4 bytes, and 4 more bytes that are packed as zero.
  EXPECT_EQ(size, 20u);

  // Filled with 0xEE so that a byte the packing fails to write is noticed.
  std::vector<uint8_t> block(size, 0xEE);
  ASSERT_EQ(list.PackClipboardBlock(PaletteBlockFormat::Private, block.data(), size), kStatusOk);
  const std::vector<uint8_t> expected = {0,    0,    3,    0,    0x10, 0x20, 0x30, 0x80, 0x40, 0x50,
                                         0x60, 0x00, 0x70, 0x80, 0x90, 0xFF, 0,    0,    0,    0};
  EXPECT_EQ(block, expected);

  ColorList pasted;
  ASSERT_EQ(pasted.ReadClipboardBlock(PaletteBlockFormat::Private, block.data(), size), kStatusOk);
  ASSERT_EQ(pasted.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*pasted.Entry(i), colours[i]);

  ASSERT_EQ(list.PackClipboardBlock(PaletteBlockFormat::Standard, block.data(), size), kStatusOk);
  // Bytes 7 and 15 are the fourth bytes of entries 0 and 2. The standard format has no alpha
  // there, so they are written as 0 and every entry reads back opaque.
  EXPECT_EQ(block[7], 0);
  EXPECT_EQ(block[15], 0);
  ASSERT_EQ(pasted.ReadClipboardBlock(PaletteBlockFormat::Standard, block.data(), size), kStatusOk);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*pasted.Entry(i), colours[i] | 0xFF000000u);

  EXPECT_EQ(list.PackClipboardBlock(PaletteBlockFormat::Private, block.data(), size - 1), kStatusInvalidArgument);
}

// A block from another program may claim more entries than it holds.
TEST(ColorList, ReadingABlockStaysInsideIt) {
  struct Case {
    std::vector<uint8_t> block;
    Status status;
    int32_t count;
  };
  // The entries read are the smaller of the claimed count and the whole entries after the 4-byte
  // header. 12 bytes claiming 65535 give (12 - 4) / 4 = 2, 7 bytes give 0, and 16 bytes have room
  // for 3 but claim 2.
  const Case cases[] = {
      {{0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, kStatusOk, 2},
      {{0, 0, 0xFF, 0xFF, 1, 2, 3}, kStatusOk, 0},
      {{0, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}, kStatusOk, 2},
      {{0, 0, 0, 0}, kStatusOk, 0},
      // Too short for a header: the list stays as it was.
      {{0, 0, 5}, kStatusFailed, 16},
      {{}, kStatusFailed, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.size());
    ColorList list;
    // Sixteen entries beforehand make an untouched list distinguishable from one that was read as
    // empty.
    ASSERT_EQ(list.MakeWindows16(), kStatusOk);
    // A heap copy of exactly the block's size, so the sanitizer sees any read past it.
    std::vector<uint8_t> exact(c.block);
    EXPECT_EQ(list.ReadClipboardBlock(PaletteBlockFormat::Private, exact.empty() ? nullptr : exact.data(),
                                      exact.size()),
              c.status);
    EXPECT_EQ(list.Count(), c.count);
  }
}

class ColorListClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner_);
    ASSERT_TRUE(OpenClipboard(owner_));
    // Drops whatever an earlier test left, so a test can rely on finding no palette at its start.
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
  }
  void TearDown() override { DestroyWindow(owner_); }

  // Puts one block of the given bytes on the clipboard under format.
  void Put(UINT format, const std::vector<uint8_t>& bytes) {
    // SetClipboardData requires a moveable block, which must be locked to get an address and
    // unlocked again before it is handed over.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(owner_));
    ASSERT_TRUE(EmptyClipboard());
    // On success the system owns the block, so it is not freed here.
    ASSERT_TRUE(SetClipboardData(format, block));
    ASSERT_TRUE(CloseClipboard());
  }

  HWND owner_ = nullptr;
};

TEST_F(ColorListClipboard, CopiedPalettesPasteBackWithTheirAlpha) {
  ColorList list;
  const uint32_t colours[3] = {0x80102030u, 0x00405060u, 0xFF708090u};
  ASSERT_EQ(list.Alloc(3, colours), kStatusOk);
  EXPECT_FALSE(ColorList::ClipboardHasPalette());
  ASSERT_EQ(list.CopyToClipboard(owner_), kStatusOk);
  EXPECT_TRUE(ColorList::ClipboardHasPalette());
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA(kPrivatePaletteFormatName)));

  ColorList pasted;
  ASSERT_EQ(pasted.PasteFromClipboard(), kStatusOk);
  ASSERT_EQ(pasted.Count(), 3);
  // Alpha 0x80 and 0x00 survive only through the private format; the standard one would make both
  // 0xFF.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*pasted.Entry(i), colours[i]);
}

TEST_F(ColorListClipboard, TheStandardFormatAloneGivesOpaqueEntries) {
  Put(CF_PALETTE, {0, 0, 2, 0, 0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0});
  ColorList pasted;
  ASSERT_EQ(pasted.PasteFromClipboard(), kStatusOk);
  EXPECT_EQ(Entries(pasted), (std::vector<Rgba>{{0x10, 0x20, 0x30, 255}, {0x40, 0x50, 0x60, 255}}));
}

TEST_F(ColorListClipboard, PastingReadsNoMoreEntriesThanTheBlockHolds) {
  // The count bytes 0xE8, 0x03 are little-endian for 1000, but the 8 bytes after the header hold
  // two entries.
  Put(CF_PALETTE, {0, 0, 0xE8, 0x03, 1, 2, 3, 0, 4, 5, 6, 0});
  ColorList pasted;
  ASSERT_EQ(pasted.PasteFromClipboard(), kStatusOk);
  EXPECT_EQ(Entries(pasted), (std::vector<Rgba>{{1, 2, 3, 255}, {4, 5, 6, 255}}));
}

TEST_F(ColorListClipboard, NothingToPasteOrNoOwnerFails) {
  ColorList list;
  ASSERT_EQ(list.MakeWindows16(), kStatusOk);
  // A failed paste must not clear the list, so the 16 entries are still there afterwards.
  EXPECT_EQ(list.PasteFromClipboard(), kStatusFailed);
  EXPECT_EQ(list.Count(), 16);
  Put(CF_TEXT, {'x', 0});
  EXPECT_EQ(list.PasteFromClipboard(), kStatusFailed);

  // A clipboard opened without a window cannot take data; what was there stays.
  EXPECT_EQ(list.CopyToClipboard(nullptr), kStatusFailed);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // Held open elsewhere, the clipboard refuses both ways.
  ASSERT_TRUE(OpenClipboard(owner_));
  std::thread other([this, &list] {
    EXPECT_EQ(list.CopyToClipboard(owner_), kStatusFailed);
    EXPECT_FALSE(ColorList::ClipboardHasPalette());
  });
  // Joined before the clipboard is closed, so it stays held for the whole attempt and the captured
  // list outlives the thread.
  other.join();
  ASSERT_TRUE(CloseClipboard());
}

}  // namespace
