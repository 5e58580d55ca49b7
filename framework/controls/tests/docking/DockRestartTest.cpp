/*
 * Runs the docking twice on one test application and checks that the second run restores windows,
 * rows and page holders from what the first one stored. The first TestRun lives in an inner block,
 * so it is destroyed before the second is constructed, and whatever is compared later is copied
 * out of the block. Between the runs some tests change the desktop size or damage stored values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/tests/helpers/DockingRun.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"

namespace {

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The site is looked up by its index in the run's frame and must be a DockStationFrame, since the
// cast result is dereferenced.
DockStationFrame& TopOf(DockingRun& run) {
  return *dynamic_cast<DockStationFrame*>(run.frame.GetSiteAt(run.frame.GetSiteIndex(kSiteTop)));
}

uint32_t RowIdOf(DockingRun& run, PDockWin* window) {
  const int32_t row = TopOf(run).Rows().FindRow(window);
  return row >= 0 ? TopOf(run).Rows().RowAt(row).RowId() : 0xFFFFFFFFu;
}

// A run of the docking on the test's application.
class TestRun : public DockingRun {
 public:
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed start
  // is recorded and the test carries on.
  explicit TestRun(TestApplication& app) : DockingRun(app.application()) { EXPECT_TRUE(ok); }
};

class DockRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1280, 1024);
    ASSERT_TRUE(classes.ok);
  }
  void TearDown() override { KeepDesktopOnFailure(); }
  // Declared before classes, so the application is constructed first and destroyed last, and both
  // outlive the runs made in a test body.
  TestApplication app;
  DockingClasses classes;
};

TEST_F(DockRestartTest, TheSecondRunRestoresRectanglesRowsAndHolders) {
  RECT toolsRect{};
  RECT editRect{};
  RECT barRect{};
  RECT holderRect{};
  uint32_t rowIds[2] = {};
  uint32_t holderId = 0;
  {
    TestRun first(app);
    // Nothing has been stored yet, so this run starts from the windows' own default places.
    EXPECT_FALSE(first.loaded[0]);
    // The user moves the colours page's holder and the edit bar's row stays.
    PageHld* holder = first.layers->GetHolder();
    ASSERT_NE(holder, nullptr);
    // The two zeros are a size that SWP_NOSIZE makes the call ignore; only the position changes.
    SetWindowPos(holder->GetHandle(), HWND(), 420, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    holder->PageSite().Tabs().Select(0);
    PumpMessages();
    // Read after the pump, so the layout has settled, and before the block ends, because the
    // windows go with the run.
    toolsRect = WindowRectOf(first.tools->GetHandle());
    editRect = WindowRectOf(first.edit->GetHandle());
    barRect = WindowRectOf(first.bar->GetHandle());
    holderRect = WindowRectOf(holder->GetHandle());
    rowIds[0] = RowIdOf(first, first.tools.get());
    rowIds[1] = RowIdOf(first, first.edit.get());
    holderId = holder->GetHolderId();
  }
  TestRun second(app);
  EXPECT_TRUE(second.loaded[0]);
  EXPECT_TRUE(second.loaded[1]);
  EXPECT_TRUE(SameRect(WindowRectOf(second.tools->GetHandle()), toolsRect));
  EXPECT_TRUE(SameRect(WindowRectOf(second.edit->GetHandle()), editRect));
  EXPECT_TRUE(SameRect(WindowRectOf(second.bar->GetHandle()), barRect));
  EXPECT_EQ(RowIdOf(second, second.tools.get()), rowIds[0]);
  EXPECT_EQ(RowIdOf(second, second.edit.get()), rowIds[1]);
  PageHld* holder = second.layers->GetHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(second.colours->GetHolder(), holder);
  EXPECT_EQ(holder->GetHolderId(), holderId);
  // Sharing a holder is not enough: the pages must also come back in their order, Layers first and
  // Colours second.
  EXPECT_EQ(holder->PageSite().Tabs().FindPage(second.layers.get()), 0);
  EXPECT_EQ(holder->PageSite().Tabs().FindPage(second.colours.get()), 1);
  EXPECT_TRUE(SameRect(WindowRectOf(holder->GetHandle()), holderRect));
  // New rows and holders take numbers above the stored ones.
  DockStationRow fresh;
  // With stored ids 5 and 7, for example, a new row must get at least 8; a lower number could give
  // two rows the same id.
  EXPECT_GT(fresh.RowId(), std::max(rowIds[0], rowIds[1]));
  PageHld another(kNewHolderId);
  EXPECT_GT(another.GetHolderId(), holderId);
}

}  // namespace

namespace {

// Replaces a single value of a stored record and leaves its other values as they are, so a test
// can damage exactly one thing.
void PutBinary(const char* section, const char* title, const char* name, const void* data, DWORD size) {
  const std::string path = std::string("Software\\Harrowmere\\CorvTest\\") + section + "\\" + title;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST_F(DockRestartTest, AFloatingHolderFromALargerDesktopComesBackOnTheWorkArea) {
  SetDesktopSize(1600, 900);
  {
    TestRun first(app);
    PageHld* holder = first.layers->GetHolder();
    ASSERT_NE(holder, nullptr);
    // On a desktop 1600 wide this position is visible, but on the next one, 1024 wide, it lies 476
    // pixels beyond the right edge.
    SetWindowPos(holder->GetHandle(), HWND(), 1500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetDesktopSize(1024, 600);
  TestRun second(app);
  PageHld* holder = second.layers->GetHolder();
  ASSERT_NE(holder, nullptr);
  const RECT rect = WindowRectOf(holder->GetHandle());
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // At least 50 pixels of the holder's width must be within reach. For a work area from 0 to 1024
  // the left edge may be at most 974 and the right edge at least 50.
  EXPECT_LE(rect.left, work.right - 50);
  EXPECT_GE(rect.right, work.left + 50);
}

TEST_F(DockRestartTest, ADamagedRecordStartsItsWindowWhereItAsksAndLeavesTheOthers) {
  RECT toolsRect{};
  {
    TestRun first(app);
    toolsRect = WindowRectOf(first.tools->GetHandle());
  }
  // Twelve bytes hold only three of a rectangle's four numbers.
  const char shortRect[12] = {};
  PutBinary("DockWin.Hidden", "Edit", "WinRect", shortRect, sizeof(shortRect));
  const uint32_t badFlags = 3;
  PutBinary("DockWin.Hidden", "Layers", "DockFlags", &badFlags, sizeof(badFlags));
  TestRun second(app);
  // Nothing of the Tools record was damaged, so its rectangle must match exactly, while the two
  // damaged windows only have to appear at their starting places.
  EXPECT_TRUE(SameRect(WindowRectOf(second.tools->GetHandle()), toolsRect));
  EXPECT_EQ(second.edit->GetSiteKind(), kSiteTop);
  EXPECT_TRUE(IsWindowVisible(second.edit->GetHandle()));
  EXPECT_FALSE(second.loaded[0]);
  EXPECT_NE(second.layers->GetHolder(), nullptr);
}

}  // namespace

namespace {

TEST_F(DockRestartTest, ADockedHolderWhoseFirstPageWasHiddenComesBackAtItsSizeWithItsOtherPage) {
  RECT holderRect{};
  {
    TestRun first(app);
    PageHld* holder = first.layers->GetHolder();
    auto* right = dynamic_cast<DockSite*>(first.frame.GetSiteAt(first.frame.GetSiteIndex(kSiteRight)));
    // A point 200 pixels down the right site, converted because MoveToSite is given screen
    // coordinates here.
    POINT at{0, 200};
    ClientToScreen(right->GetHandle(), &at);
    holder->MoveToSite(right, at.x, at.y, DockAnchor{}, FALSE, 0);
    // Brings the first page, Layers, to the front, so that the page hidden next is the selected
    // one.
    holder->PageSite().Tabs().Select(0);
    PumpMessages();
    first.layers->Show(FALSE);
    PumpMessages();
    // Measured after the page was hidden, since this is the size that the next run has to bring
    // back with the remaining page.
    holderRect = WindowRectOf(holder->GetHandle());
  }
  TestRun second(app);
  EXPECT_FALSE(second.layers->IsShown());
  PageHld* holder = second.colours->GetHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(IsWindowVisible(holder->GetHandle()));
  EXPECT_EQ(holder->GetSiteKind(), kSiteRight);
  EXPECT_TRUE(SameRect(WindowRectOf(holder->GetHandle()), holderRect));
  EXPECT_EQ(holder->GetPageCount(), 1);
  EXPECT_EQ(holder->PageSite().Tabs().GetCount(), 1);
  EXPECT_TRUE(IsWindowVisible(holder->PageSite().Tabs().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(second.colours->GetHandle()));
  second.layers->Show(TRUE);
  PumpMessages();
  // The hidden page still remembers its holder, so showing it joins the existing one and raises
  // the tab count from 1 to 2 without making a new holder.
  EXPECT_EQ(second.layers->GetHolder(), holder);
  EXPECT_EQ(holder->PageSite().Tabs().GetCount(), 2);
}

}  // namespace
