/*
 * Checks the stack of rows in a dock station: where a new row may go, how heights add up to bands,
 * and what removing, committing and restoring do. SetUp builds four rows from flag-only windows,
 * and the tests find rows again through the window they hold. Outer rows are kept behind the
 * ordinary ones, so an insert index is a wish that may be moved forward.
 */
#include "framework/controls/docking/DockStationRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FlagWindow : public IRowWindow {
 public:
  explicit FlagWindow(uint32_t flags = 0) : m_flags(flags) {}
  uint32_t GetDockFlags() const override { return m_flags; }
  BOOL ConstrainSize(int32_t, SIZE*) override { return 0; }

 private:
  uint32_t m_flags;
};

DockStationRow RowOf(IRowWindow* window, int32_t height, int32_t start = 0) {
  DockStationRow row;
  const RECT rect{start, 0, start + 40, height};
  row.AddEntry({window, rect, rect});
  return row;
}

// Two outer rows (status bars) under two ordinary ones.
class StationRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rows.InsertRow(RowOf(&outer1, 22), -1);
    rows.InsertRow(RowOf(&outer2, 22), -1);
    rows.InsertRow(RowOf(&plain1, 28), -1);
    rows.InsertRow(RowOf(&plain2, 30), -1);
  }
  std::vector<const IRowWindow*> Order() {
    std::vector<const IRowWindow*> order;
    for (int32_t i = 0; i < rows.RowCount(); ++i) order.push_back(rows.RowAt(i).Entries()[0].window);
    return order;
  }

  // Declared before rows, so the windows outlive the entries that point to them.
  FlagWindow outer1{kDockOuterRow}, outer2{kDockOuterRow}, plain1, plain2, added;
  DockStationRows rows;
};

TEST_F(StationRowsTest, OrdinaryRowsStayBeforeTheOuterRowsWhateverTheIndex) {
  // A further outer row goes before the first outer row.
  EXPECT_EQ(Order(), (std::vector<const IRowWindow*>{&plain1, &plain2, &outer2, &outer1}));
  // Two ordinary rows come first, so 2 is the last place open to another. Larger indexes and -1
  // end up there too.
  struct Case {
    int32_t index;
    int32_t expectedRow;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {-1, 2}, {99, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // A copy lets each case start from the same four rows.
    DockStationRows copy = rows;
    EXPECT_TRUE(copy.InsertRow(RowOf(&added, 24), c.index));
    EXPECT_EQ(copy.FindRow(&added), c.expectedRow);
    EXPECT_EQ(copy.Extent().bottom, 22 + 22 + 28 + 30 + 24);
  }
}

// Heights 28, 30, 22 and 22 give starts 0, 28, 58 and 80 and an end of 102. A band excludes its
// end, so 28 belongs to row 1 and 102 to none.
TEST_F(StationRowsTest, BandsFollowTheRowHeights) {
  EXPECT_EQ(rows.Extent().bottom, 102);
  EXPECT_EQ(rows.RowIndexAt(0), 0);
  EXPECT_EQ(rows.RowIndexAt(27), 0);
  EXPECT_EQ(rows.RowIndexAt(28), 1);
  EXPECT_EQ(rows.RowIndexAt(101), 3);
  EXPECT_EQ(rows.RowIndexAt(102), -1);
  EXPECT_EQ(rows.RowIndexAt(-1), -1);
  EXPECT_EQ(rows.RowStart(2), 58);
}

TEST_F(StationRowsTest, RemovingAWindowRemovesItsOwnRowOnlyWhenItWasAlone) {
  const RECT rect{50, 0, 90, 40};
  EXPECT_TRUE(rows.AddEntryToRow({&added, rect, rect}, 0));
  // The taller entry raises row 0 from 28 to 40, which adds 12 to 102.
  EXPECT_EQ(rows.Extent().bottom, 114);
  EXPECT_TRUE(rows.RemoveWindow(&added));
  EXPECT_EQ(rows.RowCount(), 4);
  EXPECT_EQ(rows.Extent().bottom, 102);
  EXPECT_FALSE(rows.RemoveWindow(&added));
  EXPECT_TRUE(rows.RemoveWindow(&plain2));
  EXPECT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(rows.FindRow(&plain2), -1);
  EXPECT_FALSE(rows.RemoveRow(3));
  EXPECT_FALSE(rows.RemoveRow(-1));
}

TEST_F(StationRowsTest, CommitSortsByStartAndRestoreReturnsTheOthersToIt) {
  const RECT late{100, 0, 140, 28};
  rows.AddEntryToRow({&added, late, late}, 0);
  DockStationRow& row = rows.RowAt(0);
  row.EntryAt(1).actual = {0, 0, 40, 28};   // added moves to the start
  row.EntryAt(0).actual = {60, 0, 100, 28};  // plain1 is pushed aside
  rows.CommitLayout();
  EXPECT_EQ(row.Entries()[0].window, &added);
  EXPECT_EQ(row.Entries()[1].window, &plain1);
  EXPECT_EQ(row.Entries()[1].committed.left, 60);
  // Committing has sorted the entries by start, so index 0 is now added and index 1 plain1.
  row.EntryAt(0).actual.left = 5;
  row.EntryAt(1).actual.left = 7;
  // plain1 returns from 7 to its committed 60, while the named window keeps its uncommitted 5.
  rows.RestoreOthers(&added);
  EXPECT_EQ(row.Entries()[0].actual.left, 5);
  EXPECT_EQ(row.Entries()[1].actual.left, 60);
}

}  // namespace
