/*
 * Paints a caption bar in layers: the fill, then the small icon, then the text, each chosen by a
 * DrawCaption flag. The icon and its gap shift the label's left edge, so the text follows from
 * there. The buttons are drawn by a separate call, and DrawCaption leaves no room for them: the
 * caller's rectangle decides how far the text may reach. GDI objects made here are deleted after
 * use, and the device context gets its font, colour and mode back.
 */
#include "window/CaptionPainter.h"

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
constexpr int kButtonInset = 2;
constexpr int kTextIndent = 2;

// Mixes each 8-bit channel on its own, in int so that a falling channel works too. From 0 to 255,
// step 1 of 4 gives 63. The max() avoids a division by zero when a one-pixel caption passes 0
// steps; the result is then `from`.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  auto channel = [&](int shift) {
    int a = (from >> shift) & 0xFF;
    int b = (to >> shift) & 0xFF;
    return static_cast<COLORREF>(a + (b - a) * step / std::max(steps, 1)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void Shade(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
  int width = rect.right - rect.left;
  // One-pixel columns, each with its own brush. With width - 1 steps the first column is exactly
  // `from` and the last exactly `to`; an empty rectangle draws nothing.
  for (int x = 0; x < width; ++x) {
    HBRUSH brush = CreateSolidBrush(Blend(from, to, x, width - 1));
    RECT column{rect.left + x, rect.top, rect.left + x + 1, rect.bottom};
    FillRect(dc, &column, brush);
    DeleteObject(brush);
  }
}

// The caption font: bold for a full caption, plain for a small one.
HFONT CaptionFont(bool small) {
  // Starts from the stock GUI font and changes only the weight. The caller owns the new font and
  // has to delete it.
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  if (!small) font.lfWeight = FW_BOLD;
  return CreateFontIndirectA(&font);
}

// The window's own text, read without a message: captions are painted
// while the window procedure may be busy.
std::string TextOf(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr ? found->text : std::string();
}
}  // namespace

void CaptionPainter::Buttons(HDC dc, const RECT& caption, DWORD style, DWORD exStyle) {
  if ((style & WS_SYSMENU) == 0) return;
  bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
  int button = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE);
  // With a right edge of 200 and a button size of 18, close spans 182 to 198. Maximize then moves
  // left by 20 to 162 to 178, and minimize by its own width of 16 to 146 to 162, so those two
  // touch while close stands apart.
  RECT close{caption.right - button, caption.top + kButtonInset, caption.right - kButtonInset,
             caption.bottom - kButtonInset};
  DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  // A tool window shows the close button alone, whatever boxes its style asks for.
  if (tool || (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) == 0) return;
  // Both boxes show when either is asked for; the missing one is grayed.
  RECT maximize = close;
  OffsetRect(&maximize, -(button + kButtonInset), 0);
  RECT minimize = maximize;
  OffsetRect(&minimize, -(maximize.right - maximize.left), 0);
  // A maximized window shows the restore glyph in this place, and a minimized one shows it in the
  // minimize place below.
  UINT maxGlyph = (style & WS_MAXIMIZE) != 0 ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
  DrawFrameControl(dc, &maximize, DFC_CAPTION, maxGlyph | ((style & WS_MAXIMIZEBOX) != 0 ? 0 : DFCS_INACTIVE));
  UINT minGlyph = (style & WS_MINIMIZE) != 0 ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN;
  DrawFrameControl(dc, &minimize, DFC_CAPTION, minGlyph | ((style & WS_MINIMIZEBOX) != 0 ? 0 : DFCS_INACTIVE));
}

HICON CaptionPainter::SmallIcon(HWND window) {
  auto icon = HICON(static_cast<uint32_t>(GetClassLongPtrA(window, GCLP_HICONSM)));
  return icon ? icon : HICON(static_cast<uint32_t>(GetClassLongPtrA(window, GCLP_HICON)));
}

}  // namespace platform

BOOL DrawCaption(HWND window, HDC dc, const RECT* rect, UINT flags) {
  if (!dc || rect == nullptr || !IsWindow(window)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool active = (flags & DC_ACTIVE) != 0;
  COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  if ((flags & DC_GRADIENT) != 0) {
    platform::Shade(dc, *rect, from, GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
  } else {
    FillRect(dc, rect, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  }
  RECT label = *rect;
  label.left += platform::kTextIndent;
  if ((flags & DC_ICON) != 0) {
    HICON icon = platform::CaptionPainter::SmallIcon(window);
    // A caption lower than the small icon shrinks the icon to its height; otherwise the icon is
    // centred vertically.
    int size = std::min<int>(GetSystemMetrics(SM_CXSMICON), rect->bottom - rect->top);
    if (icon) DrawIconEx(dc, label.left, rect->top + (rect->bottom - rect->top - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
    // The space is kept even when the class has no icon, so the text starts at the same place
    // either way.
    label.left += size + platform::kTextIndent;
  }
  if ((flags & DC_TEXT) != 0) {
    // A copy taken under the lock, so the drawing below does not need to hold it.
    std::string text = platform::TextOf(window);
    HFONT font = platform::CaptionFont((flags & DC_SMALLCAP) != 0);
    HGDIOBJ oldFont = SelectObject(dc, font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter, and text too
    // long for the label ends in an ellipsis.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    // The old font goes back first, because a font should not be deleted while it is selected into
    // a device context.
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  return TRUE;
}
