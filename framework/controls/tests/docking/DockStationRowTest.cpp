/*
 * Checks how a dock row lays out windows along its length, using fake windows so that no real ones
 * are needed. Entries are built with equal committed and actual rects, the row is asked to
 * classify, make room or fit, and the outcome is read back from the actual rects. The fixture adds
 * the neighbours first and the moved entry last, then parks the moved one far to the right. The
 * remaining tests cover row ids and row height.
 */
#include "framework/controls/docking/DockStationRow.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/docking/DockStationRows.h"

namespace {

constexpr int32_t kCross = 20;

// A window whose size constraint caps the length along the row.
class FakeRowWindow : public IRowWindow {
 public:
  // A maxLength of 0 means no cap.
  explicit FakeRowWindow(uint32_t flags = 0, int32_t maxLength = 0) : m_flags(flags), m_maxLength(maxLength) {}
  uint32_t GetDockFlags() const override { return m_flags; }
  BOOL ConstrainSize(int32_t edge, SIZE* size) override {
    // Recorded before the cap is applied, so a test sees the size the row asked for and not the
    // one it got.
    lastEdge = edge;
    lastSize = *size;
    if (m_maxLength > 0 && size->cx > m_maxLength) size->cx = m_maxLength;
    return 0;
  }
  int32_t lastEdge = 0;
  SIZE lastSize{};

 private:
  uint32_t m_flags;
  int32_t m_maxLength;
};

DockRowEntry EntryAt(IRowWindow* window, int32_t start, int32_t end) {
  const RECT rect{start, 0, end, kCross};
  return {window, rect, rect};
}

struct Span {
  int32_t start, end;
};

// A row of committed spans, one fake window each, and the moved entry.
class RowFixture : public ::testing::Test {
 protected:
  void Build(const std::vector<Span>& spans, int32_t movedWidth) {
    // Sized once before any address is taken, because a later resize could reallocate and leave
    // the row's entries pointing at dead windows. The extra last element is the moved window.
    windows.resize(spans.size() + 1);
    for (size_t i = 0; i < spans.size(); ++i) row.AddEntry(EntryAt(&windows[i], spans[i].start, spans[i].end));
    row.AddEntry(EntryAt(&windows.back(), 0, movedWidth));
    // Parked beyond every span so that it overlaps nothing until moved.
    DockRowEntry& moved = Moved();
    moved.actual = {10000, 0, 10000 + movedWidth, kCross};
  }
  // Looked up by window instead of by index, so the tests do not depend on the order of the row's
  // entries.
  DockRowEntry& Moved() { return row.EntryAt(row.FindEntry(&windows.back())); }
  Span SpanOf(size_t index) {
    const RECT& rect = row.EntryAt(row.FindEntry(&windows[index])).actual;
    return {rect.left, rect.right};
  }

  std::vector<FakeRowWindow> windows;
  DockStationRow row;
};

TEST_F(RowFixture, ClassifyNamesHowTheProposedSpanMeetsAnother) {
  // The other entry spans 40 to 80. At x 35 with width 60 the moved span is 35 to 95, leaving 5
  // before the other and 15 after it, so the start is nearer and 0x8 is set. From 30 to 90 both
  // gaps are 10, and the tie gives 0x10.
  struct Case {
    int32_t x, width;
    uint32_t flags;
  } cases[] = {
      {60, 30, 0x1},          // the other covers the start
      {20, 30, 0x2},          // the other covers the end
      {35, 60, 0x4 | 0x8},    // the other lies within, nearer the start
      {30, 60, 0x4 | 0x10},   // within, equally near: counts as the end
      {40, 40, 0x4 | 0x10},   // the same span
      {45, 10, 0x20 | 0x40},  // within the other, nearer its start
      {65, 10, 0x20 | 0x80},  // within the other, nearer its end
      {80, 10, 0},            // touching is no overlap
      {10, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    DockStationRow one;
    FakeRowWindow other, moved;
    one.AddEntry(EntryAt(&other, 40, 80));
    one.AddEntry(EntryAt(&moved, 0, c.width));
    // Index 1 is the moved entry although it begins left of the other: adding appends and does not
    // sort.
    EXPECT_EQ(one.Classify(one.EntryAt(1), c.x), c.flags);
  }
  // The moved span is 30 to 90. The first entry lies 10 from its start (0x8), the second 20 from
  // its end (0x10), so the bits of both are joined and 0x100 comes on top.
  Build({{40, 50}, {60, 70}}, 60);
  EXPECT_EQ(row.Classify(Moved(), 30), 0x4u | 0x8 | 0x10 | 0x100);
}

TEST_F(RowFixture, MakeRoomPushesTheNeighbourItCoversToTheRight) {
  // Moved to 45 the entry ends at 75 and covers the start of the second span. That one shifts by
  // 25 and keeps its width of 40, while the first ends at 40 and is not touched.
  Build({{0, 40}, {50, 90}}, 30);
  EXPECT_TRUE(row.MakeRoom(Moved(), 45, 0, {0, 0, 200, kCross}, false));
  EXPECT_EQ(Moved().actual.left, 45);
  EXPECT_EQ(SpanOf(0).start, 0);
  EXPECT_EQ(SpanOf(1).start, 75);
  EXPECT_EQ(SpanOf(1).end, 115);
}

TEST_F(RowFixture, MakeRoomMovesTheLeftNeighbourAndItsChainLeft) {
  Build({{40, 70}}, 30);
  // The moved entry's start falls inside 40 to 70, so the neighbour yields leftwards until it ends
  // at 60.
  EXPECT_TRUE(row.MakeRoom(Moved(), 60, 0, {0, 0, 200, kCross}, false));
  EXPECT_EQ(Moved().actual.left, 60);
  EXPECT_EQ(SpanOf(0).start, 30);
  DockStationRow fresh;
  // Build only appends, so the row is emptied first. Old entries would otherwise stay and refer to
  // windows that the resize may have moved.
  row = fresh;
  Build({{10, 40}, {40, 80}}, 30);
  EXPECT_TRUE(row.MakeRoom(Moved(), 60, 0, {0, 0, 200, kCross}, false));
  // B would end at 60 and push A to -10: the chain stops at 0 and E follows.
  EXPECT_EQ(Moved().actual.left, 70);
  EXPECT_EQ(SpanOf(1).start, 30);
  EXPECT_EQ(SpanOf(0).start, 0);
}

TEST_F(RowFixture, AChainReachingTheStartMovesBackAndIsRefusedWhenTheWindowNoLongerFits) {
  // Moving to 40 would need the second entry at 10 and the first at -20. Neither can yield, so the
  // moved entry goes to 60 and ends at 90, which fits a row of 100 but not one of 80.
  struct Case {
    int32_t rowLength;
    bool fits;
  } cases[] = {{100, true}, {80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rowLength);
    DockStationRow fresh;
    row = fresh;
    Build({{0, 30}, {30, 60}}, 30);
    EXPECT_EQ(row.MakeRoom(Moved(), 40, 0, {0, 0, c.rowLength, kCross}, false), c.fits);
    EXPECT_EQ(SpanOf(0).start, 0);
    EXPECT_EQ(SpanOf(1).start, 30);
    if (c.fits) {
      EXPECT_EQ(Moved().actual.left, 60);
    }
  }
}

TEST_F(RowFixture, WithoutPushingRightAnOverlapWithTheNextEntryIsRefused) {
  for (bool noPushRight : {false, true}) {
    SCOPED_TRACE(noPushRight);
    DockStationRow fresh;
    row = fresh;
    // The first entry already starts at 0 and cannot yield, so a move to 30 becomes 40 to 70 and
    // overlaps the second. Pushing right sends that one to 70. When this is forbidden it stays at
    // 50 and the answer is false, though the moved entry is left at 40.
    Build({{0, 40}, {50, 90}}, 30);
    EXPECT_EQ(row.MakeRoom(Moved(), 30, 0, {0, 0, 200, kCross}, noPushRight), !noPushRight);
    EXPECT_EQ(Moved().actual.left, 40);
    EXPECT_EQ(SpanOf(1).start, noPushRight ? 50 : 70);
  }
}

TEST_F(RowFixture, PositionsOutsideTheRowAreClampedToIt) {
  Build({}, 30);
  EXPECT_TRUE(row.MakeRoom(Moved(), -15, 0, {0, 0, 100, kCross}, false));
  EXPECT_EQ(Moved().actual.left, 0);
  // With a width of 30 the last start that fits is 70, so 95 becomes 70 to 100.
  EXPECT_TRUE(row.MakeRoom(Moved(), 95, 0, {0, 0, 100, kCross}, false));
  EXPECT_EQ(Moved().actual.right, 100);
}

TEST(DockStationRowFit, AWindowAsLongAsTheRowIsPlacedButAnswersNo) {
  // The window is 150 long, the row 100, and the position asked for is 10. Without the stretch
  // flag the window keeps its length and hangs over the end. With it the length becomes what is
  // left from its start: 100 from 0, or 90 when keepX holds it at 10.
  struct Case {
    uint32_t flags;
    bool keepX;
    bool vertical;
    RECT expected;
  } cases[] = {
      {0, false, false, {0, 0, 150, kCross}},
      {0, true, false, {10, 0, 160, kCross}},
      {kDockStretchAlongRow, false, false, {0, 0, 100, kCross}},
      {kDockStretchAlongRow, true, false, {10, 0, 100, kCross}},
      {kDockStretchAlongRow, false, true, {0, 0, 100, kCross}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flags << " " << c.keepX << " " << c.vertical);
    FakeRowWindow window(c.flags);
    DockStationRow row;
    row.AddEntry(EntryAt(&window, 0, 150));
    EXPECT_FALSE(row.FitWindow(10, 0, &window, {0, 0, 100, kCross}, false, c.keepX, c.vertical));
    const RECT& actual = row.EntryAt(0).actual;
    EXPECT_EQ(actual.left, c.expected.left);
    EXPECT_EQ(actual.right, c.expected.right);
    EXPECT_EQ(actual.bottom, c.expected.bottom);
    if (c.flags & kDockStretchAlongRow) {
      EXPECT_EQ(window.lastEdge, kNaturalSizeEdge);
      // Vertical rows hand the window its own orientation: length in cy.
      EXPECT_EQ(c.vertical ? window.lastSize.cy : window.lastSize.cx, 100 - c.expected.left);
    }
  }
  // The window's own cap of 70 wins over the row length. The answer is still false, even though 70
  // would fit.
  FakeRowWindow capped(kDockStretchAlongRow, 70);
  DockStationRow row;
  row.AddEntry(EntryAt(&capped, 0, 150));
  EXPECT_FALSE(row.FitWindow(0, 0, &capped, {0, 0, 100, kCross}, false, false, false));
  EXPECT_EQ(row.EntryAt(0).actual.right, 70);
}

TEST(DockStationRowIds, AnExplicitIdMovesTheCounterPastItAndOutsideIdsAreRefused) {
  // The counter is shared by rows, so ids are compared with the first one taken here and not with
  // fixed numbers.
  const DockStationRow first;
  const DockStationRow explicitRow(first.RowId() + 1);
  EXPECT_EQ(explicitRow.RowId(), first.RowId() + 1);
  const DockStationRow next;
  EXPECT_EQ(next.RowId(), first.RowId() + 2);
  // An explicit id below the counter does not turn it back: the next row gets first + 3, not first
  // + 1.
  const DockStationRow older(first.RowId());
  const DockStationRow afterOlder;
  EXPECT_EQ(afterOlder.RowId(), first.RowId() + 3);
  for (uint32_t bad : {DockStationRow::kFirstRefusedRowId, 0xFFFFFFFFu}) {
    const DockStationRow refused(bad);
    EXPECT_LT(refused.RowId(), DockStationRow::kFirstRefusedRowId);
    EXPECT_GT(refused.RowId(), first.RowId() + 2);
  }
}

TEST(DockStationRowEntries, HeightFollowsTheTallestCommittedEntry) {
  FakeRowWindow a, b;
  DockStationRow row;
  EXPECT_TRUE(row.AddEntry({&a, {0, 0, 10, 20}, {0, 0, 10, 20}}));
  EXPECT_TRUE(row.AddEntry({&b, {20, 0, 30, 26}, {20, 0, 30, 26}}));
  EXPECT_EQ(row.Height(), 26);
  EXPECT_EQ(row.MaxHeightExcept(&b), 20);
  // The result tells whether the row is now empty, not whether an entry was removed: it is false
  // while b remains, and false again for the absent a.
  EXPECT_FALSE(row.RemoveEntry(&a));
  EXPECT_FALSE(row.RemoveEntry(&a));
  EXPECT_TRUE(row.RemoveEntry(&b));
  EXPECT_EQ(row.Height(), 0);
}

}  // namespace
