/*
 * Checks the combo box in its three styles through what a program and a user can see: message
 * answers, screen rectangles, and the notifications its parent receives. MakeCombo builds a filled
 * control and empties the shared records, the test then acts through messages or injected input,
 * and Codes gives the notification codes in order of arrival. Changes made by message are expected
 * to send nothing, while the user's own are expected to be reported. The mouse helpers turn screen
 * positions into the parent's client coordinates by taking off kOrigin, so they hold only while
 * the parent stands there.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/dialogs.h"

namespace {

constexpr int kId = 9;

class ComboBox : public ControlTest {
 protected:
  // The height covers the field and the dropped list together, or the whole window for CBS_SIMPLE.
  // The queue is emptied before the records are cleared, so creation and first painting leave
  // nothing in commands or drawn. The measured record is kept, because the owner-drawing test
  // reads it afterwards.
  HWND MakeCombo(DWORD style, const std::vector<const char*>& texts, int height = 120) {
    HWND combo = Make("ComboBox", "", style | WS_VSCROLL, kId, {10, 10, 160, 10 + height});
    for (const char* text : texts) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    Pump();
    commands.clear();
    drawn.clear();
    return combo;
  }
  static std::string Text(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
  }
  static std::vector<WORD> Codes() {
    std::vector<WORD> codes;
    for (const Command& command : commands) codes.push_back(command.code);
    return codes;
  }
  static void Press(UINT key) {
    InjectKey(key, true);
    InjectKey(key, false);
    // Handling the key before returning lets the next one meet the state this one left.
    Pump();
  }
  static std::vector<LONG> Dropped(HWND combo) {
    RECT rect{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return {rect.left, rect.top, rect.right, rect.bottom};
  }
  static int FieldHeight(HWND combo) {
    RECT rect;
    GetWindowRect(combo, &rect);
    return rect.bottom - rect.top;
  }
  // The middle of item `index` of the dropped list, in the parent's client area.
  static POINT DroppedItem(HWND combo, int index) {
    RECT rect;
    GetWindowRect(combo, &rect);
    auto height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // The list begins at the field's bottom edge with a border of 1. With items 16 high, the
    // middle of item 2 is 1 + 2 * 16 + 8 = 41 below the field. This holds for a list that drops
    // downward and is not scrolled.
    return POINT{rect.left - kOrigin + 20, rect.bottom - kOrigin + 1 + index * height + height / 2};
  }
  void ClickField(HWND combo) {
    RECT rect;
    GetWindowRect(combo, &rect);
    // 8 in from the right edge is on the drop-down arrow. The same click opens a closed list and
    // closes an open one.
    ClickAt(rect.right - kOrigin - 8, rect.top - kOrigin + FieldHeight(combo) / 2);
  }
};

TEST_F(ComboBox, DropsByTheHeightItWasGiven) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"a"}, 150);
  int field = FieldHeight(combo);
  EXPECT_LT(field, 40);
  // Made at 10, 10 with a height of 150, it reaches 160 when dropped, though the field alone stays
  // under 40.
  EXPECT_EQ(Dropped(combo), (std::vector<LONG>{kOrigin + 10, kOrigin + 10, kOrigin + 160, kOrigin + 160}));
  // Sizing it again sets how far it drops; the field keeps its height.
  SetWindowPos(combo, nullptr, 0, 0, 200, 90, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(FieldHeight(combo), field);
  EXPECT_EQ(Dropped(combo), (std::vector<LONG>{kOrigin + 10, kOrigin + 10, kOrigin + 210, kOrigin + 100}));
  HWND simple = MakeCombo(CBS_SIMPLE, {"a"}, 100);
  // A simple combo box has its list in view all the time, so its window is the full 100 high.
  EXPECT_EQ(FieldHeight(simple), 100);
  EXPECT_EQ(Dropped(simple)[3] - Dropped(simple)[1], 100);
}

TEST_F(ComboBox, StringsItemDataAndSearch) {
  HWND combo = MakeCombo(CBS_DROPDOWN | CBS_SORT, {"Normal", "darken", "Add"});
  auto send = [&](UINT message, WPARAM wParam, const char* text) {
    return SendMessageA(combo, message, wParam, reinterpret_cast<LPARAM>(text));
  };
  struct Case {
    const char* name;
    std::function<LRESULT()> act;
    LRESULT answer;
    LRESULT selection;
    const char* text;
  };
  // The steps run in order on one control, each starting from what the last one left. Sorting
  // ignores case, giving Add, darken, Normal, so "Lighten" lands at 2 and pushes "Normal" to 3.
  // Deleting the selected item answers the 3 that remain and clears the selection, but the edit
  // field keeps its text until another choice is made. Selecting past the end fails and also
  // clears both selection and text.
  const Case cases[] = {
      {"sorted adding", [&] { return send(CB_ADDSTRING, 0, "Lighten"); }, 2, CB_ERR, ""},
      {"select by prefix", [&] { return send(CB_SELECTSTRING, static_cast<WPARAM>(-1), "LIG"); }, 2, 2, "Lighten"},
      {"no prefix match keeps the selection", [&] { return send(CB_SELECTSTRING, static_cast<WPARAM>(-1), "x"); },
       CB_ERR, 2, "Lighten"},
      {"exact search", [&] { return send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "normal"); }, 3, 2, "Lighten"},
      // Marking an entry: delete and insert at the same place, then select it.
      {"delete the selected", [&] { return SendMessageA(combo, CB_DELETESTRING, 2, 0); }, 3, CB_ERR, "Lighten"},
      {"insert is not sorted", [&] { return send(CB_INSERTSTRING, 2, "Lighten *"); }, 2, CB_ERR, "Lighten"},
      {"select it", [&] { return SendMessageA(combo, CB_SETCURSEL, 2, 0); }, 2, 2, "Lighten *"},
      {"select past the end", [&] { return SendMessageA(combo, CB_SETCURSEL, 8, 0); }, CB_ERR, CB_ERR, ""},
      {"text of a bad index", [&] { return send(CB_GETLBTEXT, 8, nullptr); }, CB_ERR, CB_ERR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.act(), c.answer);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(Text(combo), c.text);
  }
  // None of that was the user's doing.
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 1, 0x55), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 0x55);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 9, 0), CB_ERR);
  char text[16] = {};
  // The answer is the length without the closing null.
  EXPECT_EQ(send(CB_GETLBTEXT, 1, text), 6);
  EXPECT_STREQ(text, "darken");
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Text(combo), "");
}

TEST_F(ComboBox, MouseDropsAndChooses) {
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    LRESULT selection;
    std::vector<WORD> codes;
  };
  // A choice is reported as SELENDOK, CLOSEUP, then SELCHANGE, and the last is left out when the
  // item was already selected. Hovering moves no selection: closing the list by a click elsewhere
  // gives SELENDCANCEL and keeps item 0.
  const Case cases[] = {
      {"click an item",
       [this](HWND c) {
         ClickField(c);
         POINT item = DroppedItem(c, 2);
         ClickAt(item.x, item.y);
       },
       2, {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
      {"press, drag onto an item, let go",
       [this](HWND c) {
         RECT rect;
         GetWindowRect(c, &rect);
         // Mouse moves are injected in screen coordinates, unlike ClickAt, which is why kOrigin is
         // added back to the item's point below.
         InjectMouseMove(rect.right - 8, rect.top + 5);
         InjectMouseButton(MouseButton::Left, true);
         Pump();
         POINT item = DroppedItem(c, 1);
         InjectMouseMove(kOrigin + item.x, kOrigin + item.y);
         InjectMouseButton(MouseButton::Left, false);
         Pump();
       },
       1, {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
      {"the same item again changes nothing",
       [this](HWND c) {
         ClickField(c);
         POINT item = DroppedItem(c, 0);
         ClickAt(item.x, item.y);
       },
       0, {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}},
      {"hover, then click outside",
       [this](HWND c) {
         ClickField(c);
         POINT item = DroppedItem(c, 2);
         InjectMouseMove(kOrigin + item.x, kOrigin + item.y);
         ClickAt(380, 280);
       },
       0, {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
      {"click the field again", [this](HWND c) { ClickField(c); ClickField(c); }, 0,
       {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"zero", "one", "two"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    c.act(combo);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(Codes(), c.codes);
    for (const Command& command : commands) EXPECT_EQ(command.control, combo);
    DestroyWindow(combo);
    // With the focus back on the parent, the next combo box has to gain it by the click, so every
    // case starts with CBN_SETFOCUS.
    SetFocus(parent);
    Pump();
  }
}

TEST_F(ComboBox, KeysMoveTheSelectionAndTheList) {
  struct Case {
    const char* name;
    std::vector<UINT> keys;
    LRESULT selection;
    std::vector<WORD> codes;
  };
  // Arrow keys change the selection at once, list open or closed, and each real change sends its
  // own SELCHANGE; Up at item 0 sends nothing. Escape therefore reports a cancel but does not go
  // back: after F4 and Down the selection stays at 1.
  const Case cases[] = {
      {"down while closed", {VK_DOWN, VK_DOWN}, 2, {CBN_SELCHANGE, CBN_SELCHANGE}},
      {"end", {VK_END}, 3, {CBN_SELCHANGE}},
      {"up at the top", {VK_UP}, 0, {}},
      {"f4, down, enter", {VK_F4, VK_DOWN, VK_RETURN}, 1, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
      {"escape keeps what the arrows chose",
       {VK_F4, VK_DOWN, VK_ESCAPE},
       1,
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"a", "b", "c", "d"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Pump();
    commands.clear();
    for (UINT key : c.keys) Press(key);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(Codes(), c.codes);
    DestroyWindow(combo);
    Pump();
  }
  // The wheel steps a closed list's choice, a notch an item.
  HWND wheeled = MakeCombo(CBS_DROPDOWNLIST, {"a", "b", "c", "d"});
  SendMessageA(wheeled, CB_SETCURSEL, 1, 0);
  SetFocus(wheeled);
  // A turn toward the user goes down the list: two notches take item 1 to 3, and one notch back
  // gives 2.
  InjectMouseWheel(-2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(SendMessageA(wheeled, CB_GETCURSEL, 0, 0), 3);
  InjectMouseWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(SendMessageA(wheeled, CB_GETCURSEL, 0, 0), 2);
  // A typed letter picks the next item starting with it.
  HWND fonts = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, {"Arial", "Courier", "Times", "Tahoma"});
  SetFocus(fonts);
  InjectText("t");
  Pump();
  // Sorting puts "Tahoma" before "Times", although "Times" was added first.
  EXPECT_EQ(Text(fonts), "Tahoma");
}

TEST_F(ComboBox, EditFieldReportsTypingAndFocusOnce) {
  HWND combo = MakeCombo(CBS_DROPDOWN, {"alpha", "beta"});
  SetFocus(combo);
  Pump();
  EXPECT_TRUE(IsChild(combo, GetFocus()));
  InjectText("x");
  Pump();
  EXPECT_EQ(Text(combo), "x");
  // Choosing from the list replaces the text, which is not an edit.
  Press(VK_DOWN);
  // With nothing selected, Down takes the first item. Its text comes in fully selected, 0 to 5, so
  // typing now would replace it.
  EXPECT_EQ(Text(combo), "alpha");
  EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 5));
  // An empty selection at the end makes "!" follow "alpha".
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(5, 5));
  InjectText("!");
  Pump();
  EXPECT_EQ(Text(combo), "alpha!");
  SetWindowTextA(combo, "set");
  EXPECT_EQ(Text(combo), "set");
  SetFocus(parent);
  Pump();
  // The two EDITUPDATE and EDITCHANGE pairs belong to "x" and "!". Down gives just SELCHANGE, and
  // SetWindowTextA gives nothing. Focus is reported once each way, although it is the edit field
  // inside that holds it.
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE, CBN_EDITUPDATE,
                                        CBN_EDITCHANGE, CBN_KILLFOCUS}));
  // The limit reaches the edit field.
  SetWindowTextA(combo, "");
  SendMessageA(combo, CB_LIMITTEXT, 3, 0);
  SetFocus(combo);
  InjectText("abcdef");
  Pump();
  EXPECT_EQ(Text(combo), "abc");
}

TEST_F(ComboBox, DropDownListAnswersTextOfItsItemsOnly) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"one", "two"});
  // Without an edit field, setting the text means selecting the item that matches, whatever its
  // case; the item's own spelling is then read back.
  EXPECT_EQ(SetWindowTextA(combo, "TWO"), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), "two");
  // Sent as a message so that the exact answer, CB_ERR, can be seen. The earlier choice stays.
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("three")), CB_ERR);
  EXPECT_EQ(Text(combo), "two");
  EXPECT_EQ(SendMessageA(combo, CB_SETEDITSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBox, SimpleListChoosesWithAClick) {
  HWND combo = MakeCombo(CBS_SIMPLE, {"one", "two"}, 100);
  RECT rect;
  GetWindowRect(combo, &rect);
  auto height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  auto item = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // Below the field, past the list's border, on the second item.
  ClickAt(rect.left - kOrigin + 20, rect.top - kOrigin + height + 6 + 1 + item + item / 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), "two");
  EXPECT_TRUE(IsChild(combo, GetFocus()));
  // No list opens or closes here, so neither the drop-down nor the SELEND codes appear.
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_SELCHANGE}));
}

TEST_F(ComboBox, DroppedListGoesWithTheControl) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"one", "two"});
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  POINT item = DroppedItem(combo, 0);
  // The dropped list is a window of its own, found by looking at the screen where its first item
  // should be.
  HWND list = WindowFromPoint(POINT{kOrigin + item.x, kOrigin + item.y});
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list, combo);
  EXPECT_NE(list, parent);
  EXPECT_TRUE(IsWindowVisible(list));
  DestroyWindow(combo);
  EXPECT_FALSE(IsWindow(list));
}

std::string textAtDestroy;

LRESULT CALLBACK ReadsAtDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window gets WM_DESTROY before its children are destroyed, so the combo box can still be
  // asked for its text here. The result goes into a global because the test reads it after the
  // window has gone.
  if (message == WM_DESTROY) {
    char text[32] = {};
    GetWindowTextA(GetDlgItem(window, kId), text, sizeof(text));
    textAtDestroy = text;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ComboBox, ItsOwnerReadsItsChoiceWhileGoing) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ReadsAtDestroy;
  windowClass.lpszClassName = "ReadsAtDestroy";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND owner = CreateWindowExA(0, "ReadsAtDestroy", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 100, 80, owner,
                               HMENU(static_cast<uint32_t>(kId)), nullptr, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("chosen"));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  DestroyWindow(owner);
  EXPECT_EQ(textAtDestroy, "chosen");
}

TEST_F(ComboBox, DropsUpwardAtTheBottomOfTheScreen) {
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The field starts 10 below the parent's top, leaving at most 30 of the screen under it, too
  // little for a drop height of 120.
  SetWindowPos(parent, nullptr, kOrigin, screenHeight - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"one", "two"});
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT field;
  GetWindowRect(combo, &field);
  // This point, 3 above the field, would belong to the parent if the list had opened downward.
  HWND above = WindowFromPoint(POINT{field.left + 5, field.top - 3});
  EXPECT_NE(above, parent);
  EXPECT_NE(above, nullptr);
  RECT list;
  GetWindowRect(above, &list);
  EXPECT_EQ(list.bottom, field.top);
}

TEST_F(ComboBox, OwnerDrawingGoesToTheParentInTheComboBoxsName) {
  // The height is asked for while the control is being made, so it has to be set before MakeCombo.
  measuredHeight = 18;
  HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"one", "two"});
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(measured[0].CtlID, static_cast<UINT>(kId));
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 18);
  SendMessageA(combo, CB_SETITEMDATA, 1, 42);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  drawn.clear();
  UpdateWindow(combo);
  // The list is closed, so the one item drawn is the choice shown in the field, marked with
  // ODS_COMBOBOXEDIT.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(drawn[0].hwndItem, combo);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_EQ(drawn[0].itemData, 42u);
  EXPECT_TRUE(drawn[0].itemState & ODS_COMBOBOXEDIT);
  drawn.clear();
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  ASSERT_EQ(drawn.size(), 3u);  // the field and both items of the list
  for (const DRAWITEMSTRUCT& item : drawn) {
    EXPECT_EQ(item.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(item.CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(item.hwndItem, combo);
  }
  EXPECT_EQ(drawn[2].rcItem.bottom - drawn[2].rcItem.top, 18);
}

}  // namespace
