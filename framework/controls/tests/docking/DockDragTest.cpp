/*
 * Drives dock windows with injected mouse and key input inside a test frame, and checks the site,
 * row and rectangle they end up with. A typical test creates windows at a site, pumps messages so
 * that the layout settles, drags from a caption or gripper point and then reads the top station's
 * list of rows. Tests that depend on settings write them to the registry and call factory.LoadAll
 * before they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

class DockDragTest : public DockingFrameTest {
 protected:
  // The cast result is dereferenced at once, so the top site has to be a DockStationFrame.
  DockStationFrame& Top() { return *dynamic_cast<DockStationFrame*>(Station(kSiteTop)); }
  POINT FrameClientOrigin() {
    POINT origin{0, 0};
    ClientToScreen(frame.GetHandle(), &origin);
    return origin;
  }
  // A point on a floating window's caption, and on a docked window's gripper.
  POINT CaptionPoint(HWND window) {
    const RECT rect = WindowRect(window);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    // The top of the client area is the lower edge of the caption, so going up half a small
    // caption height hits its middle whatever the border's thickness.
    return POINT{rect.left + 30, client.y - GetSystemMetrics(SM_CYSMCAPTION) / 2};
  }
  // A negative y, the default, takes the middle of the window's height. Otherwise y counts pixels
  // down from the window's top, so 1 gives a point just inside the upper edge.
  POINT GripperPoint(HWND window, int y = -1) {
    const RECT rect = WindowRect(window);
    return POINT{rect.left + 4, y >= 0 ? rect.top + y : (rect.top + rect.bottom) / 2};
  }
  // Windows in the top station, one row each.
  std::vector<TestDockWin*> StackRows(int count) {
    // Window i is asked for row i, so the returned vector is in row order and an index into it is
    // also the row index at the start.
    std::vector<TestDockWin*> made;
    for (int i = 0; i < count; ++i) {
      TestDockWin* window = MakeWindow();
      EXPECT_EQ(window->CreateAt(("Row " + std::to_string(i)).c_str(), kSiteTop, 0, i), 0u);
      made.push_back(window);
    }
    PumpMessages();
    EXPECT_EQ(Top().Rows().RowCount(), count);
    return made;
  }
  // Row indexes shift when rows come and go, so the tests compare ids to tell a kept row from a
  // newly made one. A window that is in no row gives 0xFFFFFFFF.
  uint32_t RowIdOf(PDockWin* window) {
    const int32_t row = Top().Rows().FindRow(window);
    return row >= 0 ? Top().Rows().RowAt(row).RowId() : 0xFFFFFFFFu;
  }
};

TEST_F(DockDragTest, AFloatingWindowDocksWhereTheStationAcceptsItAndCtrlKeepsItFloating) {
  TestDockWin* window = MakeWindow();
  ASSERT_EQ(window->CreateAt("Bar", kSiteFloating, 400, 300), 0u);
  PumpMessages();
  const POINT origin = FrameClientOrigin();
  // An empty top station still takes drops along its 15-pixel strip.
  const POINT target{origin.x + 300, origin.y + 5};

  // Control goes down before the drag and up after it, so it is held at the moment of the drop.
  Key(VK_CONTROL, true);
  Drag(CaptionPoint(window->GetHandle()), target);
  Key(VK_CONTROL, false);
  EXPECT_EQ(window->GetSiteKind(), kSiteFloating);

  // The caption point is computed again because the first drag may have moved the window. The new
  // target is still inside the strip, 5 pixels below its top.
  Drag(CaptionPoint(window->GetHandle()), POINT{target.x + 60, target.y});
  EXPECT_EQ(window->GetSiteKind(), kSiteTop);
  EXPECT_EQ(Top().Rows().RowCount(), 1);
  EXPECT_EQ(status.Last(), "Ready");
}

TEST_F(DockDragTest, ADockedWindowTornOutFloatsWithTheGrabPointUnderThePointer) {
  TestDockWin* window = MakeWindow();
  ASSERT_EQ(window->CreateAt("Bar", kSiteTop, 0, 0), 0u);
  PumpMessages();
  const RECT docked = Workspace();
  const POINT from = GripperPoint(window->GetHandle());
  const RECT start = WindowRect(window->GetHandle());
  // The grab point is kept as a fraction of the size, since the floating window may be larger or
  // smaller than the docked one. A grab 4 pixels into a width of 200 gives 0.02, so a floating
  // window 150 wide starts 3 pixels left of the pointer.
  const double anchorX = static_cast<double>(from.x - start.left) / (start.right - start.left);
  const double anchorY = static_cast<double>(from.y - start.top) / (start.bottom - start.top);
  const POINT to{500, 400};
  Drag(from, to);
  ASSERT_EQ(window->GetSiteKind(), kSiteFloating);
  const RECT floating = WindowRect(window->GetHandle());
  EXPECT_EQ(floating.left, to.x - static_cast<int>((floating.right - floating.left) * anchorX));
  EXPECT_EQ(floating.top, to.y - static_cast<int>((floating.bottom - floating.top) * anchorY));
  // The station has lost its only window and gives its height back, so the workspace begins higher
  // up.
  EXPECT_LT(Workspace().top, docked.top);
  EXPECT_EQ(Top().Rows().RowCount(), 0);
}

TEST_F(DockDragTest, ASmallPressMovesNothingAndALockedWindowNeverMoves) {
  TestDockWin* window = MakeWindow();
  ASSERT_EQ(window->CreateAt("Bar", kSiteFloating, 400, 300), 0u);
  TestDockWin* locked = MakeWindow(kDockLocked);
  ASSERT_EQ(locked->CreateAt("Locked", kSiteFloating, 600, 300), 0u);
  PumpMessages();
  const RECT before = WindowRect(window->GetHandle());
  const POINT from = CaptionPoint(window->GetHandle());
  // One pixel in each direction is too little to count as a drag.
  Drag(from, POINT{from.x + 1, from.y + 1}, 1);
  EXPECT_EQ(WindowRect(window->GetHandle()).left, before.left);
  EXPECT_EQ(status.Last(), "Ready");

  const RECT lockedBefore = WindowRect(locked->GetHandle());
  // The target is far from the window's place at 600, 300, so a move would show in both
  // coordinates.
  Drag(CaptionPoint(locked->GetHandle()), POINT{100, 100});
  EXPECT_EQ(WindowRect(locked->GetHandle()).left, lockedBefore.left);
  EXPECT_EQ(WindowRect(locked->GetHandle()).top, lockedBefore.top);
}

TEST_F(DockDragTest, AWindowAloneInItsRowMovesAlongItWithoutANewRowId) {
  TestDockWin* second = StackRows(2)[1];
  const uint32_t rowId = RowIdOf(second);
  const RECT before = WindowRect(second->GetHandle());
  // The press lies in the first pixels of the second row's band.
  const POINT from = GripperPoint(second->GetHandle(), 1);
  Drag(from, POINT{from.x + 60, from.y});
  EXPECT_EQ(Top().Rows().RowCount(), 2);
  // The count alone would not reveal a row that was removed and made again during the drag; a
  // changed id would.
  EXPECT_EQ(RowIdOf(second), rowId);
  EXPECT_EQ(Top().Rows().FindRow(second), 1);
  EXPECT_EQ(WindowRect(second->GetHandle()).left, before.left + 60);
}

TEST_F(DockDragTest, AWindowFromTheFirstRowOpensARowBeforeARowOfOne) {
  const std::vector<TestDockWin*> rows = StackRows(3);
  TestDockWin* first = rows[0];
  TestDockWin* second = rows[1];
  TestDockWin* third = rows[2];
  const RECT thirdRect = WindowRect(third->GetHandle());
  const POINT from = GripperPoint(first->GetHandle(), 1);
  // The drop point is one pixel below the top of the third row. Taking the first window out
  // empties row 0, the second window moves up into it, and the new row goes in before the third,
  // so the windows 0, 1, 2 end in the order 1, 0, 2.
  Drag(from, POINT{from.x + 40, thirdRect.top + 1}, 1);
  ASSERT_EQ(Top().Rows().RowCount(), 3);
  EXPECT_EQ(Top().Rows().FindRow(second), 0);
  EXPECT_EQ(Top().Rows().FindRow(first), 1);
  EXPECT_EQ(Top().Rows().FindRow(third), 2);
}

// Hiding the only window of a row takes the row away, so the count falls from 3 to 2. The window
// has to remember both the place and the id, since showing it brings back row 1 with the id it
// had.
TEST_F(DockDragTest, HidingAndShowingKeepsTheStoredRow) {
  TestDockWin* second = StackRows(3)[1];
  const uint32_t rowId = RowIdOf(second);
  second->Show(FALSE);
  EXPECT_EQ(Top().Rows().RowCount(), 2);
  second->Show(TRUE);
  ASSERT_EQ(Top().Rows().RowCount(), 3);
  EXPECT_EQ(Top().Rows().FindRow(second), 1);
  EXPECT_EQ(RowIdOf(second), rowId);
}

// The windows start side by side in one row, at 0, 300 and 600. Each one that no longer fits gets
// a row before the one it leaves, so the final order is reversed: third, second, first.
TEST_F(DockDragTest, NarrowingTheFrameSplitsWindowsOffBeforeTheRowTheyLeft) {
  TestDockWin* first = MakeWindow();
  ASSERT_EQ(first->CreateAt("First", kSiteTop, 0, 0), 0u);
  TestDockWin* second = MakeWindow();
  ASSERT_EQ(second->CreateAt("Second", kSiteTop, 300, 0), 0u);
  TestDockWin* third = MakeWindow();
  ASSERT_EQ(third->CreateAt("Third", kSiteTop, 600, 0), 0u);
  PumpMessages();
  ASSERT_EQ(Top().Rows().RowCount(), 1);
  const RECT bar = WindowRect(first->GetHandle());
  // One bar's width plus 40 pixels has no room for a second bar, so the three windows need three
  // rows.
  SetWindowPos(frame.GetHandle(), HWND(), 0, 0, (bar.right - bar.left) + 40, kFrameHeight,
               SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  ASSERT_EQ(Top().Rows().RowCount(), 3);
  EXPECT_EQ(Top().Rows().FindRow(third), 0);
  EXPECT_EQ(Top().Rows().FindRow(second), 1);
  EXPECT_EQ(Top().Rows().FindRow(first), 2);
}

TEST_F(DockDragTest, TheDropMarginComesFromTheSettings) {
  RECT drop{};
  Top().GetDropRect(&drop);
  EXPECT_EQ(drop.bottom - drop.top, 15);
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\CorvTest\\Docking\\Stations", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The first number is the one that sets the top station's strip, so its height goes from the
  // default 15 to 40 once LoadAll has read the value.
  const int32_t margin[2] = {40, 15};
  RegSetValueExA(key, "DockSt.Top", 0, REG_BINARY, reinterpret_cast<const BYTE*>(margin), sizeof(margin));
  RegCloseKey(key);
  factory.LoadAll("CorvTest");
  Top().GetDropRect(&drop);
  EXPECT_EQ(drop.bottom - drop.top, 40);
}

// Creates the stations key if needed and writes one binary value there. The stations take it up
// with the next factory.LoadAll, so callers must make that call. A failed assertion returns from
// this helper only; the calling test goes on.
void PutStationValue(const char* name, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\CorvTest\\Docking\\Stations", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST_F(DockDragTest, OverAStationWithoutRoomTheCursorSaysNoAndTheWindowStaysFloating) {
  // A hundredth of the frame's height is less than a bar needs: for a frame 600 high it would be 6
  // pixels.
  const float ratio = 0.01f;
  PutStationValue("DockFrm.flHeightRatio", &ratio, sizeof(ratio));
  factory.LoadAll("CorvTest");
  TestDockWin* window = MakeWindow();
  ASSERT_EQ(window->CreateAt("Bar", kSiteFloating, 400, 300), 0u);
  PumpMessages();
  const POINT origin = FrameClientOrigin();
  const POINT from = CaptionPoint(window->GetHandle());
  InjectMouseMove(from.x, from.y);
  PumpMessages();
  // The drag is made step by step because the cursor and the status text must be read while the
  // button is still down.
  Button(MouseButton::Left, true);
  // This stop, 40 pixels down, is below the 15-pixel strip, so the drag is already under way when
  // the next move enters the station at 5.
  InjectMouseMove(origin.x + 300, origin.y + 40);
  PumpMessages();
  InjectMouseMove(origin.x + 300, origin.y + 5);
  PumpMessages();
  EXPECT_EQ(GetCursor(), LoadCursorA(HINSTANCE(), IDC_NO));
  EXPECT_EQ(status.Last(), "Not enough room to dock window there.");
  Button(MouseButton::Left, false);
  EXPECT_EQ(window->GetSiteKind(), kSiteFloating);
}

TEST_F(DockDragTest, AWindowMovedOverItsNeighbourPushesItAsideAndMovingOnPutsItBack) {
  TestDockWin* first = MakeWindow();
  ASSERT_EQ(first->CreateAt("First", kSiteTop, 0, 0), 0u);
  TestDockWin* second = MakeWindow();
  ASSERT_EQ(second->CreateAt("Second", kSiteTop, 400, 0), 0u);
  PumpMessages();
  ASSERT_EQ(Top().Rows().RowCount(), 1);
  const int secondLeft = WindowRect(second->GetHandle()).left;
  const int firstWidth = WindowRect(first->GetHandle()).right - WindowRect(first->GetHandle()).left;
  const POINT from = GripperPoint(first->GetHandle());
  InjectMouseMove(from.x, from.y);
  PumpMessages();
  Button(MouseButton::Left, true);
  // The first window's end now lies past the second one's start.
  const int over = secondLeft - firstWidth + 30;
  // For example, with the first window at screen x 10 and 120 wide and the second at 410, the move
  // is 320 pixels. The first would then reach from 330 to 450, 40 pixels past the second's start.
  InjectMouseMove(from.x + over, from.y);
  PumpMessages();
  EXPECT_GE(WindowRect(second->GetHandle()).left, WindowRect(first->GetHandle()).right);
  EXPECT_GT(WindowRect(second->GetHandle()).left, secondLeft);
  // The button has not been released, so this is still the same drag. Back at 10 pixels from the
  // start the windows no longer overlap, and the neighbour must return to its exact old place.
  InjectMouseMove(from.x + 10, from.y);
  PumpMessages();
  EXPECT_EQ(WindowRect(second->GetHandle()).left, secondLeft);
  Button(MouseButton::Left, false);
  EXPECT_EQ(Top().Rows().RowCount(), 1);
}

TEST_F(DockDragTest, AStationThatOnlyShrinksDoesNotLayTheFrameOutAgain) {
  TestDockWin* window = MakeWindow();
  ASSERT_EQ(window->CreateAt("Bar", kSiteTop, 0, 0), 0u);
  PumpMessages();
  // Cleared only after the window is docked and the messages are pumped, so that the counter shows
  // what the resize alone causes. A second count would mean that the station had set off another
  // layout.
  frame.sizes = 0;
  SetWindowPos(frame.GetHandle(), HWND(), 0, 0, kFrameWidth - 200, kFrameHeight, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  EXPECT_EQ(frame.sizes, 1);
  EXPECT_EQ(Top().Rows().RowCount(), 1);
}

TEST_F(DockDragTest, AWindowTallerThanItsRowDocksOnlyWhileTheStationsKeepTheirShareOfTheFrame) {
  StackRows(1);
  TestDockWin* tall = MakeWindow();
  ASSERT_EQ(tall->CreateAt("Tall", kSiteFloating, 400, 300), 0u);
  tall->SetFloatRect(RECT{0, 0, 200, 200});
  RECT strip{};
  Top().GetRect(&strip);
  const POINT overRow{(strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2};
  struct Case {
    // For a row 30 high in a frame 600 high the window needs 170 more pixels. That fits the 240
    // allowed by a ratio of 0.4, but not the 120 allowed by 0.2.
    float ratio;
    BOOL accepted;
  };
  // The window needs 200 less the row's height of the frame's height: more
  // than a fifth of it, less than the default four tenths.
  for (const Case& c : {Case{0.4f, TRUE}, Case{0.2f, FALSE}}) {
    SCOPED_TRACE(c.ratio);
    PutStationValue("DockFrm.flHeightRatio", &c.ratio, sizeof(c.ratio));
    factory.LoadAll("CorvTest");
    // The station is asked directly and no drag is made, so nothing gets docked between the two
    // cases.
    EXPECT_EQ(Top().AcceptsDrop(tall, overRow.x, overRow.y), c.accepted);
  }
}

// Down highlights the first entry, Right opens its list on Alpha, the second Down reaches Beta and
// Return chooses it. Beta is shown beforehand, so choosing it must hide it and leave Alpha alone.
TEST_F(DockDragTest, ADockWindowsContextMenuListsTheDockWindowsAndTogglesTheOneChosen) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Alpha", kSiteFloating, 400, 300), 0u);
  TestDockWin* docked = MakeWindow();
  ASSERT_EQ(docked->CreateAt("Beta", kSiteTop, 0, 0), 0u);
  PumpMessages();
  ASSERT_TRUE(docked->IsShown());
  // Menu 118: "&Toolbars" lists Alpha and Beta; the second item is Beta.
  // The platform makes no WM_CONTEXTMENU of a right click, so the test
  // sends the one the system would.
  whileOpen = [] { Keys({VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}); };
  const POINT caption = CaptionPoint(floating->GetHandle());
  // This has to come before SendMessageA, which waits for the handler: a popup menu runs its own
  // message loop until it closes, so keys sent afterwards would come too late.
  StartWhileOpen();
  SendMessageA(floating->GetHandle(), WM_CONTEXTMENU, static_cast<WPARAM>(floating->GetHandle().value),
               MAKELPARAM(caption.x, caption.y));
  PumpMessages();
  // An emptied whileOpen shows that the stored keys were used up. Without this check a menu that
  // never opened would look like a toggle that failed.
  EXPECT_FALSE(whileOpen) << "the menu did not open";
  EXPECT_FALSE(docked->IsShown());
  EXPECT_TRUE(floating->IsShown());
}

}  // namespace
