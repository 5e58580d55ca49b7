// A progress bar that draws its own text centred over a two-colour fill: the
// text changes colour where the fill ends.
#pragma once

#include "framework/core/base/String.h"
#include "framework/core/windows/Window.h"

class ProgressBar : public Window {
 public:
  enum Ellipsis { kNoEllipsis = 0, kEllipsisEnd = 1, kEllipsisPath = 2 };
  enum Display { kTextAndPercent = 0, kPercentOnly = 1, kTextAndPosition = 2 };

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent, UINT controlId);
  void SetPos(int position, BOOL invalidate, BOOL redrawNow);
  void SetText(const char* text, BOOL invalidate, BOOL redrawNow);
  void SetEllipsis(int mode) { m_ellipsis = mode; }
  void SetDisplay(int mode) { m_display = mode; }
  int GetPos() const { return m_position; }

  // The line the bar shows for its text, position and modes, fitted to the width.
  String LineFor(HDC dc, int width) const;

 private:
  void Refresh(BOOL invalidate, BOOL redrawNow);
  void Paint(HDC dc, const RECT& client) const;
  String Compose(const String& text) const;

  int m_position = 0;
  int m_minimum = 0;
  int m_maximum = 100;
  HFONT m_font{};
  String m_text;
  int m_ellipsis = kNoEllipsis;
  int m_display = kTextAndPercent;
};
