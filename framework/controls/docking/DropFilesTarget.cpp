/*
 * Turns a shell drop into a list of file names, passes it to OnDropFiles together with the drop
 * point, and then releases the drop.
 */
#include "framework/controls/docking/DropFilesTarget.h"

#include <vector>

#include "platform/window.h"
#include "platform/shell.h"

void DropFilesTarget::EnableDropFiles(HWND window) { DragAcceptFiles(window, TRUE); }

void DropFilesTarget::DisableDropFiles(HWND window) { DragAcceptFiles(window, FALSE); }

BOOL DropFilesTarget::HandleDropFiles(UINT message, HDROP drop) {
  if (message != WM_DROPFILES) return 0;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<String> names;
  for (UINT i = 0; i < count; ++i) {
    // Asked for its length first: a name cut short could name another file.
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    if (length == 0) continue;
    // The reported length leaves out the terminating null, hence the extra byte.
    std::vector<char> name(length + 1);
    DragQueryFileA(drop, i, name.data(), length + 1);
    names.emplace_back(name.data());
  }
  if (!names.empty()) {
    POINT point{};
    DragQueryPoint(drop, &point);
    OnDropFiles(point, names.data(), static_cast<int32_t>(names.size()));
  }
  // Must come after the last query, since it frees the drop's memory; it also runs when no name
  // was usable.
  DragFinish(drop);
  return 1;
}
