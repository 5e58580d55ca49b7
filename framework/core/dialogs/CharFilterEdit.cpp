/*
 * Drops a typed character found in the refused string and passes all else on; zero is excluded
 * because memchr takes it too.
 */
#include "framework/core/dialogs/CharFilterEdit.h"

#include <cstring>

#include "platform/window.h"

LRESULT CharFilterEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam != 0 && wParam < 0x100 &&
      std::memchr(m_refused.c_str(), static_cast<int>(wParam), static_cast<size_t>(m_refused.GetLength())) !=
          nullptr)
    return 0;
  return SubclassWindow::WindowProc(window, message, wParam, lParam);
}
