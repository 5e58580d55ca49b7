/*
 * Stretches the page's single text control over the client area whenever the page is resized.
 */
#include "plugins/server/objects/PageSizeHook.h"

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/window.h"

bool PageSizeHook::OnMessage(HWND page, UINT message, WPARAM, LPARAM) {
  if (message != WM_SIZE) return false;
  HWND text = GetDlgItem(page, kNoSettingsText);
  RECT client{};
  GetClientRect(page, &client);
  // Moving is done without redraw; the invalidation below repaints the whole text once, at its new
  // size.
  SetWindowPos(text, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOZORDER | SWP_NOREDRAW);
  InvalidateRect(text, nullptr, TRUE);
  return true;
}
