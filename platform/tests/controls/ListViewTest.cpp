/*
 * Checks a list view through messages and injected input: item states, notices to the parent,
 * insertion and deletion, texts, searches, scrolling, layout and colours. The fixture builds a
 * report or icon list at a fixed place on the inherited parent, which records notices and can run
 * a callback while being told. Helpers turn an item's rectangle into a click, and build the notice
 * expected for a state change. Notices gather until cleared, so tests clear them after their own
 * setup and before the step they measure.
 */
#include <string>

#include "platform/tests/helpers/NotifyTestParent.h"

namespace {

// The state image index is held in bits 12 to 15. Image 1 is the empty box, 1 << 12 = 0x1000, and
// image 2 the ticked one, 2 << 12 = 0x2000.
constexpr UINT kUnchecked = 0x1000;
constexpr UINT kChecked = 0x2000;

// A report list at (10, 10) of the parent, 300 x 200, one column.
class ListView : public NotifyTest {
 public:
  HWND MakeList(DWORD style, int count, DWORD exStyle = 0) {
    HWND list = Make(WC_LISTVIEWA, "", style, 1000, {10, 10, 310, 210});
    // Extended styles have their own message and are not window styles. Sent before the items go
    // in, so the items start out with their boxes. The first argument is the mask of bits to
    // change, the second their values.
    if (exStyle != 0) SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, exStyle, exStyle);
    std::string title = "Name";
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 200, title.data(), 0, 0};
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < count; ++i) Insert(list, i, "Item " + std::to_string(i), 10 + i);
    // Leaves the test with an empty record, whatever the setup caused.
    notices.clear();
    return list;
  }
  static LRESULT Insert(HWND list, int index, const std::string& text, LPARAM param, UINT state = 0) {
    // The item structure wants a writable char pointer, so the text is copied into a string that
    // lives through the call.
    std::string copy = text;
    LVITEMA item{};
    // LVIF_STATE is claimed only for a non-zero state; otherwise the list chooses the state
    // itself, such as an unticked box.
    item.mask = LVIF_TEXT | LVIF_PARAM | (state != 0 ? LVIF_STATE : 0);
    item.iItem = index;
    item.pszText = copy.data();
    item.lParam = param;
    item.state = state;
    item.stateMask = state;
    return SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  static UINT State(HWND list, int index, UINT mask) {
    return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
  }
  // Changes just the bits in mask, and a bit in mask but not in state is cleared. Index -1
  // addresses all items at once.
  static BOOL SetState(HWND list, int index, UINT state, UINT mask) {
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
  }
  static RECT ItemRect(HWND list, int index, LONG part = LVIR_BOUNDS) {
    // The message reads the wanted part from rect.left and then overwrites the whole rectangle
    // with the answer.
    RECT rect{part, 0, 0, 0};
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Clicks a point of the list's client area.
  void ClickList(int x, int y) { ClickAt(10 + x, 10 + y); }
  void ClickCheckBox(HWND list, int index) {
    RECT row = ItemRect(list, index);
    // The box takes the first 16 pixels of the row, so 9 pixels in is inside it. This holds for
    // lists with LVS_EX_CHECKBOXES and no horizontal scrolling.
    ClickList(row.left + 9, (row.top + row.bottom) / 2);
  }
  void ClickLabel(HWND list, int index) {
    // The label starts after any box and icon, so this click lands on the text part whichever of
    // them the list has.
    RECT label = ItemRect(list, index, LVIR_LABEL);
    ClickList(label.left + 10, (label.top + label.bottom) / 2);
  }
  static void Press(UINT key) {
    InjectKey(key, true);
    InjectKey(key, false);
    Pump();
  }
  // Both states carry all the state bits of the item, not just the changed one. Ticking a focused
  // item therefore needs LVIS_FOCUSED on both sides.
  static Notice Changed(int item, UINT newState, UINT oldState) {
    Notice notice{LVN_ITEMCHANGED, 1000};
    notice.item = item;
    notice.newState = newState;
    notice.oldState = oldState;
    notice.changed = LVIF_STATE;
    return notice;
  }
};

TEST_F(ListView, CheckBoxesComeWithTheStyle) {
  HWND list = MakeList(LVS_REPORT, 2);
  EXPECT_EQ(State(list, 0, LVIS_STATEIMAGEMASK), 0u);
  // The answer is the previous extended style, which is 0 for a plain list.
  EXPECT_EQ(SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES), 0);
  // Added after the style was switched on, to show that new items get a box just like the two that
  // were already there.
  Insert(list, 2, "Later", 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(State(list, i, LVIS_STATEIMAGEMASK), kUnchecked) << i;
  EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_CHECKBOXES);
  // The mask names the bit and the value is 0, so this takes the boxes away and clears the state
  // image of the items.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);
  EXPECT_EQ(State(list, 1, LVIS_STATEIMAGEMASK), 0u);
  EXPECT_TRUE(notices.empty());
}

TEST_F(ListView, RedrawOffHoldsTheScrollBarBackUntilTurnedOn) {
  HWND list = MakeList(LVS_REPORT, 0);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 100; ++i) Insert(list, i, "Item " + std::to_string(i), i);
  SCROLLINFO held{sizeof held, SIF_RANGE, 0, 0, 0, 0, 0};
  // Has to be read while redrawing is still off; the next message brings the bar up to date. The
  // range goes from 0 to 99 for 100 items.
  GetScrollInfo(list, SB_VERT, &held);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  SCROLLINFO shown{sizeof shown, SIF_RANGE, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &shown);
  EXPECT_EQ(held.nMax, 0);
  EXPECT_EQ(shown.nMax, 99);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 100);
  DestroyWindow(list);
}

TEST_F(ListView, CheckBoxesChangeByMouseKeysAndMessages) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so a plain function pointer will do, and the fixture comes in
    // as an argument for its click helpers.
    void (*act)(ListView&, HWND);
    UINT afterFirst;
    std::vector<Notice> expected;
  };
  const Case cases[] = {
      {"a click on the box checks it", [](ListView& t, HWND list) { t.ClickCheckBox(list, 1); }, kChecked,
       {{NM_SETFOCUS, 1000}, Changed(1, kChecked, kUnchecked)}},
      {"a second click clears it",
       [](ListView& t, HWND list) {
         t.ClickCheckBox(list, 1);
         // The second click is also a double click. It still toggles the box back, 0x2000 to
         // 0x1000, and NM_DBLCLK follows the change.
         t.ClickCheckBox(list, 1);
       },
       kUnchecked,
       {{NM_SETFOCUS, 1000}, Changed(1, kChecked, kUnchecked), Changed(1, kUnchecked, kChecked), {NM_DBLCLK, 1000}}},
      {"space toggles the focused item",
       [](ListView&, HWND list) {
         // Space acts on the focused item, so item 1 is given the item focus before the window
         // gets the keyboard focus. Notices from both steps are dropped.
         SetState(list, 1, LVIS_FOCUSED, LVIS_FOCUSED);
         SetFocus(list);
         notices.clear();
         Press(VK_SPACE);
       },
       kChecked, {{LVN_KEYDOWN, 1000}, Changed(1, kChecked | LVIS_FOCUSED, kUnchecked | LVIS_FOCUSED)}},
      {"the state image set by message",
       [](ListView&, HWND list) { SetState(list, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK); }, kChecked,
       {Changed(1, kChecked, kUnchecked)}},
      {"the same state again tells nothing",
       [](ListView&, HWND list) { SetState(list, 1, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK); }, kUnchecked,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(LVS_REPORT, 3, LVS_EX_CHECKBOXES);
    c.act(*this, list);
    EXPECT_EQ(State(list, 1, LVIS_STATEIMAGEMASK), c.afterFirst);
    // The neighbour must keep its empty box, so the action reached item 1 alone.
    EXPECT_EQ(State(list, 0, LVIS_STATEIMAGEMASK), kUnchecked);
    EXPECT_EQ(notices, c.expected);
    DestroyWindow(list);
    // Destroying a list that has the focus can add notices, and these must not count towards the
    // next row.
    notices.clear();
  }
}

TEST_F(ListView, ClickOnTheBoxLeavesTheSelection) {
  HWND list = MakeList(LVS_REPORT, 3, LVS_EX_CHECKBOXES);
  // A click on a row's label would move the selection from item 0 to item 2. The box must only
  // tick.
  SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
  ClickCheckBox(list, 2);
  EXPECT_EQ(State(list, 0, LVIS_SELECTED), LVIS_SELECTED);
  EXPECT_EQ(State(list, 2, LVIS_SELECTED), 0u);
}

TEST_F(ListView, FocusAndSingleSelectionStayUnique) {
  struct Case {
    const char* name;
    DWORD style;
    UINT bits;
    // When a bit may belong to one item only, the old holder is told of its loss before the new
    // one gains it.
    std::vector<Notice> expected;
    UINT firstAfter;
  };
  const Case cases[] = {
      {"focus moves", LVS_REPORT, LVIS_FOCUSED, {Changed(0, 0, LVIS_FOCUSED), Changed(2, LVIS_FOCUSED, 0)}, 0},
      {"several may be selected", LVS_REPORT, LVIS_SELECTED, {Changed(2, LVIS_SELECTED, 0)}, LVIS_SELECTED},
      {"a single selection moves",
       LVS_REPORT | LVS_SINGLESEL,
       LVIS_SELECTED,
       {Changed(0, 0, LVIS_SELECTED), Changed(2, LVIS_SELECTED, 0)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(c.style, 3);
    SetState(list, 0, c.bits, c.bits);
    // Drops the notice for item 0 getting the bits, leaving those caused by moving on to item 2.
    notices.clear();
    EXPECT_TRUE(SetState(list, 2, c.bits, c.bits));
    EXPECT_EQ(notices, c.expected);
    EXPECT_EQ(State(list, 0, c.bits), c.firstAfter);
    EXPECT_EQ(State(list, 2, c.bits), c.bits);
    DestroyWindow(list);
  }
}

TEST_F(ListView, StateOfEveryItemAtOnce) {
  HWND list = MakeList(LVS_REPORT, 3);
  EXPECT_TRUE(SetState(list, -1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(notices.size(), 3u);
  EXPECT_TRUE(SetState(list, -1, LVIS_FOCUSED, LVIS_FOCUSED));
  // Focus belongs to at most one item, so giving it to all succeeds as a call yet leaves no item
  // focused. Selection has no such limit here, hence the three notices above.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1)
      << "no item holds a focus given to all";
  // Index 3 is one past the last item and is refused; so is a missing item structure on the next
  // line.
  EXPECT_FALSE(SetState(list, 3, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_FALSE(SendMessageA(list, LVM_SETITEMSTATE, 0, 0));
}

TEST_F(ListView, ParentMayUndoTheListWhileTold) {
  struct Case {
    const char* name;
    void (*react)(HWND list);
    // Emptying gives two: the focus gained and the loss of selection on item 0. Destroying adds
    // the focus lost. The change on item 2 must not follow, since by then its item or the whole
    // list is gone.
    size_t notices;
  };
  const Case cases[] = {
      {"empties it", [](HWND list) { SendMessageA(list, LVM_DELETEALLITEMS, 0, 0); }, 2},
      // and hears that the focus went with it
      {"destroys it", [](HWND list) { DestroyWindow(list); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(LVS_REPORT | LVS_SINGLESEL, 3, LVS_EX_CHECKBOXES);
    // Puts selection and focus on item 0 before the callback is set, so the click on item 2 has an
    // old holder to clear first.
    SetState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    notices.clear();
    onNotice = [&](const NMHDR& header) {
      // Runs in the middle of the list's own click handling, so the list must cope with losing its
      // items or its window before the notice returns.
      if (header.code == LVN_ITEMCHANGED && IsWindow(header.hwndFrom)) c.react(header.hwndFrom);
    };
    ClickLabel(list, 2);
    EXPECT_EQ(notices.size(), c.notices) << "focus, then only the first change";
    // The callback refers to the current row, and must not react to the focus and destruction
    // below.
    onNotice = nullptr;
    if (IsWindow(list)) {
      SetFocus(list);
      // An emptied list is still a window, and a key must find no item to act on.
      Press(VK_SPACE);
      DestroyWindow(list);
    }
    notices.clear();
  }
}

TEST_F(ListView, ClicksSelect) {
  HWND list = MakeList(LVS_REPORT, 3);
  ClickLabel(list, 1);
  EXPECT_EQ(State(list, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  InjectKey(VK_CONTROL, true);
  ClickLabel(list, 2);
  // Ctrl toggles a single item. Item 2 joins the selection, then item 1 leaves it but keeps the
  // item focus, because it was clicked last.
  ClickLabel(list, 1);
  InjectKey(VK_CONTROL, false);
  EXPECT_EQ(State(list, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_FOCUSED) << "Ctrl takes it out again";
  EXPECT_EQ(State(list, 2, LVIS_SELECTED), LVIS_SELECTED);
  // Three rows end far above y = 190, so this hits empty space and clears the selection.
  ClickList(100, 190);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
}

TEST_F(ListView, KeysMoveFocusAndSelection) {
  struct Case {
    UINT key;
    int focused;
  };
  // The steps build on each other. The first Down, with no item focused, takes item 0 instead of
  // skipping to 1, and both ends hold: Down at 4 stays at 4, Up at 0 stays at 0.
  const Case steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 4}, {VK_DOWN, 4}, {VK_UP, 3}, {VK_HOME, 0}, {VK_UP, 0}};
  HWND list = MakeList(LVS_REPORT, 5);
  SetFocus(list);
  for (const Case& step : steps) {
    SCOPED_TRACE(step.key);
    Press(step.key);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), step.focused);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), step.focused);
    // Looking on past the focused item finds nothing. With the search from the top above, this
    // proves that exactly one item is selected.
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(step.focused), LVNI_SELECTED), -1);
  }
}

TEST_F(ListView, ParentHearsOfFocus) {
  HWND list = MakeList(LVS_REPORT, 1);
  HWND other = Make("Button", "x", 0, 5, {320, 10, 380, 30});
  SetFocus(list);
  SetFocus(other);
  EXPECT_EQ(notices, (std::vector<Notice>{{NM_SETFOCUS, 1000}, {NM_KILLFOCUS, 1000}}));
}

TEST_F(ListView, InsertingItems) {
  struct Case {
    const char* name;
    int index;
    int subItem;
    LRESULT answer;
  };
  const Case cases[] = {
      {"at the front", 0, 0, 0},
      {"past the end appends", 40, 0, 2},
      {"a negative index", -1, 0, -1},
      {"a sub-item", 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(LVS_REPORT, 2);
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = c.index;
    item.iSubItem = c.subItem;
    item.lParam = 77;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), c.answer);
    // A refused insertion must leave the two original items, while index 40 is brought down to the
    // end and answers 2.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), c.answer < 0 ? 2 : 3);
    if (c.answer >= 0) {
      LVITEMA back{};
      back.mask = LVIF_PARAM;
      // Looks the item up by the index the list answered, not the one asked for, since the two
      // differ when appending.
      back.iItem = static_cast<int>(c.answer);
      ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&back)));
      EXPECT_EQ(back.lParam, 77);
    }
    DestroyWindow(list);
  }
}

TEST_F(ListView, InsertedFocusTakesItFromOthers) {
  HWND list = MakeList(LVS_REPORT | LVS_SINGLESEL, 2);
  SetState(list, 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // The old holder moves from index 1 to 2 as the new item goes in at 0. It must lose both bits,
  // although no state message was sent to it.
  Insert(list, 0, "New", 0, LVIS_FOCUSED | LVIS_SELECTED);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 0, LVNI_SELECTED), -1);
}

TEST_F(ListView, TextsOfItemsAndSubItems) {
  HWND list = MakeList(LVS_REPORT, 1);
  std::string value = "Value";
  LVITEMA set{};
  // Sub-item 2 can take a text even though the list has a single column.
  set.iSubItem = 2;
  set.pszText = value.data();
  EXPECT_TRUE(SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&set)));
  struct Case {
    int subItem;
    // Counts the terminator, so room for 4 yields "Ite" and an answer of 3.
    int room;
    const char* text;
    LRESULT copied;
  };
  const Case cases[] = {{0, 64, "Item 0", 6}, {2, 64, "Value", 5}, {1, 64, "", 0}, {0, 4, "Ite", 3}, {5, 64, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subItem);
    // The filler shows that an unset sub-item really writes an empty string and doesn't just leave
    // the buffer alone.
    char buffer[64] = "junk";
    LVITEMA get{};
    get.iSubItem = c.subItem;
    get.pszText = buffer;
    get.cchTextMax = c.room;
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get)), c.copied);
    EXPECT_STREQ(buffer, c.text);
  }
  LVITEMA none{};
  // Item 1 does not exist, so the answer is 0 with no buffer given at all.
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&none)), 0);
}

TEST_F(ListView, NextItemByFlags) {
  HWND list = MakeList(LVS_REPORT, 4);
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  struct Case {
    // The start item itself is not considered, so selected items 1 and 3 are found from -1 and
    // from 1, and nothing from 3. When flags are combined an item must meet both, which only item
    // 3 does.
    int start;
    LPARAM flags;
    LRESULT found;
  };
  const Case cases[] = {
      {-1, LVNI_SELECTED, 1}, {1, LVNI_SELECTED, 3}, {3, LVNI_SELECTED, -1},
      {-1, LVNI_SELECTED | LVNI_FOCUSED, 3}, {-1, LVNI_ALL, 0}, {2, LVNI_ALL, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(c.start), c.flags), c.found);
  }
}

TEST_F(ListView, DeletingItems) {
  HWND list = MakeList(LVS_REPORT, 3);
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 3, 0));
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 0, 0));
  char buffer[16];
  LVITEMA get{};
  get.pszText = buffer;
  get.cchTextMax = sizeof buffer;
  SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get));
  // The items behind a deleted one move up, so index 0 now shows what was at index 1.
  EXPECT_STREQ(buffer, "Item 1");
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListView, AWildItemCountIsOnlyRoom) {
  HWND list = MakeList(LVS_REPORT, 1);
  // The count comes in as the largest unsigned value. It is a hint for reserving room, so it must
  // neither create items nor fail.
  EXPECT_TRUE(SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListView, ReportRowsScrollToKeepTheFocusInSight) {
  HWND list = MakeList(LVS_REPORT, 40);
  RECT client;
  GetClientRect(list, &client);
  // Confirms that the last row starts out of sight, so the End key has something to scroll.
  EXPECT_GT(ItemRect(list, 39).top, client.bottom);
  SetFocus(list);
  Press(VK_END);
  RECT last = ItemRect(list, 39);
  EXPECT_LE(last.bottom, client.bottom);
  // The gap under the last row is smaller than one row, so the list scrolled just as far as
  // needed.
  EXPECT_GT(last.bottom, client.bottom - (last.bottom - last.top));
  EXPECT_GT(GetScrollPos(list, SB_VERT), 0);
  Press(VK_HOME);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  // The scroll position counts rows, not pixels, so one line down is 1.
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
  EXPECT_EQ(ItemRect(list, 1).top, ItemRect(list, 0).bottom);
}

TEST_F(ListView, ImageListsMakeRoomInRows) {
  HWND list = MakeList(LVS_REPORT, 2);
  RECT plainLabel = ItemRect(list, 0, LVIR_LABEL);
  HIMAGELIST small = ImageList_Create(20, 20, ILC_COLOR32, 1, 1);
  // The answer is the previous image list, here none.
  EXPECT_EQ(SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(small.value)), 0);
  RECT icon = ItemRect(list, 0, LVIR_ICON);
  EXPECT_EQ(icon.right - icon.left, 20);
  // The label moves right by the width of the image, and the check box below pushes the icon
  // another 16 pixels.
  EXPECT_EQ(ItemRect(list, 0, LVIR_LABEL).left, plainLabel.left + 20);
  EXPECT_GE(ItemRect(list, 0).bottom - ItemRect(list, 0).top, 20) << "rows as tall as the images";
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  EXPECT_EQ(ItemRect(list, 0, LVIR_ICON).left, icon.left + 16) << "the check box comes first";
  // 7 names no kind of image list, so nothing is set and the answer is 0.
  EXPECT_EQ(SendMessageA(list, LVM_SETIMAGELIST, 7, static_cast<LPARAM>(small.value)), 0);
  DestroyWindow(list);
  ImageList_Destroy(small);
}

TEST_F(ListView, IconViewPlacesItemsInCells) {
  HWND list = MakeList(LVS_ICON, 5);
  int cell = GetSystemMetrics(SM_CXICONSPACING);
  // The list is 300 wide, so a cell of 75, for example, puts four items in a row and makes item 4
  // the first to wrap.
  int perRow = 300 / cell;
  RECT first = ItemRect(list, 0, LVIR_ICON);
  RECT second = ItemRect(list, 1, LVIR_ICON);
  RECT wrapped = ItemRect(list, perRow, LVIR_ICON);
  EXPECT_EQ(second.left - first.left, cell);
  EXPECT_EQ(wrapped.left, first.left);
  EXPECT_EQ(wrapped.top - first.top, GetSystemMetrics(SM_CYICONSPACING));
  RECT label = ItemRect(list, 0, LVIR_LABEL);
  EXPECT_GE(label.top, first.bottom);
  ClickList((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  SetFocus(list);
  Press(VK_RIGHT);
  Press(VK_DOWN);
  // The click put the focus on item 1 and Right moves it to 2. Down adds a whole row but stops at
  // the last item: with four in a row, 2 + 4 = 6 becomes 4.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), std::min(2 + perRow, 4));
}

TEST_F(ListView, SelectionColoursFollowFocusAndStyle) {
  struct Case {
    const char* name;
    DWORD style;
    bool focused;
    int colour;
  };
  const Case cases[] = {
      {"focused", 0, true, COLOR_HIGHLIGHT},
      {"unfocused hides it", 0, false, COLOR_WINDOW},
      {"unfocused shown always", LVS_SHOWSELALWAYS, false, COLOR_BTNFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = MakeList(LVS_REPORT | c.style, 2);
    SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    if (c.focused) SetFocus(list);
    // The pixel is read from the screen, so selection and focus changes must be painted first.
    UpdateWindow(list);
    RECT label = ItemRect(list, 1, LVIR_LABEL);
    // One pixel inside the label's corner, where the background shows. The list begins 10 pixels
    // into the parent, which itself sits at kOrigin.
    EXPECT_EQ(ScreenPixel(kOrigin + 10 + label.left + 1, kOrigin + 10 + label.top + 1), GetSysColor(c.colour));
    DestroyWindow(list);
  }
}

}  // namespace
