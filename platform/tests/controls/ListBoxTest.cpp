/*
 * Drives a list box with messages, injected mouse and key input, and checks its answers, the
 * notifications its parent gets and the pixels it paints. The fixture makes a filled list on the
 * inherited parent, whose recorded commands, draw requests and measure requests the tests then
 * read. Setup traffic is dropped once the list is filled, so a test sees what it caused itself.
 * Injected input needs a Pump before its effects are checked, and keys need the list to hold the
 * focus.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"

namespace {

constexpr int kId = 7;

class ListBox : public ControlTest {
 protected:
  // Pumps before clearing, so that notices and paints from creation don't leak into the test. The
  // measured records are left alone, because the owner-draw test needs the request made while the
  // list was being set up.
  HWND MakeList(DWORD style, const std::vector<const char*>& texts, RECT rect = {10, 10, 160, 110}) {
    HWND list = Make("ListBox", "", style | WS_BORDER, kId, rect);
    for (const char* text : texts) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    Pump();
    commands.clear();
    drawn.clear();
    return list;
  }
  // LB_GETTEXT takes no buffer size, so texts read this way must fit 64 bytes with their
  // terminator.
  static std::vector<std::string> Texts(HWND list) {
    std::vector<std::string> texts;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  static LRESULT Send(HWND list, UINT message, WPARAM wParam, const char* text) {
    return SendMessageA(list, message, wParam, reinterpret_cast<LPARAM>(text));
  }
  // The key goes to whichever window has the focus, so callers set the focus or click first.
  static void Press(UINT key) {
    InjectKey(key, true);
    InjectKey(key, false);
    Pump();
  }
  int ItemHeight(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
  // The centre of an item, in the parent's client area.
  POINT ItemPoint(HWND list, int index) {
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The item rectangle is relative to the list, while ClickAt works from the parent. Mapping
    // also accounts for the list's offset and border.
    MapWindowPoints(list, parent, &point, 1);
    return point;
  }
};

TEST_F(ListBox, ItemsKeepTheirOrderDataAndSelection) {
  HWND sorted = MakeList(LBS_SORT, {"pear", "Apple", "fig", "apple"});
  EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
  // Inserting at a place is never sorted.
  EXPECT_EQ(Send(sorted, LB_INSERTSTRING, 1, "zebra"), 1);
  // Index -1 appends. Zebra made the count five, so the new item lands at index 5, even in a
  // sorted list.
  EXPECT_EQ(Send(sorted, LB_INSERTSTRING, static_cast<WPARAM>(-1), "aaa"), 5);
  EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"Apple", "zebra", "apple", "fig", "pear", "aaa"}));

  // The rows below share this one list and run in order, each starting from what the last one
  // left. It begins as a, b, c, d with c selected at index 2, and the data 0x1234 marks c wherever
  // it moves.
  HWND list = MakeList(0, {"a", "b", "c", "d"});
  SendMessageA(list, LB_SETITEMDATA, 2, 0x1234);
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  struct Case {
    const char* name;
    std::function<LRESULT()> act;
    // For an insertion this is the new index, for a deletion the number of items left, and for a
    // selection the index chosen. LB_ERR means the request was refused.
    LRESULT answer;
    LRESULT selection;
    LRESULT dataOfSelection;
  };
  const Case cases[] = {
      {"insert before the selection moves it", [&] { return Send(list, LB_INSERTSTRING, 0, "x"); }, 0, 3, 0x1234},
      {"delete before the selection moves it", [&] { return SendMessageA(list, LB_DELETESTRING, 0, 0); }, 4, 2, 0x1234},
      {"delete after leaves it", [&] { return SendMessageA(list, LB_DELETESTRING, 3, 0); }, 3, 2, 0x1234},
      {"delete past the end fails", [&] { return SendMessageA(list, LB_DELETESTRING, 9, 0); }, LB_ERR, 2, 0x1234},
      {"insert past the end fails", [&] { return Send(list, LB_INSERTSTRING, 9, "y"); }, LB_ERR, 2, 0x1234},
      {"delete the selected one", [&] { return SendMessageA(list, LB_DELETESTRING, 2, 0); }, 2, LB_ERR, LB_ERR},
      {"select past the end", [&] { return SendMessageA(list, LB_SETCURSEL, 5, 0); }, LB_ERR, LB_ERR, LB_ERR},
      {"select the first", [&] { return SendMessageA(list, LB_SETCURSEL, 0, 0); }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.act(), c.answer);
    // Read after the action. Inserting x in front moves c from 2 to 3, and deleting x brings it
    // back to 2. Deleting c itself leaves no selection instead of passing it to a neighbour.
    LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
    EXPECT_EQ(selection, c.selection);
    // With nothing selected, LB_ERR itself goes in as the index, and the lookup is expected to
    // fail with LB_ERR too.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(selection), 0), c.dataOfSelection);
  }
  // Setting the selection from the program tells nobody.
  EXPECT_TRUE(commands.empty());
  char text[8] = "?";
  // Only a and b remain here, so index 7 is out of range for reading and for writing.
  EXPECT_EQ(Send(list, LB_GETTEXT, 7, text), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 7, 1), LB_ERR);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBox, FindsByTextGoingRound) {
  HWND list = MakeList(0, {"Red", "green", "Redder", "blue"});
  struct Case {
    UINT message;
    // The search begins at the item following this index, and -1 begins at the top. After 2, "RED"
    // tries blue, wraps round and finds Red at 0.
    WPARAM after;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "red", 0},
      {LB_FINDSTRING, 0, "red", 2},
      {LB_FINDSTRING, 2, "RED", 0},
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "x", LB_ERR},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "REDDER", 2},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "Redd", LB_ERR},
      {LB_FINDSTRINGEXACT, 3, "red", 0},
      {LB_SELECTSTRING, 0, "re", 2},
      {LB_SELECTSTRING, static_cast<WPARAM>(-1), "nothing", LB_ERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Plain finds match the start of a text and exact ones the whole, both ignoring case, so
    // "Redd" finds Redder only in the plain form. The last two rows must keep their order: "re"
    // after 0 selects index 2, then a failing search must not disturb it.
    EXPECT_EQ(Send(list, c.message, c.after, c.text), c.found);
  }
  // The failed search kept what the one before it selected.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBox, MouseAndKeysSelectAndNotify) {
  struct Case {
    const char* name;
    DWORD style;
    // Takes the list as an argument because each row gets a new one, made after this table.
    std::function<void(HWND)> act;
    LRESULT selection;
    // The exact sequence expected. Gaining the focus is reported even without LBS_NOTIFY, while a
    // selection change is not.
    std::vector<WORD> codes;
  };
  const Case cases[] = {
      {"click", LBS_NOTIFY, [this](HWND l) { POINT p = ItemPoint(l, 2); ClickAt(p.x, p.y); }, 2,
       {LBN_SETFOCUS, LBN_SELCHANGE}},
      {"click without notify", 0, [this](HWND l) { POINT p = ItemPoint(l, 1); ClickAt(p.x, p.y); }, 1,
       {LBN_SETFOCUS}},
      {"double click", LBS_NOTIFY,
       [this](HWND l) {
         POINT p = ItemPoint(l, 1);
         ClickAt(p.x, p.y);
         // The second press falls on the item already selected, so it adds LBN_DBLCLK and no
         // second LBN_SELCHANGE.
         ClickAt(p.x, p.y);
       },
       1, {LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}},
      {"down from nothing takes the first", LBS_NOTIFY, [](HWND l) { SetFocus(l); Press(VK_DOWN); }, 0,
       {LBN_SETFOCUS, LBN_SELCHANGE}},
      {"end, then up", LBS_NOTIFY, [](HWND l) { SetFocus(l); Press(VK_END); Press(VK_UP); }, 2,
       {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}},
      {"up at the top changes nothing", LBS_NOTIFY,
       [](HWND l) { SetFocus(l); Press(VK_HOME); Press(VK_UP); }, 0, {LBN_SETFOCUS, LBN_SELCHANGE}},
      {"a letter goes to the next item with it", LBS_NOTIFY,
       [](HWND l) { SetFocus(l); InjectText("tt"); }, 2, {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two letters t from no selection step to two at 1, then to three at 2, which is why ten comes
    // last.
    HWND list = MakeList(c.style, {"one", "two", "three", "ten"});
    c.act(list);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selection);
    std::vector<WORD> codes;
    for (const Command& command : commands) {
      EXPECT_EQ(command.id, kId);
      EXPECT_EQ(command.control, list);
      codes.push_back(command.code);
    }
    EXPECT_EQ(codes, c.codes);
    DestroyWindow(list);
    // Moves the focus away from the destroyed list, so that the next row's list gains it afresh
    // and reports LBN_SETFOCUS again.
    SetFocus(parent);
    Pump();
  }
}

TEST_F(ListBox, AnEmptyListIgnoresClicksAndKeys) {
  HWND list = MakeList(LBS_NOTIFY, {});
  // The point lies inside the list, so the click gives it the focus that the keys below depend on.
  ClickAt(50, 50);
  for (UINT key : {VK_DOWN, VK_END, VK_NEXT}) Press(key);
  InjectText("a");
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(commands, (std::vector<Command>{{kId, LBN_SETFOCUS, list}}));
}

TEST_F(ListBox, ScrollsToWhatIsSelectedAndNoFurther) {
  std::vector<const char*> texts(30, "item");
  HWND list = MakeList(WS_VSCROLL, texts);
  RECT client;
  GetClientRect(list, &client);
  // Counts whole rows only. The largest top index is then 30 - visible, for example 24 if six rows
  // fit.
  int visible = client.bottom / ItemHeight(list);
  // With a single visible row the last page would start at 29, and the request for 29 below would
  // prove no clamping. With 30 visible there would be nothing to scroll.
  ASSERT_GT(visible, 1);
  ASSERT_LT(visible, 30);
  SetFocus(list);
  Press(VK_END);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 30 - visible);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 30 - visible);
  Press(VK_HOME);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  // The last page never scrolls past the end.
  SendMessageA(list, LB_SETTOPINDEX, 29, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 30 - visible);
  // Index 30 is one past the last item, so it is refused, whereas 29 is a real item and merely
  // gets clamped.
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 30, 0), LB_ERR);
  SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
  // The wheel is meant for the window under the mouse, so the pointer is put over the list first.
  InjectMouseMove(kOrigin + 50, kOrigin + 50);
  InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  // One notch towards the user moves three lines, from 1 to 4.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 4);
  // Emptied, it is back at the top.
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBox, OwnerDrawsItsItemsAtTheMeasuredHeight) {
  // Must be set before the list is made, since the parent is asked for the height during its
  // creation, and once for the whole list.
  measuredHeight = 20;
  HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {"a", "b", "c"});
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(measured[0].CtlID, static_cast<UINT>(kId));
  EXPECT_EQ(ItemHeight(list), 20);
  SendMessageA(list, LB_SETITEMDATA, 1, 77);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  drawn.clear();
  UpdateWindow(list);
  // Stops the test before the loop can index missing records. All three items are redrawn,
  // although the selection touched just one.
  ASSERT_EQ(drawn.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].CtlType, ODT_LISTBOX);
    EXPECT_EQ(drawn[i].itemID, i);
    EXPECT_EQ(drawn[i].hwndItem, list);
    EXPECT_EQ(drawn[i].rcItem.top, static_cast<LONG>(i * 20));
    EXPECT_EQ(drawn[i].rcItem.bottom - drawn[i].rcItem.top, 20);
    EXPECT_EQ((drawn[i].itemState & ODS_SELECTED) != 0, i == 1);
  }
  EXPECT_EQ(drawn[1].itemData, 77u);
}

TEST_F(ListBox, HighlightsTheSelectedItem) {
  HWND list = MakeList(0, {"one", "two"});
  POINT second = ItemPoint(list, 1);
  RECT rect{};
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
  // Near the right edge of the row, clear of the short text at the left, so the pixel shows the
  // background.
  POINT corner{rect.right - 2, rect.top + 1};
  MapWindowPoints(list, nullptr, &corner, 1);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_WINDOW));
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  // Paints at once; the pixel would otherwise still show the state before the selection.
  UpdateWindow(list);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_GT(second.y, 0);
}

}  // namespace
