/*
 * Exercises a tab control through its messages and through injected mouse and keyboard input,
 * checking geometry, selection, notifications and painting. The fixture builds controls with tabs
 * of known size and empties the notification list afterwards, so a test sees what its own actions
 * caused. Expected notifications are built by two helpers and compared as whole sequences, which
 * checks their order as well. The last tests lay a page window over the display area to check that
 * the control neither paints over it nor takes its clicks.
 */
#include <functional>
#include <string>

#include "platform/tests/helpers/NotifyTestParent.h"

namespace {

// Tabs of 60 x 20 pixels, so their places are known.
class TabControl : public NotifyTest {
 protected:
  // The item size takes effect because of TCS_FIXEDWIDTH. Tab i is labelled "Page i" and carries
  // 100 + i as its data, so tab 1 answers 101 later. The notices are cleared last, to drop
  // whatever creation and filling may have caused.
  HWND MakeTabs(DWORD style, int count) {
    HWND tabs = Make(WC_TABCONTROLA, "", style | TCS_FIXEDWIDTH, 28332, {10, 10, 310, 210});
    SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 20));
    for (int i = 0; i < count; ++i) Insert(tabs, i, "Page " + std::to_string(i), 100 + i);
    notices.clear();
    return tabs;
  }
  static LRESULT Insert(HWND tabs, int index, const std::string& text, LPARAM param) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // The item structure wants a writable pointer, so the text is copied; the copy lives until
    // SendMessageA has returned.
    std::string copy = text;
    item.pszText = copy.data();
    item.lParam = param;
    return SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  static int Selection(HWND tabs) { return static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)); }
  // The focused tab is tracked apart from the selected one, and the two can differ on controls
  // with the button style.
  static int Focus(HWND tabs) { return static_cast<int>(SendMessageA(tabs, TCM_GETCURFOCUS, 0, 0)); }
  static RECT ItemRect(HWND tabs, int index) {
    RECT rect{};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Clicks the middle of a tab of the control at (10, 10).
  void ClickTab(HWND tabs, int index) {
    // The tab's rectangle is relative to the control, so the control's offset of 10 is added. Tab
    // 2 without the button style spans x 122 to 182 and y 2 to 22, giving a click at (162, 22) in
    // the parent.
    RECT rect = ItemRect(tabs, index);
    ClickAt(10 + (rect.left + rect.right) / 2, 10 + (rect.top + rect.bottom) / 2);
  }
  // The expected selection is the one in force when the notice arrives: still the old tab here,
  // and already the new one in the counterpart below.
  static Notice Selecting(int selection) {
    Notice notice{TCN_SELCHANGING, 28332};
    notice.selection = selection;
    return notice;
  }
  static Notice Selected(int selection) {
    Notice notice{TCN_SELCHANGE, 28332};
    notice.selection = selection;
    return notice;
  }
};

TEST_F(TabControl, AdjustRectBetweenWindowAndDisplay) {
  struct Case {
    const char* name;
    DWORD style;
    int rowHeight;
    RECT display;
  };
  // For tabs the top is a margin of 2, the row height and another 4: 2 + 20 + 4 = 26, or 37 with a
  // row of 31. The other three sides lose 4. Buttons take the row and 3 pixels off the top, 23,
  // and nothing elsewhere.
  const Case cases[] = {
      {"tabs over a framed panel", 0, 20, {4, 26, 296, 196}},
      {"taller tabs", 0, 31, {4, 37, 296, 196}},
      {"buttons over a bare area", TCS_BUTTONS, 20, {0, 23, 300, 200}},
      {"flat buttons alike", TCS_BUTTONS | TCS_FLATBUTTONS, 20, {0, 23, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND tabs = MakeTabs(c.style, 2);
    SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(60, static_cast<WORD>(c.rowHeight)));
    RECT rect{0, 0, 300, 200};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, c.display);
    EXPECT_GE(rect.top, ItemRect(tabs, 0).bottom);
    // TRUE asks for the reverse, from display area to window, and must restore the starting
    // rectangle exactly.
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, (RECT{0, 0, 300, 200}));
    DestroyWindow(tabs);
  }
}

TEST_F(TabControl, AdjustRectMovesWithTheRectangle) {
  HWND tabs = MakeTabs(0, 0);
  // The margins don't depend on the position: 100 - 4 = 96, 50 - 26 = 24, 180 + 4 = 184 and 90 + 4
  // = 94. The row is counted even though the control has no tabs.
  RECT display{100, 50, 180, 90};
  SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
  EXPECT_EQ(display, (RECT{96, 24, 184, 94}));
}

TEST_F(TabControl, ItemRectanglesByStyle) {
  struct Case {
    DWORD style;
    RECT first;
    int spacing;
  };
  // Tabs start 2 pixels in and touch each other. Buttons start at the corner with gaps of 3, which
  // puts the second one at x 63.
  const Case cases[] = {
      {0, {2, 2, 62, 22}, 0},
      {TCS_BUTTONS, {0, 0, 60, 20}, 3},
      {TCS_BUTTONS | TCS_FLATBUTTONS, {0, 0, 60, 20}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND tabs = MakeTabs(c.style, 3);
    EXPECT_EQ(ItemRect(tabs, 0), c.first);
    EXPECT_EQ(ItemRect(tabs, 1).left - ItemRect(tabs, 0).right, c.spacing);
    EXPECT_EQ(ItemRect(tabs, 2).right - ItemRect(tabs, 2).left, 60);
    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&untouched)));
    DestroyWindow(tabs);
  }
}

TEST_F(TabControl, TabsWithoutFixedWidthFitTheirLabels) {
  // Made without MakeTabs, because that would add TCS_FIXEDWIDTH and give both labels the same
  // width.
  HWND tabs = Make(WC_TABCONTROLA, "", 0, 1, {10, 10, 310, 210});
  Insert(tabs, 0, "A", 0);
  Insert(tabs, 1, "A much longer label", 0);
  RECT shortTab = ItemRect(tabs, 0);
  RECT longTab = ItemRect(tabs, 1);
  EXPECT_LT(shortTab.right - shortTab.left, longTab.right - longTab.left);
  SendMessageA(tabs, TCM_SETMINTABWIDTH, 0, 150);
  EXPECT_EQ(ItemRect(tabs, 0).right - ItemRect(tabs, 0).left, 150);
}

TEST_F(TabControl, HitTestFindsTheTab) {
  struct Case {
    POINT point;
    int index;
    UINT flags;
  };
  // The two tabs cover x 2 to 62 and 62 to 122, so 30 and 70 fall on different tabs. 250 is past
  // the last tab, and y 100 is below the row.
  const Case cases[] = {
      {{30, 10}, 0, TCHT_ONITEMLABEL},
      {{70, 10}, 1, TCHT_ONITEMLABEL},
      {{250, 10}, -1, TCHT_NOWHERE},
      {{30, 100}, -1, TCHT_NOWHERE},
  };
  HWND tabs = MakeTabs(0, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.x);
    TCHITTESTINFO info{c.point, 0};
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.index);
    EXPECT_EQ(info.flags, c.flags);
  }
}

TEST_F(TabControl, ImagesWidenTabsAndAnswerHitTests) {
  HWND tabs = Make(WC_TABCONTROLA, "", 0, 1, {10, 10, 310, 210});
  Insert(tabs, 0, "Tab", 0);
  Insert(tabs, 1, "Tab", 0);
  int plain = ItemRect(tabs, 0).right - ItemRect(tabs, 0).left;
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  SendMessageA(tabs, TCM_SETIMAGELIST, 0, static_cast<LPARAM>(images.value));
  // The mask names the image alone, so the tab keeps its text and gets image 0.
  TCITEMA withImage{TCIF_IMAGE, 0, 0, nullptr, 0, 0, 0};
  SendMessageA(tabs, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&withImage));
  RECT imaged = ItemRect(tabs, 0);
  EXPECT_EQ(imaged.right - imaged.left, plain + 16 + 6) << "the image and one more padding";
  EXPECT_EQ(ItemRect(tabs, 1).right - ItemRect(tabs, 1).left, plain) << "a tab without image";
  struct Case {
    int x;
    UINT flags;
  };
  // The first point skips 6 pixels of padding and goes 8 further, to the middle of the 16-pixel
  // image. The second is in the padding at the right end, which still counts as label.
  for (const Case& c : {Case{imaged.left + 6 + 8, TCHT_ONITEMICON}, Case{imaged.right - 4, TCHT_ONITEMLABEL}}) {
    SCOPED_TRACE(c.x);
    TCHITTESTINFO info{{c.x, 10}, 0};
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.flags, c.flags);
  }
  // Horizontal padding falls from 6 to 2 on both sides, and 2 * (6 - 2) = 8. The tab without an
  // image is measured, so image padding plays no part.
  SendMessageA(tabs, TCM_SETPADDING, 0, MAKELPARAM(2, 3));
  EXPECT_EQ(ItemRect(tabs, 1).right - ItemRect(tabs, 1).left, plain - 8) << "padding on both sides";
  // The control doesn't own the image list, so it is destroyed before the list it draws from.
  DestroyWindow(tabs);
  ImageList_Destroy(images);
}

TEST_F(TabControl, ItemsKeepTextImageAndData) {
  HWND tabs = MakeTabs(0, 2);
  // Room for four characters and the null cuts "Page 1" to "Page", which shows that the size given
  // in the item is respected.
  char text[5] = {};
  TCITEMA item{TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE, 0, 0, text, sizeof text, 0, 0};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Page");
  EXPECT_EQ(item.lParam, 101);
  EXPECT_EQ(item.iImage, -1);
  // The mask covers the image alone, so the zero data in this structure must be ignored and 101
  // must survive.
  TCITEMA change{TCIF_IMAGE, 0, 0, nullptr, 0, 4, 0};
  ASSERT_TRUE(SendMessageA(tabs, TCM_SETITEMA, 1, reinterpret_cast<LPARAM>(&change)));
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.iImage, 4);
  EXPECT_EQ(item.lParam, 101);
  // Index 2 is one past the last tab; the call after it names a valid tab but passes no structure.
  EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEMA, 0, 0));
}

TEST_F(TabControl, InsertingAndDeletingMoveTheSelection) {
  struct Step {
    const char* name;
    UINT message;
    WPARAM index;
    LRESULT answer;
    int count;
    int selection;
  };
  // The steps run on one control and build on each other. An index past the end appends, so 9
  // becomes 1. Inserting at 0 pushes the selected tab from 0 to 1, and deleting at 0 brings it
  // back. Deleting the selected, last remaining tab leaves no selection, -1.
  const Step steps[] = {
      {"first tab is selected", TCM_INSERTITEMA, 0, 0, 1, 0},
      {"appended past the end", TCM_INSERTITEMA, 9, 1, 2, 0},
      {"inserted before the selection", TCM_INSERTITEMA, 0, 0, 3, 1},
      {"deleted before the selection", TCM_DELETEITEM, 0, TRUE, 2, 0},
      {"deleted after it", TCM_DELETEITEM, 1, TRUE, 1, 0},
      {"a missing tab", TCM_DELETEITEM, 5, FALSE, 1, 0},
      {"the selected tab itself", TCM_DELETEITEM, 0, TRUE, 0, -1},
  };
  HWND tabs = MakeTabs(0, 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    LRESULT answer = step.message == TCM_INSERTITEMA ? Insert(tabs, static_cast<int>(step.index), "T", 0)
                                                     : SendMessageA(tabs, step.message, step.index, 0);
    EXPECT_EQ(answer, step.answer);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), step.count);
    EXPECT_EQ(Selection(tabs), step.selection);
  }
  // Changes made by message, even those that move the selection, must not be reported to the
  // parent.
  EXPECT_TRUE(notices.empty());
}

TEST_F(TabControl, ClickSelectsAfterAskingTheParent) {
  struct Case {
    const char* name;
    LRESULT answer;
    std::vector<Notice> expected;
    int selection;
  };
  // A nonzero answer to TCN_SELCHANGING vetoes the change, so the selection stays at 0 and
  // TCN_SELCHANGE never follows.
  const Case cases[] = {
      {"allowed", 0, {Selecting(0), Selected(2)}, 2},
      {"refused", 1, {Selecting(0)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND tabs = MakeTabs(0, 3);
    noticeAnswers[TCN_SELCHANGING] = c.answer;
    ClickTab(tabs, 2);
    EXPECT_EQ(notices, c.expected);
    EXPECT_EQ(Selection(tabs), c.selection);
    notices.clear();
    // In either case this is the tab that ended up selected, 2 or 0. Clicking it changes nothing,
    // so the parent isn't even asked.
    ClickTab(tabs, c.selection);
    EXPECT_TRUE(notices.empty()) << "the selected tab again";
    DestroyWindow(tabs);
  }
}

TEST_F(TabControl, ClickTakesTheFocusUnlessTold) {
  for (DWORD style : {DWORD{0}, TCS_FOCUSNEVER}) {
    SCOPED_TRACE(style);
    HWND tabs = MakeTabs(style, 2);
    // The focus starts on the parent, so finding it on the control afterwards can only come from
    // the click.
    SetFocus(parent);
    ClickTab(tabs, 1);
    EXPECT_EQ(GetFocus() == tabs, style == 0);
    EXPECT_EQ(Selection(tabs), 1);
    DestroyWindow(tabs);
  }
}

TEST_F(TabControl, SelectionMessagesByStyle) {
  struct Case {
    const char* name;
    DWORD style;
    UINT message;
    WPARAM index;
    LRESULT answer;
    int selection;
    int focus;
    size_t notices;
  };
  // Each case gets a new control with tab 0 selected. TCM_SETCURSEL answers the previous
  // selection, 0, or -1 for a bad index, which changes nothing. TCM_SETCURFOCUS answers 0
  // throughout; on tabs it also selects and sends both notices, while on buttons it moves the
  // focus alone.
  const Case cases[] = {
      {"set selection tells nobody", 0, TCM_SETCURSEL, 2, 0, 2, 2, 0},
      {"set selection to none", 0, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0, -1, -1, 0},
      {"set selection out of range", 0, TCM_SETCURSEL, 3, -1, 0, 0, 0},
      {"focus on tabs selects and tells", 0, TCM_SETCURFOCUS, 1, 0, 1, 1, 2},
      {"focus on buttons only focuses", TCS_BUTTONS, TCM_SETCURFOCUS, 1, 0, 0, 1, 0},
      {"focus cleared on buttons", TCS_BUTTONS, TCM_SETCURFOCUS, static_cast<WPARAM>(-1), 0, 0, -1, 0},
      {"focus out of range", 0, TCM_SETCURFOCUS, 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND tabs = MakeTabs(c.style, 3);
    EXPECT_EQ(SendMessageA(tabs, c.message, c.index, 0), c.answer);
    EXPECT_EQ(Selection(tabs), c.selection);
    EXPECT_EQ(Focus(tabs), c.focus);
    EXPECT_EQ(notices.size(), c.notices);
    DestroyWindow(tabs);
  }
}

TEST_F(TabControl, ArrowKeysSelectTheNeighbour) {
  HWND tabs = MakeTabs(0, 3);
  // Injected keys go to the window with the keyboard focus, so the control needs it before the
  // first key.
  SetFocus(tabs);
  // Going right stops at the last tab without wrapping: the selection runs 1, 2, 2 and then back
  // to 1. The third press causes no notices, so four presses make three pairs.
  for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  Pump();
  EXPECT_EQ(Selection(tabs), 1);
  EXPECT_EQ(notices, (std::vector<Notice>{Selecting(0), Selected(1), Selecting(1), Selected(2), Selecting(2),
                                          Selected(1)}));
}

TEST_F(TabControl, OldValuesComeBack) {
  HWND tabs = MakeTabs(0, 1);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  EXPECT_EQ(SendMessageA(tabs, TCM_SETIMAGELIST, 0, static_cast<LPARAM>(images.value)), 0);
  // Setting no list returns the old one and detaches it, so it can be destroyed below while the
  // control still exists.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETIMAGELIST, 0, 0), static_cast<LRESULT>(images.value));
  EXPECT_EQ(SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(70, 24)), MAKELRESULT(60, 20));
  // The answer -1 says that no minimum width had been set and the default was in use.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETMINTABWIDTH, 0, 1), -1);
  // A mask of 0 lets the whole style value through; the next call uses the mask to clear that one
  // bit and gets the old value back.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETEXTENDEDSTYLE, 0, TCS_EX_FLATSEPARATORS), 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, 0), TCS_EX_FLATSEPARATORS);
  ImageList_Destroy(images);
}

TEST_F(TabControl, SelectedTabOpensIntoThePanel) {
  HWND tabs = MakeTabs(0, 2);
  // Paints at once, so the pixels read below are up to date.
  UpdateWindow(tabs);
  // Both lines of the panel's raised top edge, just below the tabs: they run
  // under the second tab, and the first opens through them into the panel.
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The tabs end at y 22, so these are the first two rows of the panel. Column 30 is under the
  // selected first tab and column 90 under the second.
  for (int below : {22, 23}) {
    SCOPED_TRACE(below);
    EXPECT_EQ(ScreenPixel(kOrigin + 10 + 30, kOrigin + 10 + below), face);
    EXPECT_NE(ScreenPixel(kOrigin + 10 + 90, kOrigin + 10 + below), face);
  }
}

// A page is a sibling below the control in Z order, lying over its display
// area: what only touches the tabs must not paint over it.
TEST_F(TabControl, TabChangesLeaveThePageOverTheDisplayAreaShowing) {
  WNDCLASSA pageClass{};
  pageClass.lpfnWndProc = DefWindowProcA;
  // The black background is all the page ever draws, so any other colour at the probed point means
  // something painted over it.
  pageClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  pageClass.lpszClassName = "TabTestPage";
  RegisterClassA(&pageClass);
  // Hot tracking makes the control react to the mouse moves among the steps below.
  HWND tabs = MakeTabs(TCS_HOTTRACK, 3);
  HWND page = Make("TabTestPage", "", 0, 28333, {30, 60, 200, 150});
  UpdateWindow(parent);
  const COLORREF black = RGB(0, 0, 0);
  // Asserted before the steps, since later checks would mean nothing if the page didn't show to
  // begin with.
  ASSERT_EQ(ScreenPixel(kOrigin + 100, kOrigin + 100), black);
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // The steps share one control, and their order matters: the mouse must be over tab 1 before it
  // can leave it, and the click on tab 1 gives the last step a selection to move back to 0.
  const Step steps[] = {
      {"focus in", [&] { SetFocus(tabs); }},
      {"focus out", [&] { SetFocus(parent); }},
      {"hot tab", [&] { InjectMouseMove(kOrigin + 10 + 90, kOrigin + 10 + 10); }},
      {"hot tab left", [&] { InjectMouseMove(kOrigin + 100, kOrigin + 100); }},
      {"selection set", [&] { SendMessageA(tabs, TCM_SETCURSEL, 2, 0); }},
      {"selection clicked", [&] { ClickTab(tabs, 1); }},
      {"focus moved", [&] { SendMessageA(tabs, TCM_SETCURFOCUS, 0, 0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    // Handles the injected input and any repainting it causes before the pixel is read.
    Pump();
    EXPECT_EQ(ScreenPixel(kOrigin + 100, kOrigin + 100), black);
  }
  DestroyWindow(page);
}

// Counts left button presses in the window's own user data, which starts at 0, so no global
// counter is needed.
LRESULT CALLBACK ClickedPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_USERDATA) + 1);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Clicks away from the tabs go to the window beneath, such as a page.
TEST_F(TabControl, AClickAwayFromTheTabsReachesThePageBeneath) {
  WNDCLASSA pageClass{};
  pageClass.lpfnWndProc = ClickedPage;
  pageClass.lpszClassName = "TabTestClickedPage";
  RegisterClassA(&pageClass);
  HWND tabs = MakeTabs(0, 2);
  HWND page = Make("TabTestClickedPage", "", 0, 28333, {30, 60, 200, 150});
  // The point lies within both windows. The control is above the page in Z order, so the page is
  // found only if the control lets the hit pass through there.
  EXPECT_EQ(WindowFromPoint(POINT{kOrigin + 100, kOrigin + 100}), page);
  ClickAt(100, 100);
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), 1);
  // Over the second tab the control must still claim the point, or its tabs could not be clicked.
  EXPECT_EQ(WindowFromPoint(POINT{kOrigin + 10 + 90, kOrigin + 10 + 10}), tabs);
  DestroyWindow(page);
}

}  // namespace
