// Input to a property sheet on the headless desktop: the tab shown, the
// controls of the page shown, clicks, typing into value fields and the check
// boxes of check lists.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/CheckListView.h"
#include "framework/core/dialogs/PropSheet.h"
#include "platform/commctrl_views.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace sheet_input {

inline HWND Sheet() { return GetActiveWindow(); }

inline std::string CurrentTab() {
  const HWND tabs = GetDlgItem(Sheet(), PropSheet::kTabControlId);
  char text[64] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tabs, TCM_GETITEMA, SendMessageA(tabs, TCM_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(&item));
  return text;
}

// The control of the page shown.
inline HWND Control(int id) {
  for (HWND page = GetWindow(Sheet(), GW_CHILD); page != HWND{}; page = GetWindow(page, GW_HWNDNEXT)) {
    if (IsWindowVisible(page) && GetDlgItem(page, id) != HWND{}) return GetDlgItem(page, id);
  }
  return HWND{};
}

// Clicks far apart in time never make a double click.
inline DWORD g_clickTime = 1000;

inline void ClickWindow(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  g_clickTime += 1000;
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, g_clickTime);
}

inline void Click(int id) { ClickWindow(Control(id)); }

inline HWND FieldEdit(int fieldId) {
  auto* field = static_cast<NumEdit*>(Window::FromHandle(Control(fieldId)));
  return field != nullptr ? field->GetEditWindow() : HWND{};
}

// Typing into a value field takes two steps: the click that focuses it,
// then the text, which goes to the focus at once and replaces all.
inline void ClickField(int fieldId) { ClickWindow(FieldEdit(fieldId)); }
inline void TypeOver(int fieldId, const char* text) {
  EXPECT_EQ(GetFocus(), FieldEdit(fieldId)) << fieldId;
  SendMessageA(FieldEdit(fieldId), EM_SETSEL, 0, -1);
  InjectText(text);
}

// Clicks the check box of a check list's item.
inline void ToggleItem(int listId, int item) {
  const HWND list = GetDlgItem(Control(listId), CheckListView::kListId);
  RECT bounds{};
  SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
  POINT at{bounds.left + 8, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list, &at);
  g_clickTime += 1000;
  ClickAt(at.x, at.y, g_clickTime);
}

inline std::string AllText(HWND window) {
  std::string text;
  for (HWND child = GetWindow(window, GW_CHILD); child != HWND{}; child = GetWindow(child, GW_HWNDNEXT)) {
    char part[512] = {};
    GetWindowTextA(child, part, sizeof part);
    text += part;
  }
  return text;
}

// Kept in the temporary folder to be looked at.
inline void SaveSheet(const char* name) {
  const HWND sheet = Sheet();
  RedrawWindow(sheet, nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(SaveDesktopPng((std::filesystem::temp_directory_path() / name).c_str()));
}

}  // namespace sheet_input
