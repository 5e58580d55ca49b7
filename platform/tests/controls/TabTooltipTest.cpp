/*
 * Hovers over the tabs of a tab control and checks which tips its tooltip shows and what it tells
 * the parent. Each test builds a control with MakeTabs, rests the mouse on a computed slot and
 * then compares the tooltip's visibility with the recorded notices and titles. While a tip is
 * being prepared, the parent calls AnswerTitleUnderMouse, which looks the tab up through tabsAsked
 * and leaves its title in tipText and answered. Those variables outlive a single control, so
 * looping tests call LeaveTabs between cases.
 */
#include <string>

#include "platform/tests/helpers/BarTestParent.h"
#include "platform/commctrl_views.h"

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kTabWidth = 60;
// Tabs start 2 pixels into the control and are 20 high.
constexpr int kTabsInset = 2;
// The vertical middle of the tab row in the parent's coordinates: 10 + 2 + 10 = 22.
constexpr int kTabMiddleY = kTop + kTabsInset + 10;
// TCS_FIXEDWIDTH gives the tabs one width whatever their titles, and the slot arithmetic of
// HoverSlot relies on that.
constexpr DWORD kStripStyle = WS_CHILD | WS_VISIBLE | TCS_TOOLTIPS | TCS_FIXEDWIDTH | TCS_HOTTRACK | TCS_FORCELABELLEFT;

// The parent answers with the title of the tab under the mouse, as it finds
// it with TCM_HITTEST, and keeps the titles it answered.
HWND tabsAsked;
std::vector<std::string> answered;

// The tab is found from the cursor position and not from the id in the header, so answered shows
// which tab really lies under the mouse and the id can be checked separately in notices. The title
// starts empty, so tipText gets a valid string even if no text is read.
void AnswerTitleUnderMouse(const NMHDR& header) {
  if (header.code != TTN_GETDISPINFOA) return;
  TCHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(tabsAsked, &hit.pt);
  auto index = SendMessageA(tabsAsked, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  char title[80] = "";
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = title;
  item.cchTextMax = sizeof title;
  SendMessageA(tabsAsked, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  tipText = title;
  answered.push_back(title);
}

int TipWidth(HWND tooltip) {
  RECT tip;
  GetWindowRect(tooltip, &tip);
  return tip.right - tip.left;
}

class TabTooltip : public BarTest {
 protected:
  // The base is set up before the hook is installed. The list is emptied because it is a namespace
  // variable that keeps the titles of an earlier test.
  void SetUp() override {
    BarTest::SetUp();
    onNotice = AnswerTitleUnderMouse;
    answered.clear();
  }
  // Points tabsAsked at the new control, so the hook asks the control made last. The closing Pump
  // and Forget drop the notices of the setup, which lets tests compare notices with an exact list.
  HWND MakeTabs(DWORD style, const std::vector<std::string>& titles) {
    tabsAsked = CreateWindowExA(0, WC_TABCONTROLA, "", style, kLeft, kTop, 300, 100, parent, nullptr, nullptr, nullptr);
    SendMessageA(tabsAsked, TCM_SETITEMSIZE, 0, MAKELPARAM(kTabWidth, 20));
    for (size_t i = 0; i < titles.size(); ++i) Insert(tabsAsked, i, titles[i]);
    Pump();
    Forget();
    return tabsAsked;
  }
  // The title is taken by value because pszText wants a writable pointer. An index equal to the
  // current count appends, which is how MakeTabs fills the control.
  static void Insert(HWND tabs, size_t index, std::string title) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageA(tabs, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
  }
  static HWND TooltipOf(HWND tabs) { return HWND{static_cast<uint32_t>(SendMessageA(tabs, TCM_GETTOOLTIPS, 0, 0))}; }
  // Rests the mouse on the middle of a tab slot until a tip has had time to show.
  static void HoverSlot(int slot, int width = kTabWidth) {
    // Slot 1 at the usual width gives x = 10 + 2 + 60 + 30 = 102. Slot 2 with tabs 100 wide gives
    // 10 + 2 + 200 + 50 = 262.
    MoveTo(kLeft + kTabsInset + slot * width + width / 2, kTabMiddleY);
    PumpFor(kHoverDelay * 3);
  }
  void LeaveTabs() {
    // The control spans 10 to 310 across and 10 to 110 down, so this point is outside it. The
    // records are cleared after the wait, so that late notices are dropped too.
    MoveTo(350, 250);
    PumpFor(kHoverDelay * 3);
    Forget();
    answered.clear();
  }
};

TEST_F(TabTooltip, HoveringATabShowsTheTitleItsParentAnswers) {
  HWND tabs = MakeTabs(kStripStyle, {"One", "The second page with a much longer title", "Three"});
  HWND tooltip = TooltipOf(tabs);
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);

  HoverSlot(1);
  ASSERT_TRUE(IsWindowVisible(tooltip));
  // The id in each notice is the index of the tab, here 1.
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 1, TTN_GETDISPINFOA}, {tooltip, 1, TTN_SHOW}}));
  EXPECT_EQ(answered, (std::vector<std::string>{"The second page with a much longer title"}));
  EXPECT_TRUE(TipShowsText(tooltip));
  int longWidth = TipWidth(tooltip);

  // The first tab's short title makes a narrower tip.
  Forget();
  HoverSlot(0);
  ASSERT_TRUE(IsWindowVisible(tooltip));
  // The old tip pops before the parent is asked for the next title.
  EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, 1, TTN_POP}, {tooltip, 0, TTN_GETDISPINFOA},
                                          {tooltip, 0, TTN_SHOW}}));
  EXPECT_LT(TipWidth(tooltip), longWidth);

  // A press pops the tip.
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // The mouse still rests on slot 0, so the click leaves the first tab selected.
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);

  DestroyWindow(tabs);
  // Destroying the tab control takes its tooltip with it.
  EXPECT_FALSE(IsWindow(tooltip));
}

TEST_F(TabTooltip, TipsFollowTheTabsWhenTheyChange) {
  // The change is made before the mouse arrives; slot and width say where to hover afterwards. An
  // empty answered list means that no tip may appear there.
  struct Case {
    const char* name;
    void (*change)(HWND tabs);
    int slot;
    int width;
    std::vector<std::string> answered;
  };
  // Inserting "New" in front moves "Third" from slot 2 to slot 3, whose middle is x = 10 + 2 + 180
  // + 30 = 222. Deleting the first of three tabs leaves slot 2 without a tab, so nothing is asked.
  const Case cases[] = {
      {"the first tab deleted: the second takes its slot",
       [](HWND tabs) { SendMessageA(tabs, TCM_DELETEITEM, 0, 0); }, 0, kTabWidth, {"Second"}},
      {"the first tab deleted: the last slot is empty",
       [](HWND tabs) { SendMessageA(tabs, TCM_DELETEITEM, 0, 0); }, 2, kTabWidth, {}},
      {"a tab inserted first: the last one moves to a new slot", [](HWND tabs) { Insert(tabs, 0, "New"); }, 3,
       kTabWidth, {"Third"}},
      {"a tab inserted in the middle", [](HWND tabs) { Insert(tabs, 1, "New"); }, 1, kTabWidth, {"New"}},
      {"wider tabs", [](HWND tabs) { SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(100, 20)); }, 2, 100,
       {"Third"}},
      {"all deleted", [](HWND tabs) { SendMessageA(tabs, TCM_DELETEALLITEMS, 0, 0); }, 0, kTabWidth, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND tabs = MakeTabs(kStripStyle, {"First", "Second", "Third"});
    HWND tooltip = TooltipOf(tabs);
    c.change(tabs);
    HoverSlot(c.slot, c.width);
    EXPECT_EQ(answered, c.answered);
    EXPECT_EQ(IsWindowVisible(tooltip) != FALSE, !c.answered.empty());
    // The tooltip must hold one tool for each remaining tab, also after deletions.
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    if (!c.answered.empty()) {
      // Notices carry the tab's present index, so the tools must be renumbered when tabs move.
      auto slot = static_cast<UINT_PTR>(c.slot);
      EXPECT_EQ(notices, (std::vector<Notice>{{tooltip, slot, TTN_GETDISPINFOA}, {tooltip, slot, TTN_SHOW}}));
    }
    // The next case puts its control at the same place, so this one goes first and the mouse is
    // then taken away to start a new hover.
    DestroyWindow(tabs);
    LeaveTabs();
  }
}

TEST_F(TabTooltip, ATipPopsWhenItsTabMovesAway) {
  struct Case {
    const char* name;
    void (*change)(HWND tabs);
    bool pops;
  };
  // The tip shows "Second", over the middle slot.
  const Case cases[] = {
      {"a tab before it deleted", [](HWND tabs) { SendMessageA(tabs, TCM_DELETEITEM, 0, 0); }, true},
      {"a tab inserted before it", [](HWND tabs) { Insert(tabs, 1, "New"); }, true},
      {"a tab after it deleted", [](HWND tabs) { SendMessageA(tabs, TCM_DELETEITEM, 2, 0); }, false},
      {"a tab inserted after it", [](HWND tabs) { Insert(tabs, 2, "New"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND tabs = MakeTabs(kStripStyle, {"First", "Second", "Third"});
    HWND tooltip = TooltipOf(tabs);
    HoverSlot(1);
    ASSERT_TRUE(IsWindowVisible(tooltip));
    // The notices of showing the tip are dropped, so that only those caused by the change remain.
    Forget();
    c.change(tabs);
    // Nothing is pumped between the change and this check, so the tip must be hidden by the time
    // the message returns.
    EXPECT_EQ(IsWindowVisible(tooltip) == FALSE, c.pops);
    std::vector<Notice> expected;
    // The pop names the index the tab had when its tip appeared, even though "Second" is by now in
    // slot 0 or 2.
    if (c.pops) expected.push_back({tooltip, 1, TTN_POP});
    EXPECT_EQ(notices, expected);
    DestroyWindow(tabs);
    LeaveTabs();
  }
}

TEST_F(TabTooltip, WithoutTheStyleThereIsNoTooltip) {
  HWND tabs = MakeTabs(kStripStyle & ~TCS_TOOLTIPS, {"First", "Second"});
  EXPECT_EQ(TooltipOf(tabs), nullptr);
  HoverSlot(1);
  EXPECT_TRUE(notices.empty());
}

}  // namespace
