/*
 * Shows the shell's folder dialog and turns the chosen item into a path, writing the caller's
 * string only once both steps have succeeded.
 */
#include "framework/core/dialogs/FolderBrowser.h"

#include "platform/shell.h"

Status FolderBrowser::Browse(HWND owner, UINT titleId, String& folder) {
  String title;
  if (titleId != 0) title.LoadString(titleId);
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST list = SHBrowseForFolderA(&info);
  if (list == nullptr) return kStatusFailed;
  char path[MAX_PATH] = {};
  BOOL found = SHGetPathFromIDListA(list, path);
  IMalloc* malloc = nullptr;
  // The shell allocated the list, so its own allocator frees it, whether or not a path was found.
  if (SHGetMalloc(&malloc) == S_OK) malloc->Free(list);
  if (!found) return kStatusFailed;
  folder = path;
  return 0;
}
