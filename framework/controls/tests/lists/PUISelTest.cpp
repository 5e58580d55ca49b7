/*
 * Drives PUISel with real mouse and key input on a one-column list that supplies the geometry and
 * records what it is told. The window procedure offers each message to PUISel first, which asks
 * the list for hits, neighbours and scrolling and then changes Items(). The tests compare the
 * selection, focus and anchor, or the recorded calls. Presses, moves and releases are separate
 * steps, because part of the behaviour waits for the release or for a drag to begin.
 */
#include "framework/controls/lists/PUISel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/ModuleContext.h"
#include "framework/core/windows/Window.h"

namespace {

// The number is the index at insertion and stays with the item, so it still identifies the item
// after others have been removed.
struct Numbered : PUISelItem {
  explicit Numbered(int n) : number(n) {}
  int number;
};

// One column of 10-pixel rows, 100 pixels wide, in a 200 x 300 client; the
// space right of the column holds no item.
class ColumnList : public Window, public PUISel {
 public:
  // Thirty rows of 10 pixels fill the client height of 300 exactly.
  static constexpr int kRow = 10, kWidth = 100, kRows = 30;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    // PUISel comes first; only what it leaves goes on to the plain window, and result counts only
    // when it took the message.
    if (PUISel::HandleMessage(window, message, wParam, lParam, &result)) {
      return result;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  // An exact hit needs a point on the column. With nearest set, x is ignored and the row is
  // brought into the list, so a point beside or beyond the rows still finds an item.
  PUISelItem* HitItem(HWND, int x, int y, bool nearest) override {
    if (!nearest && (x < 0 || x >= kWidth || y < 0)) return nullptr;
    // Points above the client are treated apart because integer division rounds towards zero: -5 /
    // 10 is 0 and would name the top row.
    int index = top + (y < 0 ? -1 : y / kRow);
    if (nearest) index = std::clamp(index, 0, Items().Count() - 1);
    return index >= 0 && index < Items().Count() ? Items().At(index) : nullptr;
  }
  // Moves are held within the list, so a page down near the end stops at the last item. Null means
  // that the key does not navigate.
  PUISelItem* NextItem(const PUISelItem* item, UINT key) override {
    const int index = Items().IndexOf(item);
    int next = index;
    switch (key) {
      case VK_UP: next = index - 1; break;
      case VK_DOWN: next = index + 1; break;
      case VK_PRIOR: next = index - kRows; break;
      case VK_NEXT: next = index + kRows; break;
      case VK_HOME: next = 0; break;
      case VK_END: next = Items().Count() - 1; break;
      default: return nullptr;
    }
    return Items().At(std::clamp(next, 0, Items().Count() - 1));
  }
  // Scrolls no further than needed and returns the item's cell afterwards. From top 0, item 35
  // gives top 6 and a cell from 290 to 300.
  RECT ScrollIntoView(const PUISelItem* item, bool, bool) override {
    const int index = Items().IndexOf(item);
    if (index < top) top = index;
    if (index >= top + kRows) top = index - kRows + 1;
    return RECT{0, (index - top) * kRow, kWidth, (index - top + 1) * kRow};
  }
  // Puts the item on the screen row that rect had: item 35 with a rect at y = 50 gives top 30.
  void ScrollToKeep(const PUISelItem* item, const RECT& rect) override {
    top = std::max(0, Items().IndexOf(item) - rect.top / kRow);
  }
  // A nonzero direction goes from client to content by adding the scrolled rows, zero goes back.
  POINT ClientToContent(int x, int y, int direction) override {
    return POINT{x, direction ? y + top * kRow : y - top * kRow};
  }
  // The corners are in content coordinates, so top is not added, and they may come in any order.
  // Items are flagged and put in the band, not in the selected list.
  void SelectInRect(HWND, int x1, int y1, int x2, int y2) override {
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= kWidth) return;
    const int first = std::max(0, std::min(y1, y2) / kRow);
    const int last = std::min(Items().Count() - 1, std::max(y1, y2) / kRow);
    for (int index = first; index <= last; ++index) {
      PUISelItem* item = Items().At(index);
      item->flags |= PUISelItem::kSelected;
      Items().Band().push_back(item);
    }
  }
  Status BeginItemDrag(HWND, int, int, uint32_t) override {
    dragged = Numbers(Items().Selected());
    return 0;
  }
  // Records the menu's states and shows nothing.
  BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) override {
    // The entries must exist before the base class runs, since it sets their states from
    // GetCommandState, and those are then read back.
    for (UINT command : {101u, 102u, 103u}) AppendMenuA(menu.GetHandle(), MF_STRING, command, "item");
    PUISel::PrepareMenu(window, x, y, hit, menuMode, menu);
    menus.push_back({menuMode, hit, GetMenuState(menu.GetHandle(), 102, MF_BYCOMMAND),
                     GetMenuState(menu.GetHandle(), 103, MF_BYCOMMAND)});
    return 0;
  }
  // One command for each kind of state: 102 is greyed, 103 is enabled and checked, and 101 is
  // plainly enabled.
  int32_t GetCommandState(uint32_t command, HWND, int, int, int32_t, int32_t) override {
    return command == 102 ? 0 : command == 103 ? 3 : 1;
  }
  BOOL OnContextMenuOutside(HWND, int, int) override {
    ++outside;
    return 1;
  }
  // 9000 lies outside the numbers 0 to 4999 of the other items, so the new item can be recognised.
  PUISelItem* CreateItemAt(int) override { return createFails ? nullptr : new Numbered(9000); }
  void Drop(HWND, int, int, uint32_t, int32_t, BOOL ask) override { drops.push_back(ask); }
  void OnFocusChanged(PUISelItem* item, UINT cause) override {
    // Changes caused by a click come with another cause and are left out, so the list holds just
    // those made by commands.
    if (cause == 0) focusTold.push_back(NumberOf(item));
  }
  BOOL OnItemClick(PUISelItem*, UINT) override { return itemClickHandled; }
  void BeginRename(PUISelItem* item) override { renamed.push_back(static_cast<Numbered*>(item)->number); }

  static std::vector<int> Numbers(const std::vector<PUISelItem*>& items) {
    std::vector<int> numbers;
    for (const PUISelItem* item : items) numbers.push_back(static_cast<const Numbered*>(item)->number);
    return numbers;
  }
  static int NumberOf(const PUISelItem* item) { return item ? static_cast<const Numbered*>(item)->number : -1; }

  struct PreparedMenu {
    int32_t mode, hit;
    UINT second, third;
  };
  // The first row shown. Tests may set it directly to bring a distant item into the client.
  int top = 0;
  std::vector<PreparedMenu> menus;
  int outside = 0;
  std::vector<int> focusTold;
  bool createFails = false;
  std::vector<BOOL> drops;
  BOOL itemClickHandled = 0;
  std::vector<int> dragged;
  std::vector<int> renamed;
};

// The members are public because the functions in the case table reach them through a PUISelTest
// reference.
class PUISelTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(other.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 400, 100, 100, 100, HWND(), nullptr, 0),
              0u);
    Make(0);
  }
  void TearDown() override {
    ReleaseCapture();
    list->Destroy();
    other.Destroy();
  }
  // Replaces the list, so that a case starts unscrolled and with no selection. The old window is
  // destroyed before the object that handles its messages.
  void Make(DWORD options) {
    if (list) list->Destroy();
    list = std::make_unique<ColumnList>();
    ASSERT_EQ(list->Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE | options, 0, 0, 100, 200, 300, HWND(),
                          nullptr, 0),
              0u);
    ASSERT_EQ(list->Attach(list->GetHandle(), options, 0), 0u);
    for (int n = 0; n < 5000; ++n) list->Items().Insert(-1, new Numbered(n));
  }
  HWND handle() { return list->GetHandle(); }
  // The middle of the item's row as currently scrolled. It lies outside the client when the item
  // is out of view.
  int RowY(int index) { return (index - list->top) * ColumnList::kRow + 5; }
  void Press(int x, int y, UINT modifier = 0) {
    MoveTo(handle(), x, y);
    if (modifier) Key(modifier, true);
    Button(MouseButton::Left, true);
  }
  void Release(UINT modifier = 0) {
    // The button goes up before the modifier, because Ctrl has to be still down when the release
    // toggles the item.
    Button(MouseButton::Left, false);
    if (modifier) Key(modifier, false);
  }
  // The tracker turns the press into a drag at the first move past the slop
  // box and reports the moves after it.
  void DragTo(int x, int y) {
    MoveTo(handle(), x, y - 1);
    MoveTo(handle(), x, y);
  }
  void Click(int index, UINT modifier = 0) {
    Press(50, RowY(index), modifier);
    Release(modifier);
  }
  void Tap(UINT key, UINT modifier = 0) {
    if (modifier) Key(modifier, true);
    Key(key, true);
    Key(key, false);
    if (modifier) Key(modifier, false);
  }
  std::vector<int> Selected() { return ColumnList::Numbers(list->Items().Selected()); }
  // Pumps until the list renamed something or three rename delays passed.
  void WaitForRename(uint32_t delay) {
    const DWORD start = GetTickCount();
    while (list->renamed.empty() && GetTickCount() - start < 3 * delay) {
      PumpMessages();
      Sleep(1);
    }
  }

  TestApplication app;
  // A window to hold the focus while the list must be without it.
  Window other;
  std::unique_ptr<ColumnList> list;
};

TEST_F(PUISelTest, MouseAndKeysGiveTheSelectionFocusAndAnchor) {
  struct Case {
    const char* name;
    std::function<void(PUISelTest&)> act;
    std::vector<int> selected;
    int focus, anchor;
  } cases[] = {
      {"plain click", [](PUISelTest& t) { t.Click(7); }, {7}, 7, 7},
      {"a click inside a multi-selection keeps the clicked item",
       [](PUISelTest& t) {
         t.Click(3);
         t.Click(5, VK_CONTROL);
         t.Click(7, VK_CONTROL);
         // The press keeps all three selected, in case a drag follows; the release then reduces
         // them to the clicked item.
         t.Click(5);
       },
       {5}, 5, 5},
      {"Ctrl-click toggles", [](PUISelTest& t) {
         t.Click(3);
         t.Click(5, VK_CONTROL);
         // Item 3 leaves the selection, yet the focus and the anchor still move to it.
         t.Click(3, VK_CONTROL);
       },
       {5}, 3, 3},
      {"Shift-click selects from the anchor", [](PUISelTest& t) {
         t.Click(6);
         t.Click(3, VK_SHIFT);
       },
       {3, 4, 5, 6}, 3, 6},
      {"a second Shift-click shrinks the range", [](PUISelTest& t) {
         t.Click(6);
         t.Click(3, VK_SHIFT);
         // Shift-clicks leave the anchor on 6, so the range is taken from there again and 3 and 4
         // drop out.
         t.Click(5, VK_SHIFT);
       },
       {5, 6}, 5, 6},
      {"Shift+Space after Ctrl+arrows", [](PUISelTest& t) {
         t.Click(10);
         // With Ctrl the arrows move the focus alone, from 10 to 13, and the selection and anchor
         // stay put for the Shift+Space.
         for (int i = 0; i < 3; ++i) t.Tap(VK_DOWN, VK_CONTROL);
         t.Tap(VK_SPACE, VK_SHIFT);
       },
       {10, 11, 12, 13}, 13, 10},
      {"arrows move a single selection", [](PUISelTest& t) {
         t.Click(10);
         t.Tap(VK_UP);
         t.Tap(VK_UP);
       },
       {8}, 8, 8},
      {"a Ctrl band adds to the selection", [](PUISelTest& t) {
         t.Click(0);
         // x = 150 is right of the 100-pixel column, so the press hits no item and the drag
         // becomes a band.
         t.Press(150, t.RowY(5), VK_CONTROL);
         t.DragTo(50, t.RowY(8));
         t.Release(VK_CONTROL);
       },
       {0, 5, 6, 7, 8}, 0, 0},
      {"a band cancelled by Escape leaves the selection as it was", [](PUISelTest& t) {
         t.Click(0);
         t.Press(150, t.RowY(5), VK_CONTROL);
         t.DragTo(50, t.RowY(8));
         // Escape comes while the button is down; the release after it must not bring the band
         // back.
         t.Tap(VK_ESCAPE);
         t.Release(VK_CONTROL);
       },
       {0}, 0, 0},
      {"a plain band replaces the selection", [](PUISelTest& t) {
         t.Click(0);
         t.Press(150, t.RowY(2));
         t.DragTo(50, t.RowY(3));
         t.Release();
       },
       {2, 3}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(0);
    c.act(*this);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), c.focus);
    EXPECT_EQ(ColumnList::NumberOf(list->Items().Anchor()), c.anchor);
    // The marks drawn are the selection: an item that left it is not drawn selected.
    std::vector<int> marked;
    // Items keep a mark apart from the selected list, so both are checked. The expected numbers
    // are sorted because they are given in the order of selection.
    for (int n = 0; n < list->Items().Count(); ++n) {
      if (list->Items().At(n)->flags & PUISelItem::kSelected) marked.push_back(n);
    }
    std::vector<int> selected = c.selected;
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(marked, selected);
    EXPECT_EQ(list->DragModeNow(), PUISel::kNoDrag);
  }
}

TEST_F(PUISelTest, APressInsideAMultiSelectionWaitsForTheReleaseAndADragMovesAll) {
  Click(3);
  Click(5, VK_CONTROL);
  Click(7, VK_CONTROL);
  Press(50, RowY(5));
  EXPECT_EQ(Selected(), (std::vector<int>{3, 5, 7}));
  DragTo(50, RowY(9));
  EXPECT_EQ(list->DragModeNow(), PUISel::kItemDrag);
  EXPECT_EQ(list->dragged, (std::vector<int>{3, 5, 7}));
  Release();
  // After a drag the release does not reduce the selection to the pressed item, as it would after
  // a mere click.
  EXPECT_EQ(Selected(), (std::vector<int>{3, 5, 7}));
}

TEST_F(PUISelTest, CtrlTogglesAtTheReleaseAndACtrlDragSelectsThePressedItem) {
  Click(3);
  Press(50, RowY(8), VK_CONTROL);
  // The Ctrl press alone changes nothing; item 8 joins at the release.
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
  Release(VK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 8}));

  Press(50, RowY(11), VK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 8}));
  DragTo(50, RowY(14));
  // Item 11 is selected before the drag begins, so it is among the dragged items although no
  // release has toggled it.
  EXPECT_EQ(list->dragged, (std::vector<int>{3, 8, 11}));
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 11);
  Release(VK_CONTROL);
}

TEST_F(PUISelTest, KeepingOneSelectedSurvivesSelectNoneAndAClickOnEmptySpace) {
  Make(PUISel::kKeepOneSelected);
  Click(4);
  list->SelectNone(true);
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  // Right of the column, on empty space, where a click would otherwise clear the selection.
  Press(150, 200);
  Release();
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Anchor()), 4);
}

TEST_F(PUISelTest, InvertingAndPatternsTellOfAMovedFocus) {
  Make(PUISel::kKeepOneSelected);
  Click(4);
  list->InvertSelection(true);
  EXPECT_EQ(list->Items().Selected().size(), 4999u);
  // Inverting takes item 4 out of the selection, so the focus moves on to the next selected item.
  EXPECT_EQ(list->focusTold, (std::vector<int>{5}));
  list->focusTold.clear();
  list->SelectPattern(1, 1, 1);
  // Keeping one and dropping one of 4,999 leaves 2,500, as the cycle begins with one that is kept.
  EXPECT_EQ(list->Items().Selected().size(), 2500u);
  list->SelectPattern(2, 0, 0);
  // A cycle of 0 and 0 is empty and leaves the selection alone.
  EXPECT_EQ(list->Items().Selected().size(), 2500u);
  list->SelectAll(true);
  EXPECT_EQ(list->Items().Selected().size(), 5000u);
}

TEST_F(PUISelTest, PageDownKeepsTheFocusOnItsScreenRow) {
  Click(5);
  Tap(VK_NEXT);
  // One page is 30 rows, from 5 to 35. With top at 30 the focus is again on the sixth row of the
  // screen.
  EXPECT_EQ(Selected(), (std::vector<int>{35}));
  EXPECT_EQ(list->top, 30);
  Tap(VK_NEXT);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 65);
  EXPECT_EQ(list->top, 60);
  Tap(VK_PRIOR);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 35);
  EXPECT_EQ(list->top, 30);
}

TEST_F(PUISelTest, DeleteRemovesTheSelectionInOrder) {
  Click(2);
  // Scrolled by hand so that row 1001 is in the client, at y = 115. The range from 2 to 1001 holds
  // 1,000 items.
  list->top = 990;
  Click(1001, VK_SHIFT);
  ASSERT_EQ(list->Items().Selected().size(), 1000u);
  Tap(VK_DELETE);
  ASSERT_EQ(list->Items().Count(), 4000);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().At(1)), 1);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().At(2)), 1002);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().At(3999)), 4999);
  EXPECT_TRUE(list->Items().Selected().empty());
  EXPECT_EQ(list->Items().Focus(), nullptr);
  // Without a focus, a navigation key focuses the first item and selects nothing.
  Tap(VK_DOWN);
  EXPECT_TRUE(list->Items().Selected().empty());
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 0);
}

// The program's shortcuts as a record of the keys offered to them.
class OfferedKeys : public IShortcutTranslator {
 public:
  explicit OfferedKeys(std::vector<WPARAM>& keys) : m_keys(keys) {}
  BOOL Translate(const MSG* message) override {
    // Ctrl itself arrives as a key of its own before each letter and would clutter the record.
    if (message->wParam != VK_CONTROL) m_keys.push_back(message->wParam);
    // Reports the key as not translated, so it goes on to the window as it would without a
    // matching shortcut.
    return FALSE;
  }

 private:
  std::vector<WPARAM>& m_keys;
};

TEST_F(PUISelTest, KeysTheListLeavesAreOfferedToTheShortcuts) {
  std::vector<WPARAM> offered;
  app.application().SetShortcuts(new OfferedKeys(offered));
  Click(7);
  Tap(VK_DOWN);
  Tap('C', VK_CONTROL);
  Tap('Y', VK_CONTROL);
  Tap(VK_F6);
  Tap(VK_SPACE);
  // Detached before the test ends, because the translator writes to a local vector.
  app.application().SetShortcuts(nullptr);
  // The arrow, Ctrl+C and Space belong to the list and are not offered; Ctrl+Y and F6 are.
  EXPECT_EQ(offered, (std::vector<WPARAM>{'Y', VK_F6}));
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 8) << "the list's own keys still work";
}

TEST_F(PUISelTest, InsertPutsANewItemBeforeTheFocusAsTheOnlySelection) {
  Click(3);
  Click(5, VK_CONTROL);
  Tap(VK_INSERT);
  ASSERT_EQ(list->Items().Count(), 5001);
  // The new item takes the place of the focus, index 5, and pushes old item 5 to index 6.
  EXPECT_EQ(ColumnList::NumberOf(list->Items().At(5)), 9000);
  EXPECT_EQ(ColumnList::NumberOf(list->Items().At(6)), 5);
  EXPECT_EQ(Selected(), (std::vector<int>{9000}));
  EXPECT_EQ(ColumnList::NumberOf(list->Items().Focus()), 9000);
  list->createFails = true;
  Tap(VK_INSERT);
  // When no item can be created, neither the list nor the selection changes.
  EXPECT_EQ(list->Items().Count(), 5001);
  EXPECT_EQ(Selected(), (std::vector<int>{9000}));
}

TEST_F(PUISelTest, TheFocusingClickNeverStartsARenameTheSecondClickDoes) {
  const uint32_t delay = 30;
  ModuleContext::Get()->GetDisplaySettings().renameDelay = delay;
  // Item 4 is already selected and has the item focus, so only the missing window focus keeps the
  // first click from starting a rename.
  list->Items().Select(list->Items().At(4));
  list->Items().SetFocusItem(list->Items().At(4), false);
  SetFocus(other.GetHandle());
  PumpMessages();
  Click(4);
  EXPECT_TRUE(list->HasFocus());
  WaitForRename(delay);
  EXPECT_TRUE(list->renamed.empty());
  Click(4);
  WaitForRename(delay);
  EXPECT_EQ(list->renamed, (std::vector<int>{4}));
  // A click on another item starts none.
  list->renamed.clear();
  Click(6);
  WaitForRename(delay);
  EXPECT_TRUE(list->renamed.empty());
}

TEST_F(PUISelTest, RightClicksPrepareTheMenuOfWhatWasClicked) {
  // The cases run in order on one list: the first right click selects item 4, which the third case
  // needs to find selected. Empty space beside a selected row still gets menu mode 3, beside
  // another row mode 2.
  struct Case {
    const char* name;
    int x, y;
    BOOL itemClickHandled;
    bool shown;
    int32_t mode, hit;
  } cases[] = {
      {"on an item", 50, RowY(4), 0, true, 3, PUISel::kHitSelected},
      {"on empty space beside an unselected item", 150, RowY(20), 0, true, 2, PUISel::kHitNoItem},
      {"beside the selected item", 150, RowY(4), 0, true, 3, PUISel::kHitNoItem},
      {"on an item that handled the click", 50, RowY(6), 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->menus.clear();
    list->itemClickHandled = c.itemClickHandled;
    MoveTo(handle(), c.x, c.y);
    Button(MouseButton::Right, true);
    Button(MouseButton::Right, false);
    ASSERT_EQ(list->menus.size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    EXPECT_EQ(list->menus[0].mode, c.mode);
    EXPECT_EQ(list->menus[0].hit, c.hit);
    EXPECT_TRUE(list->menus[0].second & MF_GRAYED);
    EXPECT_TRUE(list->menus[0].third & MF_CHECKED);
    EXPECT_FALSE(list->menus[0].third & MF_GRAYED);
  }
  // The click that was handled by the item showed no menu, but it still selected item 6.
  EXPECT_EQ(Selected(), (std::vector<int>{6}));
  // WM_CONTEXTMENU carries screen coordinates. The list covers 100 to 300 across and 100 to 400
  // down, so (700, 700) is outside it.
  SendMessageA(handle(), WM_CONTEXTMENU, 0, MAKELPARAM(WORD(700), WORD(700)));
  EXPECT_EQ(list->outside, 1);
}

TEST_F(PUISelTest, DraggedItemsDropAtALeftReleaseAskAfterARightOneAndNeverAfterEscape) {
  struct Case {
    const char* name;
    MouseButton button;
    bool escape;
    // The ask argument of each drop expected: 0 after the left button, 1 after the right one, and
    // no drop at all after Escape.
    std::vector<BOOL> drops;
  } cases[] = {
      {"left", MouseButton::Left, false, {0}},
      {"right", MouseButton::Right, false, {1}},
      {"left cancelled", MouseButton::Left, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->drops.clear();
    list->menus.clear();
    MoveTo(handle(), 50, RowY(3));
    Button(c.button, true);
    DragTo(50, RowY(9));
    ASSERT_EQ(list->DragModeNow(), PUISel::kItemDrag);
    if (c.escape) Tap(VK_ESCAPE);
    Button(c.button, false);
    EXPECT_EQ(list->drops, c.drops);
    // The right release that ends a drag must not open the context menu as well.
    EXPECT_TRUE(list->menus.empty());
    EXPECT_EQ(list->DragModeNow(), PUISel::kNoDrag);
  }
}

}  // namespace
