// Edits one line of text at a place over another window in a message loop
// of its own and hands the result back: Enter accepts; Escape, a click
// elsewhere or the loss of the focus cancel.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/windows/Window.h"

class InPlaceEdit : public Window {
 public:
  static constexpr int kDefaultMaxLength = 260;
  static constexpr Status kCancelled = 0x40001;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // x and y are in the owner's client coordinates. The maximum length counts
  // the terminating zero and is at least 2. 0 when accepted (text replaced),
  // 0x40001 when cancelled (text unchanged), or a failed creation's status.
  Status Run(String& text, DWORD editStyle, DWORD editExStyle, int x, int y, int width, int height, Window* owner,
             HFONT font, int maxLength);

 private:
  // Runs until the edit ends; true when accepted.
  bool Loop();
  bool IsOurs(HWND window) const;

  DWORD m_editStyle = 0;
  DWORD m_editExStyle = 0;
  HWND m_edit{};
  uint32_t m_done = 0;
  String m_text;
  int m_maxLength = kDefaultMaxLength;
};
