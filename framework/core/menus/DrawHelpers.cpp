/*
 * Fills frames and checkerboards with plain GDI calls, and wraps a few dialog, keyboard and combo
 * box chores. The helpers keep no state of their own; the checkerboard colours and the default
 * block size come from the module's display settings when a module exists.
 */
#include "framework/core/menus/DrawHelpers.h"

#include <algorithm>

#include "framework/core/base/String.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

namespace {

constexpr int kDefaultBlockSize = 5;

// An opaque text call of length 0 draws no glyphs but still fills the rectangle with the DC's
// background colour, so no brush is needed.
void FillBand(HDC dc, int left, int top, int right, int bottom) {
  const RECT band{left, top, right, bottom};
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &band, "", 0, nullptr);
}

// A channel of the colour over a channel of the block, by the colour's alpha.
BYTE Blend(uint32_t color, uint32_t block, uint32_t alpha) {
  // Each term is rounded down on its own: 200 over 100 at alpha 128 gives 100 + 49 = 149. The
  // weights add up to 255, so the sum cannot overflow a byte.
  return static_cast<BYTE>(color * alpha / 255 + block * (255 - alpha) / 255);
}

// The colour (0xAARRGGBB) over a block colour (COLORREF 0x00BBGGRR).
COLORREF BlendOver(uint32_t argb, COLORREF block) {
  const uint32_t alpha = argb >> 24;
  return RGB(Blend((argb >> 16) & 0xff, GetRValue(block), alpha), Blend((argb >> 8) & 0xff, GetGValue(block), alpha),
             Blend(argb & 0xff, GetBValue(block), alpha));
}

// The high bit means the key is down; the low bit is only the toggle state.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

BOOL FillFrame(HDC dc, const RECT& outer, const RECT& inner) {
  // The top and bottom bands take the full width and the side bands only the height between them,
  // so the corners are filled once.
  FillBand(dc, outer.left, outer.top, outer.right, inner.top);
  FillBand(dc, outer.left, inner.bottom, outer.right, outer.bottom);
  FillBand(dc, outer.left, inner.top, inner.left, inner.bottom);
  FillBand(dc, inner.right, inner.top, outer.right, inner.bottom);
  return TRUE;
}

void DrawAlphaChecker(HDC dc, const RECT& rect, uint32_t argb, int blockSize) {
  ModuleContext* module = ModuleContext::Get();
  COLORREF light = 0xf0f0f0;
  COLORREF dark = 0xb4b4b4;
  if (module) {
    const DisplaySettings& settings = module->GetDisplaySettings();
    light = settings.checkerLightBlock;
    dark = settings.checkerDarkBlock;
    if (blockSize == -1) {
      // The cap keeps a huge unsigned setting from turning negative in the cast. Without a module,
      // -1 stays as it is and ends up as the default below.
      blockSize = static_cast<int>(std::min<uint32_t>(settings.checkerBlockSize, 0x7fffffff));
    }
  }
  // A stored size of 0 would never advance.
  if (blockSize < 1) {
    blockSize = kDefaultBlockSize;
  }
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    return;
  }
  const HBRUSH overLight = CreateSolidBrush(BlendOver(argb, light));
  const HBRUSH overDark = CreateSolidBrush(BlendOver(argb, dark));
  // Selected here mainly to learn the DC's previous brush, which must go back before the two
  // brushes are deleted.
  const HGDIOBJ previous = SelectObject(dc, overDark);
  for (int y = rect.top, row = 0; y < rect.bottom; y += blockSize, ++row) {
    const int height = std::min(blockSize, rect.bottom - y);
    for (int x = rect.left, column = 0; x < rect.right; x += blockSize, ++column) {
      // The rectangle's origin counts in the parity: at (3, 2) the first sum is 5 and the first
      // block is light, at (4, 2) it is dark.
      const bool even = ((rect.left + rect.top + column + row) & 1) == 0;
      SelectObject(dc, even ? overDark : overLight);
      PatBlt(dc, x, y, std::min(blockSize, rect.right - x), height, PATCOPY);
    }
  }
  SelectObject(dc, previous);
  DeleteObject(overLight);
  DeleteObject(overDark);
}

void ShowDlgItems(HWND dialog, const DlgItemShow* items, int count, BOOL invert) {
  HDWP batch = BeginDeferWindowPos(count);
  for (int i = 0; i < count; ++i) {
    // Both sides are reduced to true or false first, so any nonzero value counts as set: show 5
    // with invert 1 hides the item.
    const bool show = (items[i].show != 0) != (invert != 0);
    batch = DeferWindowPos(batch, GetDlgItem(dialog, items[i].controlId), HWND(), 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                               (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  EndDeferWindowPos(batch);
}

uint32_t GetModifierFlags() {
  uint32_t flags = 0;
  const struct {
    int key;
    uint32_t flag;
  } keys[] = {{VK_LBUTTON, 1}, {VK_RBUTTON, 2}, {VK_SHIFT, 4}, {VK_CONTROL, 8}, {VK_MBUTTON, 16}, {VK_MENU, 32}};
  for (const auto& key : keys) {
    if (KeyDown(key.key)) {
      flags |= key.flag;
    }
  }
  return flags;
}

LRESULT ComboAddStringRes(HWND combo, UINT stringId, LPARAM itemData) {
  String text;
  text.LoadStringFrom(ModuleInstance(), stringId);
  const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index != CB_ERR) {
    // A sorted combo box may insert the string anywhere, so the data is attached through the
    // returned index.
    SendMessageA(combo, CB_SETITEMDATA, index, itemData);
  }
  return index;
}
