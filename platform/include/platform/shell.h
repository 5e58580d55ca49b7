// Files dropped on windows. A drop reaches the first window under the point,
// from the one hit up through its parents, that accepts files, as a posted
// WM_DROPFILES whose wParam is the HDROP; its receiver ends it with DragFinish.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The record an HDROP's memory block begins with; the names follow at
// pFiles, each ending in a zero byte, the list in a second one.
struct DROPFILES {
  DWORD pFiles;
  POINT pt;  // in the client coordinates of the receiving window
  BOOL fNC;  // the point lies outside the client area
  BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);

// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: the number of files. With a null buffer: the length
// of name `index` without its zero. Otherwise copies at most size - 1
// characters and a zero and answers the characters copied; 0 for a bad
// index or handle.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// TRUE when the drop happened in the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

namespace platform {

// How a display back end (and the tests' input) drops files: `target` is the
// window under `screenPoint`. False when neither it nor a parent accepts files
// or the drop cannot be made.
bool DropFiles(HWND target, POINT screenPoint, const std::vector<std::string>& paths);

}  // namespace platform
