/*
 * Checks a tooltip window on its own, with tools registered by hand on the test's parent. Tests
 * build a record with Info, register it with Add and then bring the mouse over the tool. A plain
 * tool reacts only to moves passed on with RelayMove, while a subclassed one sees the mouse
 * itself. The outcome is read from the tooltip's visibility and from the notices the parent
 * recorded, whose order is part of what is checked.
 */
#include "platform/tests/helpers/BarTestParent.h"

namespace {

// In the parent's client coordinates; the tests aim at its middle, (250, 150).
constexpr RECT kToolRect{200, 100, 300, 200};

class Tooltip : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    // TTS_ALWAYSTIP shows tips even when the window that owns the tooltip is not active, so the
    // tests do not depend on which window has the focus.
    tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tooltip, nullptr);
  }
  void TearDown() override {
    // The tooltip goes while its parent still exists, before the base cleans up.
    DestroyWindow(tooltip);
    BarTest::TearDown();
  }
  // The record keeps just the pointer to the text, so the caller's buffer must outlive its use.
  // The rectangle matters for tools that are areas of the parent; with TTF_IDISHWND the id is a
  // window handle and that window is the area.
  TTTOOLINFOA Info(UINT flags, UINT_PTR id, LPSTR text, RECT rect = kToolRect) const {
    TTTOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = flags;
    info.hwnd = parent;
    info.uId = id;
    info.rect = rect;
    info.lpszText = text;
    return info;
  }
  // The record is taken by value so that a temporary from Info can be passed by address.
  BOOL Add(TTTOOLINFOA info) {
    return static_cast<BOOL>(SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
  }
  // The parent tells the tooltip of a mouse move over it.
  void RelayMove(int x, int y) {
    MoveTo(x, y);
    // The tooltip finds the tool from the window and the client coordinates in this message. The
    // cursor itself has moved already, and its screen position goes into pt as in a real message.
    MSG msg{parent, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)), GetTickCount(), {}};
    GetCursorPos(&msg.pt);
    SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  // The notifications but the custom-draw questions.
  static std::vector<Notice> TipNotices() {
    std::vector<Notice> kept;
    for (const Notice& notice : notices) {
      if (notice.code != NM_CUSTOMDRAW) kept.push_back(notice);
    }
    return kept;
  }
  HWND tooltip;
};

TEST_F(Tooltip, ToolsAreAddedListedAndDeleted) {
  char text[] = "Area";
  HWND child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 40, parent, nullptr, nullptr,
                               nullptr);
  EXPECT_TRUE(Add(Info(0, 7, text)));
  EXPECT_TRUE(Add(Info(TTF_IDISHWND, child.raw(), LPSTR_TEXTCALLBACKA)));
  TTTOOLINFOA wrongSize = Info(0, 8, text);
  // A wrong record size, a window that does not exist and a null record are each refused, so the
  // count below stays at the two tools accepted.
  wrongSize.cbSize = sizeof wrongSize - 8;
  EXPECT_FALSE(Add(wrongSize));
  TTTOOLINFOA deadWindow = Info(0, 9, text);
  deadWindow.hwnd = HWND{0x7FFFFFF0u};
  EXPECT_FALSE(Add(deadWindow));
  EXPECT_FALSE(SendMessageA(tooltip, TTM_ADDTOOLA, 0, 0));
  ASSERT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);

  char buffer[80] = {};
  TTTOOLINFOA listed{};
  listed.cbSize = sizeof listed;
  // The caller supplies the buffer that the text of a listed tool is copied into.
  listed.lpszText = buffer;
  ASSERT_TRUE(SendMessageA(tooltip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&listed)));
  EXPECT_EQ(listed.uId, 7u);
  EXPECT_EQ(listed.hwnd, parent);
  EXPECT_TRUE(EqualRect(&listed.rect, &kToolRect));
  EXPECT_STREQ(buffer, "Area");
  ASSERT_TRUE(SendMessageA(tooltip, TTM_ENUMTOOLSA, 1, reinterpret_cast<LPARAM>(&listed)));
  EXPECT_EQ(listed.uFlags, TTF_IDISHWND);
  // For a tool whose text is asked for later, the marker itself comes back in lpszText. The
  // pointer to the buffer is lost by that and is set again before the next text is read.
  EXPECT_EQ(listed.lpszText, LPSTR_TEXTCALLBACKA);
  EXPECT_FALSE(SendMessageA(tooltip, TTM_ENUMTOOLSA, 2, reinterpret_cast<LPARAM>(&listed)));

  // A text may be a string of the module's table.
  TTTOOLINFOA fromTable = Info(0, 10, MAKEINTRESOURCEA(5));
  // The text is a number here, and hinst says in which module's string table to look it up.
  fromTable.hinst = GetModuleHandleA(nullptr);
  EXPECT_TRUE(Add(fromTable));
  listed.lpszText = buffer;
  ASSERT_TRUE(SendMessageA(tooltip, TTM_ENUMTOOLSA, 2, reinterpret_cast<LPARAM>(&listed)));
  EXPECT_STREQ(buffer, "From the table");

  // Deleting until none is left, always the first, with one record that
  // keeps the callback marker of the tool before.
  int deleted = 0;
  TTTOOLINFOA first{};
  first.cbSize = sizeof first;
  while (SendMessageA(tooltip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&first))) {
    SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&first));
    // Three tools were added, so a fourth round would mean that deleting removes nothing; the
    // limit ends the test instead of looping forever.
    ASSERT_LT(++deleted, 4);
  }
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(Tooltip, SubclassedToolShowsAfterHoverAndGetsItsProcedureBack) {
  HWND child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 40, parent, nullptr, nullptr,
                               nullptr);
  // Kept from before the tool is added, as subclassing replaces the procedure and deleting the
  // tool must bring this one back.
  LONG_PTR procedure = GetWindowLongPtrA(child, GWLP_WNDPROC);
  char text[] = "Static tip";
  ASSERT_TRUE(Add(Info(TTF_IDISHWND | TTF_SUBCLASS, child.raw(), text)));
  // The slow delay keeps the tip from being due before the check right after the move.
  SetDoubleClickTime(kSlowHoverDelay);
  MoveTo(50, 30);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  PumpFor(kSlowHoverDelay * 2);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  SetDoubleClickTime(kHoverDelay);
  // The tool has its own text, so the parent is not asked for one and hears only of the showing.
  EXPECT_EQ(TipNotices(), (std::vector<Notice>{{tooltip, child.raw(), TTN_SHOW}}));

  MoveTo(150, 30);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // The window and the id are enough to name the tool to delete; no text is needed.
  TTTOOLINFOA tool = Info(TTF_IDISHWND | TTF_SUBCLASS, child.raw(), nullptr);
  SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_WNDPROC), procedure);
  // Hovering again shows that the deleted tool no longer reacts.
  MoveTo(50, 30);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
}

TEST_F(Tooltip, ATipNeedsRelayedMovesAndAnActiveTooltip) {
  char text[] = "Relayed";
  ASSERT_TRUE(Add(Info(0, 1, text)));
  // The mouse is over the tool, but this tool is not subclassed and nothing is relayed, so the
  // tooltip does not learn of it.
  MoveTo(250, 150);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));

  SendMessageA(tooltip, TTM_ACTIVATE, FALSE, 0);
  RelayMove(250, 150);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));

  SendMessageA(tooltip, TTM_ACTIVATE, TRUE, 0);
  RelayMove(251, 150);
  PumpFor(kHoverDelay * 3);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  // Switching tips off hides the one showing.
  SendMessageA(tooltip, TTM_ACTIVATE, FALSE, 0);
  // There is no pump in between, so the tip must be gone when the message returns.
  EXPECT_FALSE(IsWindowVisible(tooltip));
  EXPECT_EQ(CodesFrom(tooltip), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

TEST_F(Tooltip, PopsAfterTenDelaysAndStaysAwayUntilTheMouseLeaves) {
  char text[] = "Brief";
  ASSERT_TRUE(Add(Info(0, 1, text)));
  RelayMove(250, 150);
  PumpFor(kHoverDelay * 3);
  ASSERT_TRUE(IsWindowVisible(tooltip));
  // A tip stays for ten delays, so twelve more are past its end.
  PumpFor(kHoverDelay * 12);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // A move within the same tool does not bring the tip back, and the single pair of notices below
  // confirms it.
  RelayMove(251, 151);
  PumpFor(kHoverDelay * 3);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  EXPECT_EQ(CodesFrom(tooltip), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

TEST_F(Tooltip, SwitchedOffWhileAnsweringNoTipShows) {
  tipText = "Asked";
  ASSERT_TRUE(Add(Info(0, 1, LPSTR_TEXTCALLBACKA)));
  // Tips are switched off from inside a notification, once while the text is being asked for and
  // once while the tip is being announced. The tooltip must check again after each of these calls.
  for (UINT code : {TTN_GETDISPINFOA, TTN_SHOW}) {
    SCOPED_TRACE(code);
    onNotice = [&](const NMHDR& header) {
      if (header.code == code) SendMessageA(tooltip, TTM_ACTIVATE, FALSE, 0);
    };
    RelayMove(250, 150);
    PumpFor(kHoverDelay * 3);
    EXPECT_FALSE(IsWindowVisible(tooltip));
    // The sequence ends at the notice that switched tips off: no TTN_SHOW after the question, and
    // no TTN_POP after the announcement.
    EXPECT_EQ(CodesFrom(tooltip).back(), code);
    SendMessageA(tooltip, TTM_ACTIVATE, TRUE, 0);
    // Leaving the tool lets the next case start a fresh hover at the same point.
    MoveTo(10, 10);
    Forget();
  }
}

TEST_F(Tooltip, MovingToAnotherToolShowsItsText) {
  tipText = "Second";
  char text[] = "First";
  ASSERT_TRUE(Add(Info(0, 1, text)));
  ASSERT_TRUE(Add(Info(0, 2, LPSTR_TEXTCALLBACKA, RECT{0, 100, 100, 200})));
  RelayMove(250, 150);
  PumpFor(kHoverDelay * 3);
  RelayMove(50, 150);
  PumpFor(kHoverDelay);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  // Only the second tool asks for its text, as the first was added with one. The first tip pops
  // before that question.
  EXPECT_EQ(TipNotices(), (std::vector<Notice>{{tooltip, 1, TTN_SHOW},
                                          {tooltip, 1, TTN_POP},
                                          {tooltip, 2, TTN_GETDISPINFOA},
                                          {tooltip, 2, TTN_SHOW}}));
}

TEST_F(Tooltip, TheToolsWindowMaySizeAndDrawTheTip) {
  struct Asked {
    DWORD stage;
    UINT flags;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked;
  bool drawItself = false;
  // The parent is asked once to measure and again to draw. When measuring it replaces the
  // rectangle with 100 x 40. When drawing for itself it first requests the item stage and there
  // answers that the default text is to be skipped.
  customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
    // The tooltip's record begins with the general one, so the same address serves for both.
    auto& tip = reinterpret_cast<NMTTCUSTOMDRAW&>(draw);
    // The other draw flags are masked out, so the comparison below depends on DT_CALCRECT alone.
    asked.push_back({draw.dwDrawStage, tip.uDrawFlags & DT_CALCRECT});
    if ((tip.uDrawFlags & DT_CALCRECT) != 0) {
      draw.rc = RECT{0, 0, 100, 40};
      return CDRF_DODEFAULT;
    }
    if (!drawItself) return CDRF_DODEFAULT;
    return draw.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_SKIPDEFAULT;
  };
  char text[] = "Drawn";
  ASSERT_TRUE(Add(Info(0, 1, text)));
  for (bool itself : {false, true}) {
    SCOPED_TRACE(itself);
    drawItself = itself;
    asked.clear();
    RelayMove(250, 150);
    PumpFor(kHoverDelay * 3);
    ASSERT_TRUE(IsWindowVisible(tooltip));
    RECT tip;
    GetWindowRect(tooltip, &tip);
    // The measured text size plus a margin of 4 by 2 and a 1-pixel border.
    EXPECT_EQ(tip.right - tip.left, 110);
    EXPECT_EQ(tip.bottom - tip.top, 46);
    std::vector<Asked> expected{{CDDS_PREPAINT, DT_CALCRECT}, {CDDS_PREPAINT, 0}};
    if (itself) expected.push_back({CDDS_ITEMPREPAINT, 0});
    EXPECT_EQ(asked, expected);
    // The text must be missing when the parent took over the drawing, as the handler draws none
    // itself.
    EXPECT_EQ(TipShowsText(tooltip), !itself);
    // The mouse leaves the tool and the tip gets time to go, so the second pass measures and draws
    // anew.
    MoveTo(10, 10);
    PumpFor(kHoverDelay * 3);
  }
}

}  // namespace
