/*
 * Detects whether a dialog's edit fields rewrite their text when they lose the focus. The visible
 * edit texts are captured before and after the focus moves to OK, and the two lists are compared
 * entry by entry.
 */
#include "app/dialogs/document/TypedFields.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

using ShownTexts = std::vector<std::pair<HWND, std::string>>;

BOOL CALLBACK NoteEdit(HWND window, LPARAM lParam) {
  // A longer class name is cut to 15 characters, which still cannot equal "Edit".
  char name[16] = {};
  if (GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "Edit") == 0 && IsWindowVisible(window)) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    reinterpret_cast<ShownTexts*>(lParam)->emplace_back(window, text);
  }
  return TRUE;
}

ShownTexts EditTexts(HWND dialog) {
  ShownTexts texts;
  EnumChildWindows(dialog, NoteEdit, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

}  // namespace

bool CommitTypedFields(HWND dialog) {
  const ShownTexts typed = EditTexts(dialog);
  // SetFocus delivers the focus-loss messages before it returns, so the second capture already
  // sees a correction. If a field limited to 100 turns a typed "500" into "100", the pairs differ
  // and the result is false.
  SetFocus(GetDlgItem(dialog, IDOK));
  const ShownTexts committed = EditTexts(dialog);
  for (size_t n = 0; n < typed.size() && n < committed.size(); ++n) {
    if (typed[n] != committed[n]) {
      SetFocus(committed[n].first);
      SendMessageA(committed[n].first, EM_SETSEL, 0, -1);
      return false;
    }
  }
  return true;
}
