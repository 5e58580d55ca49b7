/*
 * Turns a tip's pixels or a path into a bitmap up front, so that painting only copies a finished
 * picture into the window. SetTip and SetStroke both start with Clear, build their picture, set
 * the state and end in Fit, which works out the scale and the destination and repaints at once.
 * Paint reads that state and destination and fills whatever the picture leaves uncovered. If a
 * picture cannot be made, the state stays empty and the window shows the button face colour.
 */
#include "pluginhost/ui/preview/ToolPreview.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "framework/core/menus/GdiCache.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/OutlinePath.h"
#include "platform/dialogs.h"
#include "pluginhost/pen/AAPen.h"

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr uint32_t kBytesPerTipPixel = 3;
constexpr int kFractionBits = 14;

// A picture's bytes fit the 32-bit sizes of bitmaps.
bool IsDrawableSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  // Rows are padded to 4 bytes: a width of 5 takes 15 bytes and a stride of 16. The 64-bit
  // arithmetic holds the product for the largest sizes.
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * kBytesPerTipPixel + 3) & ~uint64_t{3};
  return stride * static_cast<uint32_t>(height) <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

// Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
uint16_t Widen(uint32_t byte) { return static_cast<uint16_t>(byte * 257); }

void FillSys(HDC dc, const RECT& rect, int colorIndex) {
  if (rect.right > rect.left && rect.bottom > rect.top) FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

}  // namespace

ToolPreview::~ToolPreview() {
  // The window goes first, so no paint can reach pictures that are already freed.
  Destroy();
  FreePictures();
}

Status ToolPreview::Create(int x, int y, int width, int height, Window* parent, UINT controlId) {
  return Window::Create("Pavix.NoRedrawVH", "", kStyle, WS_EX_STATICEDGE, x, y, width, height,
                        parent ? parent->GetHandle() : HWND(), nullptr, controlId);
}

Status ToolPreview::CreateOver(UINT placeholderId, Window* parent) {
  const HWND dialog = parent ? parent->GetHandle() : HWND();
  const HWND placeholder = GetDlgItem(dialog, static_cast<int>(placeholderId));
  RECT rect{};
  if (placeholder) {
    GetClientRect(placeholder, &rect);
    // The two corners of the rectangle are mapped as two points. Without a placeholder the
    // rectangle stays zero and the window is created with no size.
    MapWindowPoints(placeholder, dialog, reinterpret_cast<POINT*>(&rect), 2);
  }
  return Create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, placeholderId);
}

void ToolPreview::FreePictures() {
  m_tip.Free();
  if (m_stroke) DeleteObject(m_stroke);
  // The handle is reset because Clear and the destructor may both come here, and the bitmap must
  // be deleted once.
  m_stroke = HBITMAP();
}

void ToolPreview::Clear() {
  FreePictures();
  m_state = kEmpty;
  m_scale = 1;
  m_destination = RECT{};
  if (GetHandle()) InvalidateClientArea(FALSE);
}

void ToolPreview::Fit(int32_t width, int32_t height) {
  RECT client{};
  if (GetHandle()) GetClientRect(GetHandle(), &client);
  const int64_t clientWidth = client.right;
  const int64_t clientHeight = client.bottom;
  int64_t scale = 1;
  if (clientWidth > 0 && clientHeight > 0) {
    // Each quotient is rounded up, so the larger side decides. A 100 x 60 picture in a 41 x 30
    // client area needs 3 across and 2 down, giving scale 3, a shown size of 33 x 20 and a top
    // left corner at (4, 5).
    scale = std::max<int64_t>({1, (width + clientWidth - 1) / clientWidth, (height + clientHeight - 1) / clientHeight});
  }
  m_scale = static_cast<uint32_t>(scale);
  const int32_t shownWidth = static_cast<int32_t>(width / scale);
  const int32_t shownHeight = static_cast<int32_t>(height / scale);
  const int32_t left = static_cast<int32_t>((clientWidth - shownWidth) / 2);
  const int32_t top = static_cast<int32_t>((clientHeight - shownHeight) / 2);
  m_destination = RECT{left, top, left + shownWidth, top + shownHeight};
  if (GetHandle()) {
    InvalidateRect(GetHandle(), nullptr, FALSE);
    // This paints before Fit returns, so the callers must have set m_state and the picture by
    // then.
    UpdateWindow(GetHandle());
  }
}

void ToolPreview::SetTip(int32_t width, int32_t height, const uint16_t* pixels, BOOL asMask) {
  Clear();
  if (!pixels || !IsDrawableSize(width, height) ||
      m_tip.Create(PixelFormat::Bgr24, width, height, false, 72, 72) != kStatusOk) {
    m_tip.Free();
    return;
  }
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // Blue comes first, matching the channel order of the tip's pixels.
  const uint16_t background[3] = {Widen(GetBValue(window)), Widen(GetGValue(window)), Widen(GetRValue(window))};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t* pixel = pixels + (uint64_t{static_cast<uint32_t>(y)} * static_cast<uint32_t>(width) + x) * 4;
      uint16_t shown[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
      if (asMask) {
        // Only the fourth channel counts for a mask, and it darkens the window colour. On white,
        // 0x4000 gives 0xBFFF and 0xFFFF gives black; on a darker background the result stops at 0
        // instead of wrapping.
        for (int c = 0; c < 3; ++c) shown[c] = static_cast<uint16_t>(background[c] > pixel[3] ? background[c] - pixel[3] : 0);
        shown[3] = 0xFFFF;
      }
      m_tip.SetPixel64(POINT{x, y}, shown);
    }
  }
  m_state = kTip;
  Fit(width, height);
}

void ToolPreview::SetStroke(int32_t width, int32_t height, const OutlinePath& path) {
  Clear();
  if (!IsDrawableSize(width, height)) return;
  const HDC screen = GetDC(HWND());
  // The bitmap is made from the screen's context, because a new memory context holds a monochrome
  // bitmap and would yield another one.
  m_stroke = CreateCompatibleBitmap(screen, width, height);
  const HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(HWND(), screen);
  if (!m_stroke || !memory) {
    if (memory) DeleteDC(memory);
    Clear();
    return;
  }
  const HGDIOBJ old = SelectObject(memory, m_stroke);
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));

  std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  auto inside = [&](int32_t x, int32_t y) {
    // The shift rounds down, so a coordinate of -1 gives pixel -1 and counts as outside, where a
    // division would give 0.
    const int32_t px = x >> kFractionBits;
    const int32_t py = y >> kFractionBits;
    return px >= 0 && py >= 0 && px < width && py < height;
  };
  AAPen pen;
  uint32_t cursor = 0;
  int32_t x0, y0, x1, y1;
  while (path.NextFlatSegment(cursor, x0, y0, x1, y1) == kStatusOk) {
    if (!inside(x0, y0) && !inside(x1, y1)) continue;
    pen.BeginSegment(x0, y0, x1, y1, TRUE, TRUE);
    while (pen.NextPixel()) {
      const int64_t x = pen.OutX();
      const int64_t y = pen.OutY();
      // A segment with one end inside can still run over the edge, so each pixel is tested before
      // it indexes the mask.
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      uint8_t& cell = mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      // The larger coverage wins, so pixels shared by neighbouring segments are not darkened
      // twice. A coverage of 0x10000 shifts to 256 and is held to 255.
      cell = std::max<uint8_t>(cell, static_cast<uint8_t>(std::min<uint32_t>(pen.OutCoverage() >> 8, 255)));
    }
  }
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t coverage = mask[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      if (!coverage) continue;
      const uint32_t keep = 255 - coverage;
      // Mask row 0 is the bottom row of the bitmap. Coverage 255 gives black, and 128 on white
      // leaves 127.
      SetPixel(memory, x, height - 1 - r,
               RGB(GetRValue(window) * keep / 255, GetGValue(window) * keep / 255, GetBValue(window) * keep / 255));
    }
  }
  // The bitmap is released from this context because it can be selected into only one at a time,
  // and Paint selects it into its own.
  SelectObject(memory, old);
  DeleteDC(memory);
  m_state = kStroke;
  Fit(width, height);
}

void ToolPreview::Paint(HDC dc) {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  if (m_state == kEmpty) {
    FillSys(dc, client, COLOR_BTNFACE);
    return;
  }
  const RECT& d = m_destination;
  // Four bars cover the client area around the picture, which is needed because the background is
  // never erased.
  FillSys(dc, RECT{client.left, client.top, client.right, d.top}, COLOR_WINDOW);
  FillSys(dc, RECT{client.left, d.bottom, client.right, client.bottom}, COLOR_WINDOW);
  FillSys(dc, RECT{client.left, d.top, d.left, d.bottom}, COLOR_WINDOW);
  FillSys(dc, RECT{d.right, d.top, client.right, d.bottom}, COLOR_WINDOW);
  if (m_state == kStroke && m_stroke) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, m_stroke);
    BitBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  } else if (m_state == kTip && !m_tip.IsEmpty()) {
    ModuleContext* module = ModuleContext::Get();
    GdiCache* cache = module ? module->GetGdiCache() : nullptr;
    m_tip.DrawStretched(cache ? cache->drawDib : HDRAWDIB(), dc, d.left, d.top, d.right - d.left,
                        d.bottom - d.top, true);
  } else {
    FillSys(dc, d, COLOR_WINDOW);
  }
}

LRESULT ToolPreview::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Claiming the erase as done avoids a flash before Paint, which covers the client area itself.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
