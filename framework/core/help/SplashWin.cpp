/*
 * Shows a topmost splash window with a picture and lines of text, centred on the work area, when
 * the kernel settings ask for one. Create opens the window, whose creation loads the picture, and
 * the painting is done in WM_ERASEBKGND. StartCloseTimer begins the countdown; from then on the
 * timer or a click destroys the window, while earlier clicks are swallowed. Close destroys it
 * without waiting.
 */
#include "framework/core/help/SplashWin.h"

#include "framework/core/io/JpegResourceLoader.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"

namespace {
constexpr UINT kRightsReservedText = 28281;
constexpr int kTextLeft = 20;
constexpr int kNoticeBottomGap = 8;
constexpr int kThirdLineGap = 19;
constexpr int kLineGap = 4;

bool ShowSplash() {
  AppServices* services = AppServices::Get();
  return services != nullptr && services->GetKernelSettings().showSplash != 0;
}
}  // namespace

Status SplashWin::Create(const SplashInfo& info) {
  // Success without a window. StartCloseTimer and Close test the same setting, so a caller can go
  // through the same calls either way.
  if (!ShowSplash()) return 0;
  // Copied before the window exists, because OnCreate reads the picture's id while Window::Create
  // is still running.
  m_info = info;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Adding the left edge allows for a taskbar docked there: a work area from 40 to 1920 and a
  // width of 400 give (1880 - 400) / 2 + 40 = 780.
  int x = (work.right - work.left - info.width) / 2 + work.left;
  int y = (work.bottom - work.top - info.height) / 2 + work.top;
  return Window::Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER,
                        WS_EX_TOPMOST | WS_EX_TOOLWINDOW, x, y, info.width, info.height, HWND{}, nullptr, 0);
}

void SplashWin::StartCloseTimer() {
  // A true ShowSplash also proves that AppServices::Get() is not null, which the next statement
  // relies on.
  if (!ShowSplash() || !GetHandle()) return;
  SetTimer(GetHandle(), kCloseTimer, AppServices::Get()->GetKernelSettings().splashDelay, nullptr);
  m_timerRunning = 1;
}

void SplashWin::Close() {
  if (ShowSplash()) Destroy();
}

LRESULT SplashWin::OnCreate(HWND, CREATESTRUCTA*) {
  HINSTANCE module = ModuleContext::Get() != nullptr ? ModuleContext::Get()->GetInstance() : HINSTANCE{};
  HBITMAP bitmap = m_info.imageIsJpeg != 0
                       ? JpegResourceLoader::LoadBitmap(module, m_info.imageId, "BINARY")
                       : HBITMAP(LoadImageA(module, MAKEINTRESOURCEA(m_info.imageId), IMAGE_BITMAP, 0, 0,
                                            LR_CREATEDIBSECTION));
  // A missing or damaged picture leaves the splash blank.
  m_image.Capture(bitmap);
  if (bitmap) DeleteObject(HGDIOBJ(bitmap));
  return 0;
}

void SplashWin::OnDestroy() {
  // When the timer closes the window, WindowProc has already killed it and cleared the flag, so it
  // is not killed twice.
  if (m_timerRunning != 0) KillTimer(GetHandle(), kCloseTimer);
  m_timerRunning = 0;
}

void SplashWin::DrawTexts(HDC dc, const RECT& client) {
  GdiCache* cache = ModuleContext::Get() != nullptr ? ModuleContext::Get()->GetGdiCache() : nullptr;
  SetBkColor(dc, m_info.backgroundColour);
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](const String& text, HFONT font, int top) {
    HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
    // The shadow goes first, one pixel right and down, so that the text itself lies over it.
    if (m_info.shadow != 0) {
      SetTextColor(dc, m_info.shadowColour);
      TextOutA(dc, kTextLeft + 1, top + 1, text.c_str(), text.GetLength());
    }
    SetTextColor(dc, m_info.textColour);
    TextOutA(dc, kTextLeft, top, text.c_str(), text.GetLength());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    return static_cast<int>(metrics.tmHeight);
  };
  String rights;
  rights.LoadString(kRightsReservedText);
  HFONT small = cache != nullptr ? cache->smallFont : HFONT{};
  HGDIOBJ old = SelectObject(dc, small ? HGDIOBJ(small) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA smallMetrics{};
  GetTextMetricsA(dc, &smallMetrics);
  SelectObject(dc, old);
  // The layout runs from the bottom up, so the font's height is needed before anything is drawn.
  // With a client height of 300 and both fonts 13 high, the notice starts at 279, the third line
  // at 279 - 19 - 13 = 247, and the others at 230 and 213.
  int top = client.bottom - kNoticeBottomGap - smallMetrics.tmHeight;
  String notice = m_info.notice;
  notice += " ";
  notice += rights;
  draw(notice, small, top);
  old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA gui{};
  GetTextMetricsA(dc, &gui);
  SelectObject(dc, old);
  top -= kThirdLineGap + gui.tmHeight;
  for (int line = 2; line >= 0; --line) {
    draw(m_info.lines[line], HFONT{}, top);
    top -= kLineGap + gui.tmHeight;
  }
}

LRESULT SplashWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      HDC dc{static_cast<uint32_t>(wParam)};
      if (!m_image.IsEmpty()) {
        GdiCache* cache = ModuleContext::Get() != nullptr ? ModuleContext::Get()->GetGdiCache() : nullptr;
        if (cache != nullptr) m_image.Draw(cache->drawDib, dc, client.right, client.bottom);
        DrawTexts(dc, client);
      }
      // A nonzero answer tells Windows that the background is dealt with, so it is not erased
      // again.
      return 1;
    }
    case WM_TIMER:
      if (wParam != kCloseTimer) break;
      // A window timer repeats until it is killed, so the first tick has to stop it.
      KillTimer(window, kCloseTimer);
      m_timerRunning = 0;
      Destroy();
      return 0;
    case WM_LBUTTONDOWN:
      if (m_timerRunning != 0) Destroy();
      return 0;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
