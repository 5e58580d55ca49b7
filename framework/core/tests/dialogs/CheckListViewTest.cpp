// The check-box list made in place of a dialog control.
#include "framework/core/dialogs/CheckListView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/tests/helpers/TestModule.h"
#include "platform/commctrl_views.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/MenuTestInput.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/win32.h"

namespace {

constexpr UINT kPlaceholderId = 42;
// The window procedure gets no pointer to the test, so the notices are gathered at file level and
// the test clears them before it looks.
inline std::vector<NMHDR> notices;

LRESULT CALLBACK DialogStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(-1))
    notices.push_back(*reinterpret_cast<NMHDR*>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

CheckListItem Item(const char* text, bool checked) {
  CheckListItem item{};
  // The item starts zeroed and the last byte is never written, so a text that is too long is cut
  // but stays terminated.
  std::strncpy(item.text, text, sizeof item.text - 1);
  item.checked = checked ? 1 : 0;
  return item;
}

UINT CheckImage(HWND list, int index) {
  // The index of the state image sits in bits 12 to 15: 1 is an empty box and 2 a checked one.
  return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK)) >> 12;
}

TEST(CheckListView, TakesTheControlsPlaceAndTellsTheDialogOfChecksByMouseOnly) {
  TestModule module;
  WNDCLASSA type{};
  type.lpfnWndProc = DialogStandIn;
  type.lpszClassName = "CheckListDialog";
  RegisterClassA(&type);
  HWND dialog = CreateWindowExA(0, "CheckListDialog", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 120, dialog,
                                     HMENU{kPlaceholderId}, nullptr, nullptr);
  CheckListView view;
  view.SetColumnTitle(String("Plug-ins"));
  ASSERT_EQ(view.CreateInPlace(dialog, kPlaceholderId, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0), 0u);
  EXPECT_FALSE(IsWindow(placeholder));
  EXPECT_EQ(GetDlgItem(dialog, kPlaceholderId), view.GetHandle());
  RECT placed{};
  GetWindowRect(view.GetHandle(), &placed);
  // The popup has no frame, so its client area starts at 40, 40 and the placeholder's offset is
  // simply added.
  EXPECT_EQ(placed.left, 40 + 10);
  EXPECT_EQ(placed.top, 40 + 20);
  EXPECT_EQ(placed.right - placed.left, 200);

  notices.clear();
  ASSERT_EQ(view.SetItems({Item("one", true), Item("two", false), Item("three", false)}), 0u);
  Pump();
  // Filling the list also sets check marks, but that must not reach the dialog as a change.
  EXPECT_TRUE(notices.empty());
  HWND list = view.GetList();
  EXPECT_EQ(CheckImage(list, 0), 2u);
  EXPECT_EQ(CheckImage(list, 1), 1u);

  // A click on the second item's check box checks it and tells the dialog.
  RECT bounds{};
  SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
  // Eight pixels in from the item's left edge lies on the check box. The rectangle is in client
  // coordinates, while the click needs screen coordinates.
  POINT at{bounds.left + 8, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list, &at);
  ClickAt(at.x, at.y, 1000);
  Pump();
  EXPECT_EQ(view.Items()[1].checked, 1u);
  ASSERT_FALSE(notices.empty());
  // The dialog sees the view as the sender, not the list inside it, and under the id that the
  // placeholder had.
  EXPECT_EQ(notices.back().hwndFrom, view.GetHandle());
  EXPECT_EQ(notices.back().idFrom, kPlaceholderId);

  view.SetAllChecked(false);
  EXPECT_EQ(CheckImage(list, 0), 1u);
  view.SelectItem(2);
  EXPECT_EQ(view.GetFocusedItem(), 2);
  // Index 7 is past the three items, so the focus stays where it was.
  view.SelectItem(7);
  EXPECT_EQ(view.GetFocusedItem(), 2);
  DestroyWindow(dialog);
  Pump();
}

}  // namespace
