/*
 * Drives a status bar through its window messages and checks the answers, the geometry of its
 * parts and the pixels it draws. The fixture creates the bar in a parent whose client area is 400
 * by 300, and its helpers read back a part's text, flags and rectangle or the bar's place in the
 * parent. Tests usually set a part table first, because the texts, icons and rectangles that
 * follow are addressed by part number. Refused messages are checked for leaving the earlier state
 * in place.
 */
#include "platform/tests/helpers/BarTestParent.h"

namespace {

constexpr int kGripWidth = 18;  // SM_CXEDGE + SM_CXHTHUMB

class StatusBar : public BarTest {
 protected:
  // Pumping before returning lets pending messages, painting among them, be handled before a test
  // measures the bar or reads pixels.
  HWND Make(DWORD style = 0, LPCSTR text = "Ready") {
    HWND bar = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE | style), text, parent, 77);
    Pump();
    return bar;
  }
  // Both messages pack the length in the low word and the drawing flags in the high word, so their
  // answers must be equal. "Raised" with SBT_POPOUT gives 6 below and SBT_POPOUT above. The buffer
  // has one extra character for the terminating null, which the final resize cuts off.
  static std::string TextOf(HWND bar, int part, WORD* flags = nullptr) {
    LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(part), 0);
    std::string text(LOWORD(static_cast<DWORD_PTR>(length)) + 1, '\0');
    LRESULT answer = SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    EXPECT_EQ(answer, length);
    if (flags != nullptr) *flags = HIWORD(static_cast<DWORD_PTR>(answer));
    text.resize(LOWORD(static_cast<DWORD_PTR>(answer)));
    return text;
  }
  // The rectangle is in the bar's client coordinates. It stays all zero if the bar refuses the
  // part without writing to it, and the expectation then fails.
  static RECT PartRect(HWND bar, int part) {
    RECT rect{};
    EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&rect)));
    return rect;
  }
  RECT PlaceInParent(HWND bar) const {
    RECT rect;
    GetWindowRect(bar, &rect);
    // The rectangle is passed as two points, its top left and bottom right corners, hence the
    // count of 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
};

TEST_F(StatusBar, StartsWithOnePartHoldingTheWindowText) {
  HWND bar = Make();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(bar, GWLP_ID), 77);
  // With no room offered and no array, the message just reports the number of parts.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 1);
  EXPECT_EQ(TextOf(bar, 0), "Ready");
  SetWindowTextA(bar, "Set");
  EXPECT_EQ(TextOf(bar, 0), "Set");
}

TEST_F(StatusBar, SitsAlongItsParentUnlessToldNotTo) {
  struct Case {
    DWORD style;
    bool atBottom;
    bool placed;
  };
  // CCS_NORESIZE stops the bar from placing itself, so it keeps the empty rectangle it was created
  // with.
  const Case cases[] = {{0, true, true}, {CCS_TOP, false, true}, {CCS_NORESIZE, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND bar = Make(c.style);
    RECT rect = PlaceInParent(bar);
    if (c.placed) {
      EXPECT_EQ(rect.left, 0);
      EXPECT_EQ(rect.right, 400);
      EXPECT_GT(rect.bottom - rect.top, 16);
      EXPECT_EQ(c.atBottom ? rect.bottom : rect.top, c.atBottom ? 300 : 0);
    } else {
      EXPECT_TRUE(IsRectEmpty(&rect));
    }
    DestroyWindow(bar);
  }
}

TEST_F(StatusBar, HeightFollowsTheFont) {
  HWND bar = Make();
  RECT before = PlaceInParent(bar);
  HFONT big = CreateFontA(40, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SendMessageA(bar, WM_SETFONT, static_cast<WPARAM>(big.raw()), TRUE);
  RECT after = PlaceInParent(bar);
  // The margin of 20 asks for clear growth, while the next check makes sure the bar grew upwards
  // and still ends at the parent's bottom edge.
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top + 20);
  EXPECT_EQ(after.bottom, 300);
  // The bar uses the font without owning it, so the bar goes first and the font after it.
  DestroyWindow(bar);
  DeleteObject(big);
}

TEST_F(StatusBar, PartsRunToTheirRightEdges) {
  HWND bar = Make(SBARS_SIZEGRIP);
  // An edge of -1 runs the part to the right end of the bar.
  const int edges[] = {100, 250, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int borders[3] = {};
  ASSERT_TRUE(SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  EXPECT_EQ(borders[0], 0);
  EXPECT_EQ(borders[1], 2);
  EXPECT_EQ(borders[2], 2);
  RECT client;
  GetClientRect(bar, &client);
  // A part begins one gap after the edge before it: with a gap of 2 the lefts are 0, 102 and 252.
  // The last part stops short of the size grip, at 400 - 18 = 382.
  const int lefts[] = {0, 100 + borders[2], 250 + borders[2]};
  const int rights[] = {100, 250, 400 - kGripWidth};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    RECT rect = PartRect(bar, i);
    EXPECT_EQ(rect.left, lefts[i]);
    EXPECT_EQ(rect.right, rights[i]);
    EXPECT_EQ(rect.top, borders[1]);
    EXPECT_EQ(rect.bottom, client.bottom - borders[1]);
  }
  // Room for two edges is offered, yet the answer is the full count of 3. The third element must
  // keep its 0; a copied edge would have made it -1.
  int read[3] = {};
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(read)), 3);
  EXPECT_EQ(read[1], 250);
  EXPECT_EQ(read[2], 0);
  RECT none;
  EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));
}

TEST_F(StatusBar, RefusesBadPartTables) {
  HWND bar = Make();
  // The table really has 257 entries, so the count alone is the reason for refusing the second
  // case.
  std::vector<int> many(257, -1);
  struct Case {
    WPARAM count;
    const int* edges;
  };
  const Case cases[] = {{0, many.data()}, {257, many.data()}, {2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, c.count, reinterpret_cast<LPARAM>(c.edges)));
    // The bar must still have its single part after a refusal.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 1);
  }
  // The largest table accepted has 256 parts, one fewer than the refused case.
  EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 256, reinterpret_cast<LPARAM>(many.data())));
}

TEST_F(StatusBar, TextsByPartWithTheirDrawingFlags) {
  HWND bar = Make();
  const int edges[] = {100, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  struct Case {
    WPARAM target;
    LPCSTR text;
    BOOL answer;
    int part;
    WORD flags;
  };
  // The target holds the part number combined with the drawing flags. The cases share one bar and
  // depend on their order: the last two are refused, and part 1 must then still show the
  // SBT_POPOUT that the third case gave it.
  const Case cases[] = {
      {1, "Second", TRUE, 1, 0},
      {0 | SBT_NOBORDERS, "Plain", TRUE, 0, SBT_NOBORDERS},
      {1 | SBT_POPOUT, "Raised", TRUE, 1, SBT_POPOUT},
      {2, "Beyond", FALSE, 1, SBT_POPOUT},
      {1 | SBT_OWNERDRAW, "Item data", FALSE, 1, SBT_POPOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SendMessageA(bar, SB_SETTEXTA, c.target, reinterpret_cast<LPARAM>(c.text)), c.answer);
    WORD flags = 0;
    std::string text = TextOf(bar, c.part, &flags);
    if (c.answer) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(StatusBar, TheSimplePartIsPartZeroOfABarOfOnePart) {
  HWND single = Make();
  SendMessageA(single, SB_SETTEXTA, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>("Ready"));
  WORD flags = 0;
  EXPECT_EQ(TextOf(single, 0, &flags), "Ready");
  EXPECT_EQ(flags, SBT_NOBORDERS);

  // With two parts the simple text has its own storage, so part 0 stays empty, and setting that
  // text doesn't switch the bar to simple mode.
  HWND multi = Make(0, "");
  const int edges[] = {100, -1};
  SendMessageA(multi, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessageA(multi, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Menu help"));
  EXPECT_EQ(TextOf(multi, 0), "");
  EXPECT_EQ(TextOf(multi, SB_SIMPLEID), "Menu help");
  EXPECT_FALSE(SendMessageA(multi, SB_ISSIMPLE, 0, 0));
  SendMessageA(multi, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(multi, SB_ISSIMPLE, 0, 0));
}

TEST_F(StatusBar, BordersIconsAndGripAsDrawn) {
  HWND bar = Make(SBARS_SIZEGRIP);
  const int edges[] = {100, 200, -1};
  SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  // Empty text and no borders leave the second part plain, so its top row can be compared with the
  // face colour.
  SendMessageA(bar, SB_SETTEXTA, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""));
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_TRUE(SendMessageA(bar, SB_SETICON, 2, static_cast<LPARAM>(icon.raw())));
  // Parts are numbered 0 to 2 here, so 3 is the first number out of range.
  EXPECT_FALSE(SendMessageA(bar, SB_SETICON, 3, static_cast<LPARAM>(icon.raw())));
  Pump();
  RECT onScreen;
  GetWindowRect(bar, &onScreen);
  // Takes client coordinates and adds the window's corner, which works as long as the bar has no
  // frame around its client area.
  auto pixel = [&](int x, int y) { return ScreenPixel(onScreen.left + x, onScreen.top + y); };
  RECT first = PartRect(bar, 0);
  RECT second = PartRect(bar, 1);
  RECT third = PartRect(bar, 2);
  // A sunken part has a shadow along its top; one without borders has none.
  EXPECT_EQ(pixel(first.left + 10, first.top), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(pixel(second.left + 10, second.top), GetSysColor(COLOR_3DFACE));
  // The icon sits at the left of its part, vertically centred.
  int iconTop = third.top + 1 + (third.bottom - third.top - 2 - 16) / 2;
  bool iconDrawn = false;
  // Scans a 16 by 16 square starting 3 pixels into the part. One pixel that differs from the face
  // colour is enough, so the test doesn't depend on the icon's artwork.
  for (int y = iconTop; y < iconTop + 16; ++y) {
    for (int x = third.left + 3; x < third.left + 19; ++x) iconDrawn |= pixel(x, y) != GetSysColor(COLOR_3DFACE);
  }
  EXPECT_TRUE(iconDrawn);
  // The grip's lines end in the bottom right corner.
  RECT client;
  GetClientRect(bar, &client);
  bool gripDrawn = false;
  // Looks for one shadow pixel among the last six columns of the bottom row, without fixing where
  // exactly a line ends.
  for (int x = client.right - 6; x < client.right; ++x) {
    gripDrawn |= pixel(x, client.bottom - 1) == GetSysColor(COLOR_3DSHADOW);
  }
  EXPECT_TRUE(gripDrawn);
}

TEST_F(StatusBar, TheGripSizesTheWindowItSitsIn) {
  for (DWORD style : {DWORD{0}, SBARS_SIZEGRIP}) {
    SCOPED_TRACE(style);
    HWND bar = Make(style);
    RECT rect;
    GetWindowRect(bar, &rect);
    // The hit test takes screen coordinates packed into two words. Casting to WORD keeps a
    // negative coordinate from spilling into the other half.
    LRESULT corner = SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(rect.right - 3), static_cast<WORD>(rect.bottom - 3)));
    LRESULT middle = SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(rect.left + 50), static_cast<WORD>(rect.bottom - 3)));
    // The corner counts as the window's sizing border with the grip style alone; without it the
    // same point is ordinary client area.
    EXPECT_EQ(corner, style != 0 ? HTBOTTOMRIGHT : HTCLIENT);
    EXPECT_EQ(middle, HTCLIENT);
    DestroyWindow(bar);
  }
}

}  // namespace
