// The splash window shown while the program starts: its picture stretched
// over it and a few lines of text, closed by its timer or, once that runs, a click.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/help/SplashImage.h"
#include "framework/core/windows/Window.h"

struct SplashInfo {
  uint32_t imageIsJpeg;  // 0: a bitmap resource; else a "BINARY" JPEG resource
  uint32_t imageId;
  int width, height;
  COLORREF textColour, backgroundColour, shadowColour;
  uint32_t shadow;
  String lines[3];
  String notice;
};

class SplashWin : public Window {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;

  // Nothing (0) when "ShowSplash" is 0; otherwise a topmost window of the
  // info's size centred in the work area.
  Status Create(const SplashInfo& info);
  // Starts the "SplashDelay" timer; the program calls it once its main window is up.
  void StartCloseTimer();
  void Close();

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  bool IsTimerRunning() const { return m_timerRunning != 0; }

 private:
  void DrawTexts(HDC dc, const RECT& client);

  SplashInfo m_info{};
  SplashImage m_image;
  uint32_t m_timerRunning = 0;
};
