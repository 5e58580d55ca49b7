/*
 * Checks drawing helpers pixel by pixel, and also the modifier flags and two helpers for dialog
 * controls. The drawing tests paint on a Canvas, a bitmap prefilled with a marker colour, so they
 * notice both a missing pixel inside the target and a stray one outside it. The expected
 * checkerboard is worked out in the test from the rectangle, the block size and the blend. The
 * remaining tests use injected input and real child windows.
 */
#include "framework/core/menus/DrawHelpers.h"

#include <gtest/gtest.h>

#include "framework/core/tests/helpers/TestModule.h"
#include "platform/desktop.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

#include <vector>

namespace {

constexpr int kSide = 24;
constexpr COLORREF kUntouched = 0x123456;
constexpr COLORREF kLight = 0xf0f0f0;  // the display settings' defaults
constexpr COLORREF kDark = 0xb4b4b4;

// A memory DC over a bitmap filled with a colour nobody draws.
class Canvas {
 public:
  Canvas() {
    HDC screen = GetDC(HWND());
    m_dc = CreateCompatibleDC(screen);
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    m_bitmap = CreateCompatibleBitmap(screen, kSide, kSide);
    ReleaseDC(HWND(), screen);
    m_previous = SelectObject(m_dc, m_bitmap);
    const HBRUSH fill = CreateSolidBrush(kUntouched);
    const RECT all{0, 0, kSide, kSide};
    FillRect(m_dc, &all, fill);
    DeleteObject(fill);
  }
  ~Canvas() {
    // The bitmap has to leave the DC first, because GDI does not delete a bitmap that is still
    // selected.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
};

// The colour (0xAARRGGBB) over a block colour, channel by channel.
COLORREF Over(uint32_t argb, COLORREF block) {
  const uint32_t a = argb >> 24;
  // Each product is divided and truncated on its own, which the exact comparison depends on. For
  // 0x80ff0000 over 0xf0f0f0, a is 128: red is 128 + 119 = 247, green and blue are 0 + 119 = 119.
  auto blend = [a](uint32_t c, uint32_t b) { return static_cast<BYTE>(c * a / 255 + b * (255 - a) / 255); };
  // Red sits in bits 16 to 23 of the ARGB value but in the lowest byte of a COLORREF, so the
  // channels are taken apart and reassembled.
  return RGB(blend((argb >> 16) & 0xff, GetRValue(block)), blend((argb >> 8) & 0xff, GetGValue(block)),
             blend(argb & 0xff, GetBValue(block)));
}

TEST(DrawHelpersTest, TheCheckerboardStaysInsideItsRectangleWithTheRightBlocks) {
  TestModule module;
  // The sides are not multiples of the block size, for example 13 by 11 with blocks of 5, so the
  // last column and row must be cut off at the edge.
  struct Case {
    const char* what;
    RECT rect;
    uint32_t argb;
    int block;
    int expectedBlock;
  } cases[] = {
      {"opaque colour: a plain fill", {2, 3, 15, 14}, 0xff2040c0, 5, 5},
      {"transparent: the bare checkerboard", {2, 3, 15, 14}, 0x00000000, 5, 5},
      {"half transparent, even block size", {1, 1, 20, 18}, 0x80ff0000, 4, 4},
      {"block size 0 draws with 5", {3, 2, 21, 9}, 0x40008000, 0, 5},
      {"block size -1 takes the setting", {0, 0, 11, 11}, 0x00000000, -1, 5},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    DrawAlphaChecker(canvas.dc(), c.rect, c.argb, c.block);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
        COLORREF expected = kUntouched;
        if (inside) {
          const int column = (x - c.rect.left) / c.expectedBlock;
          const int row = (y - c.rect.top) / c.expectedBlock;
          // Blocks are counted from the rectangle's corner, but the shade of the first one depends
          // on left + top: at 2,3 the sum 5 is odd and it is light, at 1,1 the sum 2 is even and
          // it is dark.
          const bool even = (c.rect.left + c.rect.top + column + row) % 2 == 0;
          expected = Over(c.argb, even ? kDark : kLight);
        }
        // ASSERT stops at the first wrong pixel; EXPECT could report up to 576 of them for a
        // single case.
        ASSERT_EQ(canvas.At(x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(DrawHelpersTest, AnEmptyRectangleDrawsNothing) {
  Canvas canvas;
  // The first rectangle has no width, the second has its edges swapped. The colour is opaque, so a
  // drawn pixel would show.
  DrawAlphaChecker(canvas.dc(), RECT{5, 5, 5, 20}, 0xff000000, 5);
  DrawAlphaChecker(canvas.dc(), RECT{8, 8, 2, 2}, 0xff000000, 5);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      ASSERT_EQ(canvas.At(x, y), kUntouched);
    }
  }
}

TEST(DrawHelpersTest, FillFrameFillsOnlyTheBandBetweenTheRectangles) {
  Canvas canvas;
  // FillFrame is given no colour. The band is expected in the DC's background colour, so that must
  // be set before the call.
  SetBkColor(canvas.dc(), 0x00ff00);
  const RECT outer{2, 2, 20, 20};
  // The band is 4 wide on the left, 3 at the top, 5 on the right and 3 at the bottom, so mixing up
  // left and right would show.
  const RECT inner{6, 5, 15, 17};
  EXPECT_TRUE(FillFrame(canvas.dc(), outer, inner));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool inOuter = x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
      const bool inInner = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
      ASSERT_EQ(canvas.At(x, y), inOuter && !inInner ? 0x00ff00 : kUntouched) << x << "," << y;
    }
  }
}

TEST(DrawHelpersTest, ModifierFlagsFollowTheKeysAndButtonsDown) {
  // The flags are bits that add up: Shift, Control and Menu together give 4 + 8 + 32 = 44.
  struct Case {
    std::vector<UINT> keys;
    uint32_t flags;
  } cases[] = {
      {{}, 0}, {{VK_SHIFT}, 4}, {{VK_CONTROL}, 8}, {{VK_MENU}, 32}, {{VK_SHIFT, VK_CONTROL, VK_MENU}, 44},
  };
  for (const Case& c : cases) {
    for (UINT key : c.keys) {
      InjectKey(key, true);
    }
    EXPECT_EQ(GetModifierFlags(), c.flags);
    // The keys are released after each case, or their bits would be added to the next one.
    for (UINT key : c.keys) {
      InjectKey(key, false);
    }
  }
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Right, true);
  EXPECT_EQ(GetModifierFlags(), 3u);
  InjectMouseButton(MouseButton::Left, false);
  InjectMouseButton(MouseButton::Right, false);
}

TEST(DrawHelpersTest, DialogItemsShowAndHideInOneBatchAndCombosTakeResourceTexts) {
  TestModule module;
  const HWND parent = CreateWindowExA(0, "Pavix.RedrawHV", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, HWND(),
                                      HMENU(), HINSTANCE(), nullptr);
  const HWND first = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent, HMENU(11u), HINSTANCE(), nullptr);
  const HWND second =
      CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, HMENU(12u), HINSTANCE(), nullptr);
  // Each item pairs a control id with whether to show it, and the last argument of ShowDlgItems
  // inverts that. The first button starts hidden and the second visible, so both calls have to
  // change both buttons.
  const DlgItemShow items[] = {{11, 1}, {12, 0}};
  ShowDlgItems(parent, items, 2, FALSE);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));
  ShowDlgItems(parent, items, 2, TRUE);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));

  const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 80,
                                     parent, HMENU(13u), HINSTANCE(), nullptr);
  // The result is the index of the new item, 0 in an empty box. The text comes from string
  // resource 28236, and 77 is kept as the item's data.
  EXPECT_EQ(ComboAddStringRes(combo, 28236, 77), 0);
  char text[32] = {};
  SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "&Window");
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 77);
  // The buttons and the combo box are children and go with the parent.
  DestroyWindow(parent);
}

}  // namespace
