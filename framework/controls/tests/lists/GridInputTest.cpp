// The grid as a PUISel: real mouse and keys on a grid of 3,000 items.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/controls/editing/InPlaceEdit.h"
#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/tests/helpers/ColourGrid.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

// A message number from the WM_USER range for the test's own use. RecordingParent stores its
// wParam instead of the number, so a posted 7 shows up in seen as 7.
constexpr UINT kPosted = WM_USER + 40;

// Records what the grid tells its parent and what else reaches it.
class RecordingParent : public Window {
 public:
  // Button presses and kPosted are noted and then passed on to Window as usual. WM_COMMAND and
  // WM_NEXTDLGCTL are noted and answered here with 0, so they never reach the base class.
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == kPosted) {
      seen.push_back(message == kPosted ? static_cast<UINT>(wParam) : message);
    }
    if (message == WM_COMMAND || message == WM_NEXTDLGCTL) {
      told.push_back({message, wParam});
      return 0;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  struct Told {
    UINT message;
    WPARAM wParam;
  };
  // Kept in order of arrival. Tests clear it right before the keys they care about, so that
  // earlier input cannot add entries.
  std::vector<Told> told;
  std::vector<UINT> seen;
};

// A ColourGrid steered through its public fields: tests set the tip text, the draw answer and the
// scroll target, and read back the drawn text and the names.
class TippedGrid : public ColourGrid {
 public:
  // Without an item it returns 0 and leaves the text as it was, which the tips test sees as a null
  // lpszText.
  BOOL GetTipText(PUISelItem* item, String* text, int, int) override {
    if (!item) return 0;
    *text = tipText.c_str();
    return 1;
  }
  // A fixed size, whatever the text is. The owner-drawn test recognises it by the right edge of
  // 77.
  BOOL MeasureTip(PUISelItem*, RECT* rect) override {
    *rect = RECT{0, 0, 77, 33};
    return 1;
  }
  // The text is recorded whatever the answer is; drawAnswer decides whether the list reports the
  // tip as drawn.
  int DrawTip(PUISelItem*, HDC, const RECT&, const String& text) override {
    drawnText = text.c_str();
    return drawAnswer;
  }
  // Renames in place; the test's input runs from inside the editor's loop.
  void BeginRename(PUISelItem* item) override {
    // Counted on entry, but the editor runs inside this call. A test that polls the count between
    // pumps therefore sees it change only after the editor has closed.
    ++renames;
    RECT cell{};
    GetItemRect(item, &cell);
    // An item renamed earlier starts from its stored name, any other from "Item".
    String text = names.count(item) ? names[item].c_str() : "Item";
    // This has to come before Run, which does not return until the editing has ended.
    StartWhileOpen();
    InPlaceEdit editor;
    // Only a result of 0 stores the text. Escape and a click elsewhere leave the earlier name in
    // place.
    if (editor.Run(text, 0, 0, cell.left, cell.top, 120, 20, this, HFONT(), 260) == 0) names[item] = text.c_str();
  }
  // Ends the application's loop once the view has moved this far.
  POINT ScrollBy(HWND window, int dx, int dy, uint32_t keys, int pressX, int pressY) override {
    const POINT moved = ColourGrid::ScrollBy(window, dx, dy, keys, pressX, pressY);
    // The second condition covers a view that can move no further: without it a target beyond the
    // end would leave the message loop running for good. With quitAtScroll at 0 the first
    // condition holds at any position from 0 up.
    if (Vertical().GetPos() >= quitAtScroll || (moved.x == 0 && moved.y == 0)) PostQuitMessage(0);
    return moved;
  }
  void SetTickInterval(DWORD interval) { m_tickInterval = interval; }
  String tipText;
  std::string drawnText;
  int drawAnswer = 1;
  // Keyed by the item's address, so an entry means something only while that item exists.
  std::map<const PUISelItem*, std::string> names;
  int renames = 0;
  // A vertical scroll position in pixels, not in rows.
  int quitAtScroll = 0;
};

// Owns a popup parent and a grid that is created as its child. SetUp creates the parent alone; a
// test calls Make for the grid, and handle(), columns and the click helpers depend on that.
class GridInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class must exist before Make creates a window of it, and it is unregistered at the end,
    // once no window uses it.
    ASSERT_EQ(GridCtl::RegisterClass(), 0u);
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 50, 50, 900, 700, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    // A test that stops between press and release can leave the mouse captured, and the next test
    // would then start with it.
    ReleaseCapture();
    // Destroying the parent destroys the child grid with it. That has to happen before the class
    // goes, since Windows does not unregister a class that still has windows.
    parent.Destroy();
    GridCtl::UnregisterClass();
  }
  // The options are ored into the window style, which is how the tips tests switch tips on. The
  // number of columns follows from the width, so it is read back from the grid and not assumed.
  void Make(int count, DWORD options = 0) {
    ASSERT_EQ(grid.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL | options, 0, 10, 10, 800, 600, 5), 0u);
    grid.Fill(count);
    UpdateWindow(grid.GetHandle());
    columns = grid.Geometry().Columns();
  }
  HWND handle() { return grid.GetHandle(); }
  // No item becomes -1, so that a null pointer can be compared like a number. The cast relies on
  // the grid holding nothing but NumberedCell items.
  int Number(const PUISelItem* item) { return item ? static_cast<const NumberedCell*>(item)->number : -1; }
  // The centre of an item's cell in client coordinates, scrolled into view.
  POINT CentreOf(int index) {
    // This may scroll the view, so a point obtained earlier can lie on another item afterwards.
    const RECT cell = grid.ScrollIntoView(grid.Items().At(index), true, false);
    UpdateWindow(handle());
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  // The modifier is held around both the press and the release, because the selection may change
  // at either of them. A modifier of 0 means none.
  void Click(int index, UINT modifier = 0) {
    const POINT at = CentreOf(index);
    MoveTo(handle(), at.x, at.y);
    if (modifier) Key(modifier, true);
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
    if (modifier) Key(modifier, false);
  }
  void Tap(UINT key) {
    Key(key, true);
    Key(key, false);
  }

  // Members are built in this order and destroyed in reverse, so the application exists before the
  // windows and outlives them.
  TestApplication app;
  RecordingParent parent;
  TippedGrid grid;
  int columns = 0;
};

// Items 100 to 2099 are 2,000 with both ends counted, which leaves 1,000 of the 3,000.
TEST_F(GridInputTest, AShiftClickedRangeOfTwoThousandDeletesInOrder) {
  Make(3000);
  Click(100);
  // Click scrolls item 2099 into view first, so the range is taken from an anchor that has left
  // the screen.
  Click(2099, VK_SHIFT);
  ASSERT_EQ(grid.Items().Selected().size(), 2000u);
  EXPECT_EQ(Number(grid.Items().Anchor()), 100);
  EXPECT_EQ(Number(grid.Items().Focus()), 2099);
  SetFocus(handle());
  Tap(VK_DELETE);
  ASSERT_EQ(grid.Items().Count(), 1000);
  for (int index = 0; index < 1000; ++index) {
    // The first 100 keep their places and the rest close the gap: index 99 holds item 99, index
    // 100 holds 2100 and index 999 holds 2999.
    ASSERT_EQ(Number(grid.Items().At(index)), index < 100 ? index : index + 2000);
  }
  // The focus was on 2099, which went with the range, and no remaining item takes it over.
  EXPECT_EQ(grid.Items().Focus(), nullptr);
  // The layout followed: the bar covers the rows left.
  EXPECT_EQ(grid.Vertical().GetMaximum(), (1000 + columns - 1) / columns * 20);
}

TEST_F(GridInputTest, ArrowsAndPagesMoveTheFocusInCells) {
  Make(3000);
  // The third cell of the second row has neighbours on all four sides, so no arrow runs into an
  // edge.
  Click(columns + 2);
  struct Case {
    UINT key;
    // Each case starts where the one before it ended: right adds 1, down adds a whole row, and
    // left and up undo them.
    int focus;
  } cases[] = {{VK_RIGHT, columns + 3}, {VK_DOWN, 2 * columns + 3}, {VK_LEFT, 2 * columns + 2},
               {VK_UP, columns + 2}, {VK_END, 2999}, {VK_HOME, 0}};
  for (const Case& c : cases) {
    Tap(c.key);
    EXPECT_EQ(Number(grid.Items().Focus()), c.focus) << c.key;
    // Without Ctrl or Shift the selection follows the focus and stays a single item.
    ASSERT_EQ(grid.Items().Selected().size(), 1u);
    EXPECT_EQ(grid.Items().Selected()[0], grid.Items().Focus());
  }
  RECT before{};
  grid.GetItemRect(grid.Items().Focus(), &before);
  Tap(VK_NEXT);
  RECT after{};
  grid.GetItemRect(grid.Items().Focus(), &after);
  // Home left the focus on item 0. A page is one row less than the visible rows, and the column
  // stays the same, so the new item is a multiple of columns.
  EXPECT_EQ(Number(grid.Items().Focus()), (grid.VisibleRows() - 1) * columns);
  // The view scrolled by as much as the focus moved, so the focus cell keeps its height on the
  // screen.
  EXPECT_EQ(after.top, before.top);
  // The focus rectangle is drawn in the cell while the grid has the focus.
  UpdateWindow(handle());
  EXPECT_TRUE(grid.HasFocus());
}

TEST_F(GridInputTest, EscapeTabAndTheDialogCodeServeAHostingDialog) {
  Make(30);
  Click(3);
  EXPECT_EQ(SendMessageA(handle(), WM_GETDLGCODE, 0, 0), 133);
  parent.told.clear();
  Tap(VK_ESCAPE);
  ASSERT_EQ(parent.told.size(), 1u);
  EXPECT_EQ(parent.told[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(parent.told[0].wParam, 0x10002u);
  parent.told.clear();
  Tap(VK_TAB);
  Key(VK_SHIFT, true);
  Tap(VK_TAB);
  Key(VK_SHIFT, false);
  ASSERT_EQ(parent.told.size(), 2u);
  EXPECT_EQ(parent.told[0].message, static_cast<UINT>(WM_NEXTDLGCTL));
  // In WM_NEXTDLGCTL a wParam of 0 asks for the next control and a nonzero one for the previous,
  // so Tab gives 0 and Shift+Tab gives 1.
  EXPECT_EQ(parent.told[0].wParam, 0u);
  EXPECT_EQ(parent.told[1].wParam, 1u);
}

TEST_F(GridInputTest, EscapeDuringABandOnlyCancelsTheBand) {
  Make(300);
  Click(3);
  RECT client{};
  GetClientRect(handle(), &client);
  // Right of the last column no item is near.
  const int x = columns * 48 + 5;
  // The strip right of the last column must be wide enough for the press to land inside the
  // client, or it would not reach the grid.
  ASSERT_LT(x, client.right);
  // With Ctrl the press keeps the selection and the band would add to it.
  MoveTo(handle(), x, 5);
  Key(VK_CONTROL, true);
  Button(MouseButton::Left, true);
  MoveTo(handle(), 100, 60);
  // The first move past the slop box only starts the drag; the one after it is reported and fills
  // the band.
  MoveTo(handle(), 100, 61);
  EXPECT_EQ(grid.DragModeNow(), PUISel::kBand);
  EXPECT_FALSE(grid.Items().Band().empty());
  parent.told.clear();
  // The button is still down, so the band uses up this Escape and the parent is told nothing,
  // unlike an Escape with no drag going on.
  Tap(VK_ESCAPE);
  Button(MouseButton::Left, false);
  Key(VK_CONTROL, false);
  EXPECT_TRUE(parent.told.empty());
  EXPECT_EQ(grid.DragModeNow(), PUISel::kNoDrag);
  // The Ctrl press kept item 3, and cancelling took back only what the band had marked.
  ASSERT_EQ(grid.Items().Selected().size(), 1u);
  EXPECT_EQ(Number(grid.Items().Selected()[0]), 3);
}

TEST_F(GridInputTest, ARubberBandAutoScrollsAcrossPages) {
  Make(3000);
  grid.SetTickInterval(0);
  RECT client{};
  GetClientRect(handle(), &client);
  // Two client heights, in pixels. ScrollBy ends the message loop once the position reaches this.
  grid.quitAtScroll = 2 * client.bottom;
  const int x = columns * 48 + 5;
  MoveTo(handle(), x, 5);
  Button(MouseButton::Left, true);
  MoveTo(handle(), 100, 60);
  // The pointer stays 30 pixels below the client. No more mouse input follows, so all further
  // movement comes from auto-scrolling inside the loop.
  MoveTo(handle(), 100, client.bottom + 30);
  app.application().MessageLoop(nullptr, nullptr);
  const int scrolled = grid.Vertical().GetPos();
  // Not an exact match, because the last step may carry the view past the target.
  EXPECT_GE(scrolled, 2 * client.bottom);
  EXPECT_EQ(grid.DragModeNow(), PUISel::kBand);
  // Back inside the client before the release, so that the end of the band is a known point in the
  // content.
  MoveTo(handle(), 100, client.bottom - 10);
  Button(MouseButton::Left, false);
  // The band reaches from the first row to two pages on: the last row is the
  // last whose cell ends less than half a cell past the pointer.
  const int end = scrolled + client.bottom - 10;
  // For example, with a client 600 high scrolled by 1200 the pointer is at 1790 and (1790 + 9) /
  // 20 - 1 = 88. Row 88 ends at 1780, below the limit of 1800; row 89 ends exactly at 1800 and is
  // left out.
  const int lastRow = (end + 10 - 1) / 20 - 1;
  ASSERT_GT(lastRow, 2 * client.bottom / 20);
  EXPECT_TRUE(grid.Items().IsListed(grid.Items().At(columns - 1)));
  EXPECT_TRUE(grid.Items().IsListed(grid.Items().At(lastRow * columns + columns - 1)));
  EXPECT_FALSE(grid.Items().IsListed(grid.Items().At((lastRow + 1) * columns + columns - 1)));
  // The band runs from the strip on the right back to x = 100, so it takes in the last column but
  // never touches column 0, which ends at 48.
  EXPECT_FALSE(grid.Items().IsListed(grid.Items().At(0)));
  EXPECT_EQ(grid.DragModeNow(), PUISel::kNoDrag);
}

TEST_F(GridInputTest, RenameStartsAfterTheDelayAndEndsByKeysOrAClickElsewhere) {
  Make(30);
  // A short delay keeps the waits below brief.
  ModuleContext::Get()->GetDisplaySettings().renameDelay = 30;
  RecordingParent other;
  // The parent spans 50 to 950 across, so this window begins where the parent ends and is not
  // covered by it.
  ASSERT_EQ(other.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 950, 100, 60, 60, HWND(), nullptr, 0),
            0u);
  POINT elsewhere{10, 10};
  ClientToScreen(other.GetHandle(), &elsewhere);
  // The click that gives the grid the focus starts no rename; the second one does.
  auto renameByClicks = [&] {
    // Every round has to begin with the grid out of focus, otherwise the first click could already
    // start the rename.
    SetFocus(other.GetHandle());
    PumpMessages();
    Click(5);
    Click(5);
  };
  // The names carry over from case to case: the first stores "Sky", and the two cancelled edits
  // must leave it standing.
  struct Case {
    const char* name;
    std::function<void()> input;
    const char* result;
  } cases[] = {
      {"typing then Enter", [] { InjectText("Sky"); Keys({VK_RETURN}); }, "Sky"},
      {"Escape", [] { InjectText("Sea"); Keys({VK_ESCAPE}); }, "Sky"},
      {"a click elsewhere",
       [elsewhere] {
         // The qualified ::Click is the free helper, which is given screen coordinates here, and
         // not the fixture's Click on an item.
         InjectText("Sea");
         ::Click(MouseButton::Left, elsewhere.x, elsewhere.y, GetTickCount() + 5000);
       },
       "Sky"},
  };
  for (const Case& c : cases) {
    const int before = grid.renames;
    // Set before the clicks, because the rename they start runs the input as soon as the editor
    // opens.
    whileOpen = c.input;
    renameByClicks();
    const DWORD start = GetTickCount();
    // The limit of two seconds turns a rename that never comes into a failed assertion instead of
    // an endless wait. The unsigned difference stays right when the tick count wraps.
    while (grid.renames == before && GetTickCount() - start < 2000) {
      PumpMessages();
      Sleep(1);
    }
    ASSERT_EQ(grid.renames, before + 1) << c.name;
    EXPECT_EQ(grid.names[grid.Items().At(5)], c.result) << c.name;
    PumpMessages();
    // The click that ended the editor must not also reach the window under the pointer.
    EXPECT_TRUE(other.seen.empty()) << c.name;
  }
  // A message posted to another window meanwhile arrives once, afterwards.
  const HWND target = other.GetHandle();
  whileOpen = [target] {
    PostMessageA(target, kPosted, 7, 0);
    // A timer without a window, served by the editor's own message loop. It kills itself at the
    // first tick, so Enter is sent once, and after the message has been posted.
    SetTimer(HWND(), 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(HWND(), id);
      Keys({VK_RETURN});
    });
  };
  renameByClicks();
  const DWORD start = GetTickCount();
  // Three renames from the cases above and this one make four.
  while (grid.renames < 4 && GetTickCount() - start < 2000) {
    PumpMessages();
    Sleep(1);
  }
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(grid.renames, 4);
  // Exactly one entry: the editor's loop neither lost the message nor let it through twice.
  EXPECT_EQ(other.seen, std::vector<UINT>{7});
  other.Destroy();
}

TEST_F(GridInputTest, MenuStatesAndItemCommandsFollowTheSelection) {
  Make(30);
  struct Case {
    UINT command;
    // The expected answers with one item selected, and with neither selection nor focus. Only Cut
    // and Copy differ between the two. In the menus below, 0 appears as a greyed entry and 1 as an
    // enabled one.
    int32_t withSelection, withoutAny;
  } cases[] = {
      {GridCtl::kCmdProperties, 0, 0},  {GridCtl::kCmdDelete, 1, 1},      {GridCtl::kCmdCut, 1, 0},
      {GridCtl::kCmdCopy, 1, 0},        {GridCtl::kCmdInsert, 1, 1},      {GridCtl::kCmdPasteAtPoint, 0, 0},
      {GridCtl::kCmdPaste, 0, 0},       {GridCtl::kCmdInsertOrNew, 1, 1}, {28323, 0, 0},
      {28400, static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u)},
  };
  Click(4);
  for (const Case& c : cases) {
    EXPECT_EQ(grid.GetCommandState(c.command, handle(), 0, 0, 0, 3), c.withSelection) << c.command;
  }
  grid.Items().ClearSelectedList();
  grid.Items().SetFocusItem(nullptr, false);
  for (const Case& c : cases) {
    EXPECT_EQ(grid.GetCommandState(c.command, handle(), 0, 0, 0, 3), c.withoutAny) << c.command;
  }
  // The menus load with those states.
  Menu menu;
  ASSERT_TRUE(grid.PrepareMenu(handle(), 5, 5, 1, 3, menu));
  EXPECT_EQ(GetMenuState(menu.GetPopup(), GridCtl::kCmdCut, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu.GetPopup(), GridCtl::kCmdDelete, MF_BYCOMMAND) & MF_GRAYED, 0u);
  ASSERT_TRUE(grid.PrepareMenu(handle(), 5, 5, 0, 2, menu));
  // GetMenuState returns -1 for a command that is not in the menu, so this checks that the entry
  // is there.
  EXPECT_NE(GetMenuState(menu.GetPopup(), GridCtl::kCmdInsert, MF_BYCOMMAND), static_cast<UINT>(-1));
  // Menu mode 1 loads nothing, so the call reports that there is no menu to show.
  EXPECT_FALSE(grid.PrepareMenu(handle(), 5, 5, 0, 1, menu));

  // WM_COMMAND: Delete removes the selection.
  Click(4);
  Click(6, VK_CONTROL);
  SendMessageA(handle(), WM_COMMAND, GridCtl::kCmdDelete, 0);
  ASSERT_EQ(grid.Items().Count(), 28);
  // With 4 and 6 gone, item 5 moves to index 4 and item 7 to index 5.
  EXPECT_EQ(Number(grid.Items().At(4)), 5);
  EXPECT_EQ(Number(grid.Items().At(5)), 7);
}

TEST_F(GridInputTest, AutoScrollAccumulatesBelowASnapUnitAndStopsAtTheEnds) {
  Make(3000);
  grid.WantsAutoScroll(handle(), 0, 0, 0);
  RECT client{};
  GetClientRect(handle(), &client);
  // The tracker's distance for a pointer below the client: height - press y + scrolled + step.
  const int pressY = 100;
  // The scrolled argument is the sum of what ScrollBy has returned so far, including pixels that
  // have not yet moved the view.
  auto below = [&](int scrolled, int step) { return client.bottom - pressY + scrolled + step; };
  // The 7 pixels count as scrolled, yet the position stays at 0 because the view moves in whole
  // rows of 20. The next 13 complete the row.
  EXPECT_EQ(grid.ScrollBy(handle(), 0, below(0, 7), 0, 0, pressY).y, 7);
  EXPECT_EQ(grid.Vertical().GetPos(), 0);
  EXPECT_EQ(grid.ScrollBy(handle(), 0, below(7, 13), 0, 0, pressY).y, 13);
  EXPECT_EQ(grid.Vertical().GetPos(), 20);
  // Past the end: the last position, then nothing more.
  const POINT toEnd = grid.ScrollBy(handle(), 0, below(20, 1000000), 0, 0, pressY);
  EXPECT_EQ(grid.Vertical().GetPos(), grid.Vertical().LastPosition());
  // One row of 20 had been scrolled already, so the answer is cut down to what was left.
  EXPECT_EQ(toEnd.y, grid.Vertical().LastPosition() - 20);
  EXPECT_EQ(grid.ScrollBy(handle(), 0, below(20 + toEnd.y, 50), 0, 0, pressY).y, 0);
  // Above the client the distance is the step from the press.
  EXPECT_LT(grid.ScrollBy(handle(), 0, -pressY + toEnd.y + 20 - 30, 0, 0, pressY).y, 0);
}

TEST_F(GridInputTest, TipsAskForTheItemsTextAndKeepItWithinTheBuffer) {
  Make(30, PUISel::kTipsOverItems);
  ASSERT_TRUE(grid.GetToolTip());
  const POINT at = CentreOf(2);
  MoveTo(handle(), at.x, at.y);
  struct Case {
    int length;
    // The szText buffer holds 80 characters with the terminator, so a text of 79 fits whole and
    // one of 200 is cut to 79.
    size_t copied;
  } cases[] = {{5, 5}, {79, 79}, {200, 79}};
  for (const Case& c : cases) {
    grid.tipText = String(std::string(static_cast<size_t>(c.length), 'x').c_str());
    NMTTDISPINFOA info{};
    // The notification is sent by hand, and the grid answers for the item under the mouse, which
    // is why the pointer was moved first.
    info.hdr = NMHDR{grid.GetToolTip(), 0, TTN_NEEDTEXTA};
    SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_EQ(info.lpszText, info.szText);
    EXPECT_EQ(strlen(info.szText), c.copied);
  }
  // Nothing under the point and no tips there: no text.
  RECT client{};
  GetClientRect(handle(), &client);
  // Thirty items fill only the top rows, so the bottom right corner is empty.
  MoveTo(handle(), client.right - 2, client.bottom - 2);
  NMTTDISPINFOA info{};
  info.hdr = NMHDR{grid.GetToolTip(), 0, TTN_NEEDTEXTA};
  SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.lpszText, nullptr);
  // Shown, the tip describes the item's cell.
  MoveTo(handle(), at.x, at.y);
  NMHDR show{grid.GetToolTip(), 0, TTN_SHOW};
  // A nonzero answer to TTN_SHOW tells the tooltip that its position has been set and must not be
  // replaced by the default one.
  EXPECT_EQ(SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show)), 1);
}

TEST_F(GridInputTest, OwnerDrawnTipsAreMeasuredAndDrawnByTheList) {
  Make(30, PUISel::kTipsOverItems | PUISel::kOwnerDrawnTips);
  const POINT at = CentreOf(2);
  MoveTo(handle(), at.x, at.y);
  grid.tipText = "Sky";
  NMTTDISPINFOA info{};
  info.hdr = NMHDR{grid.GetToolTip(), 0, TTN_NEEDTEXTA};
  // The text is requested first, as a real tooltip does before it measures and draws.
  SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  NMTTCUSTOMDRAW measure{};
  measure.nmcd.hdr = NMHDR{grid.GetToolTip(), 0, NM_CUSTOMDRAW};
  measure.nmcd.dwDrawStage = CDDS_PREPAINT;
  // DT_CALCRECT marks the measuring pass. The grid puts MeasureTip's size in the rectangle and
  // removes the flag, leaving DT_SINGLELINE.
  measure.uDrawFlags = DT_CALCRECT | DT_SINGLELINE;
  EXPECT_EQ(SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&measure)), CDRF_NOTIFYITEMDRAW);
  EXPECT_EQ(measure.uDrawFlags, static_cast<UINT>(DT_SINGLELINE));
  EXPECT_EQ(measure.nmcd.rc.right, 77);
  // An answer of 1 means the list has drawn the tip, so the default drawing is skipped; 0 leaves
  // it to the control.
  for (int answer : {1, 0}) {
    grid.drawAnswer = answer;
    NMCUSTOMDRAW draw{};
    draw.hdr = NMHDR{grid.GetToolTip(), 0, NM_CUSTOMDRAW};
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(SendMessageA(handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), answer ? CDRF_SKIPDEFAULT : 0);
    EXPECT_EQ(grid.drawnText, "Sky");
  }
}

TEST_F(GridInputTest, DropLocationsFindItemsAndGaps) {
  Make(3000);
  RECT client{};
  GetClientRect(handle(), &client);
  // Item 2999 has the client coordinates needed below only while the view is at its end, so scroll
  // there, read them and go back.
  grid.Vertical().SetPos(grid.Vertical().LastPosition(), FALSE);
  RECT last{};
  grid.GetItemRect(grid.Items().At(2999), &last);
  grid.Vertical().SetPos(0, FALSE);
  // Cells are 48 by 20, so (72, 10) is column 1 of row 0, item 1. At y = 25 the row is 1, whose
  // last item is 2 * columns - 1; a drop beside it falls before 2 * columns. Onto an item, both
  // neighbours are that item; -1 stands for none.
  struct Case {
    const char* name;
    int x, y;
    bool scrolledToEnd;
    int kind, before, after;
  } cases[] = {
      {"onto an item", 48 + 24, 10, false, GridCtl::kDropOnto, 1, 1},
      {"right of a full row", columns * 48 + 3, 25, false, GridCtl::kDropBetween, 2 * columns - 1, 2 * columns},
      {"right of the last item", last.right + 3, last.top + 5, true, GridCtl::kDropNowhere, -1, -1},
      {"outside the client", -5, 10, false, GridCtl::kDropNowhere, -1, -1},
  };
  for (const Case& c : cases) {
    // Set for every case, since the same client point means another item at another scroll
    // position.
    grid.Vertical().SetPos(c.scrolledToEnd ? grid.Vertical().LastPosition() : 0, FALSE);
    grid.LocateDrop(c.x, c.y);
    EXPECT_EQ(grid.DropKindNow(), c.kind) << c.name;
    EXPECT_EQ(Number(grid.DropBefore()), c.before) << c.name;
    EXPECT_EQ(Number(grid.DropAfter()), c.after) << c.name;
  }
  // The halves of a cell.
  grid.Vertical().SetPos(0, FALSE);
  PUISelItem* before = nullptr;
  PUISelItem* after = nullptr;
  // Cell 1 spans 48 to 96 with its middle at 72: x = 58 falls in the left half, between 0 and 1,
  // and x = 88 in the right half, between 1 and 2.
  ASSERT_EQ(grid.GetDropNeighbours(handle(), 48 + 10, 10, &before, &after), 0u);
  EXPECT_EQ(Number(before), 0);
  EXPECT_EQ(Number(after), 1);
  ASSERT_EQ(grid.GetDropNeighbours(handle(), 48 + 40, 10, &before, &after), 0u);
  EXPECT_EQ(Number(before), 1);
  EXPECT_EQ(Number(after), 2);
  ASSERT_EQ(grid.GetDropNeighbours(handle(), 10, 10, &before, &after), 0u);
  // The left half of the very first cell has no item before it.
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(Number(after), 0);
}

TEST_F(GridInputTest, DeletingTheDropItemForgetsIt) {
  Make(30);
  grid.LocateDrop(48 + 24, 10);
  ASSERT_EQ(Number(grid.DropItem()), 1);
  Click(1);
  // The drop target is the selected item here and is deleted with it. All three drop pointers
  // referred to it and have to be cleared, or they would point to a freed item.
  grid.DeleteSelection(handle());
  EXPECT_EQ(grid.DropItem(), nullptr);
  EXPECT_EQ(grid.DropBefore(), nullptr);
  EXPECT_EQ(grid.DropAfter(), nullptr);
}

}  // namespace
