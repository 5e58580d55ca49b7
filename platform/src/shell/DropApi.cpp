/*
 * Delivers dropped files to a window and answers the receiver's questions about them. DropFiles
 * looks from the target up through its parents for a window that accepts files, packs the paths
 * into a block and posts it as WM_DROPFILES. The query functions parse that block anew on each
 * call and keep no state, so they work until DragFinish frees it.
 */
#include <algorithm>
#include <cstring>

#include "platform/desktop.h"
#include "platform/window.h"
#include "shell/DropList.h"

using platform::DropList;

namespace {
constexpr UINT kCountQuery = 0xFFFFFFFFu;
}

void DragAcceptFiles(HWND window, BOOL accept) {
  LONG_PTR exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  exStyle = accept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES));
  SetWindowLongA(window, GWL_EXSTYLE, exStyle);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DropList list;
  if (!list.Read(drop)) return 0;
  const auto& names = list.Names();
  if (index == kCountQuery) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  // The length leaves out the terminator, so the caller's buffer needs one byte more.
  if (buffer == nullptr) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // A long name is cut to fit: with size 5, "/tmp/a" becomes "/tmp" and the answer is 4.
  size_t copied = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), copied);
  buffer[copied] = '\0';
  return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  DropList list;
  if (!list.Read(drop)) return FALSE;
  if (point != nullptr) *point = list.Record().pt;
  // FALSE also means a drop outside the client area; the point is filled in all the same.
  return list.Record().fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(HGLOBAL(drop.raw())); }

namespace platform {

bool DropFiles(HWND target, POINT screenPoint, const std::vector<std::string>& paths) {
  HWND desktop = GetDesktopWindow();
  HWND receiver = target;
  while (receiver && receiver != desktop && (GetWindowLongA(receiver, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    receiver = GetAncestor(receiver, GA_PARENT);
  }
  if (!receiver || receiver == desktop) return false;
  // A window under a modal box refuses the drop, as it refuses the mouse.
  if (!IsWindowEnabled(GetAncestor(receiver, GA_ROOT))) return false;
  POINT clientPoint = screenPoint;
  ScreenToClient(receiver, &clientPoint);
  RECT client{};
  GetClientRect(receiver, &client);
  HDROP drop = DropList::Make(clientPoint, !PtInRect(&client, clientPoint), paths);
  if (!drop) return false;
  // A posted block belongs to the receiver, which ends it with DragFinish. When the post fails
  // nobody else will free it, so it is freed here.
  if (!PostMessageA(receiver, WM_DROPFILES, drop.raw(), 0)) {
    DragFinish(drop);
    return false;
  }
  return true;
}

}  // namespace platform

BOOL InjectDropFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT at;
  GetCursorPos(&at);
  return platform::DropFiles(WindowFromPoint(at), at, paths) ? TRUE : FALSE;
}
