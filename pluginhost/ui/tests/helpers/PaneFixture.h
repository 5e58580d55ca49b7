// A holding dialog with placeholders (template 990) that records what its
// panes tell it, and the checks every pane passes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "pluginhost/ui/panes/ValuePane.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

// Stands for a pane's owner. Both messages it records end here and don't reach the base procedure.
// Notices pile up across a test until somebody clears them, so a test that counts them clears
// first.
class HolderDialog : public Dialog {
 public:
  static constexpr UINT kTemplateId = 990;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      notices.push_back({header->idFrom, header->code, wParam});
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      cancels++;
      return TRUE;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }
  std::vector<Notice> notices;
  int cancels = 0;
};

class PaneFixture : public ::testing::Test {
 protected:
  static constexpr UINT kPlaceholderId = 1003;

  void SetUp() override {
    ASSERT_EQ(holder.CreateModeless(HolderDialog::kTemplateId, HWND(), 0), 0u);
    ShowWindow(holder.GetHandle(), SW_SHOW);
    // Read before a pane exists: once a pane is made it answers to the same id, and GetDlgItem
    // would give the pane's own rectangle.
    GetWindowRect(GetDlgItem(holder.GetHandle(), kPlaceholderId), &placeholderRect);
    PumpMessages();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    holder.Destroy();
  }
  HWND Holder() const { return holder.GetHandle(); }

  // Both rectangles are in screen coordinates, so this holds only while the holder stays where
  // SetUp showed it.
  void ExpectInPlaceholdersPlace(HWND pane) {
    RECT rect{};
    GetWindowRect(pane, &rect);
    EXPECT_EQ(rect.left, placeholderRect.left);
    EXPECT_EQ(rect.top, placeholderRect.top);
    EXPECT_EQ(rect.right, placeholderRect.right);
    EXPECT_EQ(rect.bottom, placeholderRect.bottom);
    EXPECT_EQ(GetDlgItem(Holder(), kPlaceholderId), pane);
    EXPECT_TRUE(IsWindowVisible(pane));
  }
  void ExpectOneChangeNotice(UINT code = kPaneChanged) {
    // A wrong count leaves this helper alone, not the calling test, and the notices stay
    // uncleared. On success they are cleared, so the next call sees only newer ones.
    ASSERT_EQ(holder.notices.size(), 1u);
    EXPECT_EQ(holder.notices[0].id, kPlaceholderId);
    // The code arrives in the 32-bit NMHDR::code.
    EXPECT_EQ(holder.notices[0].code, code);
    holder.notices.clear();
  }
  void ExpectEnableReachesEveryControl(HWND pane) {
    // FALSE comes first so that the pane is enabled again afterwards. Only direct children are
    // walked, and the count keeps a pane without children from passing with nothing checked.
    for (BOOL enable : {FALSE, TRUE}) {
      EnableWindow(pane, enable);
      int controls = 0;
      for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        EXPECT_EQ(IsWindowEnabled(child), enable);
        ++controls;
      }
      EXPECT_GT(controls, 0);
    }
  }
  void ExpectEscapeForwarded(HWND pane) {
    const int before = holder.cancels;
    SendMessageA(pane, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(holder.cancels, before + 1);
  }

  // What a choice in the button's menu does.
  void PickUnit(HWND pane, int buttonId, int index) {
    // The cast is unchecked: buttonId must name a MenuButton. The null test catches only an id
    // with no Window behind it.
    auto* button = static_cast<MenuButton*>(Window::FromHandle(GetDlgItem(pane, buttonId)));
    ASSERT_NE(button, nullptr);
    button->SetCurSel(index);
    PumpMessages();
  }
  // Replaces the field's text by typing and leaves it, which commits it.
  void TypeInto(HWND pane, int fieldId, const char* text) {
    auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(pane, fieldId)));
    ASSERT_NE(field, nullptr);
    SetFocus(field->GetEditWindow());
    // The range 0 to -1 selects the whole text, so the first typed character replaces it instead
    // of adding to it.
    SendMessageA(field->GetEditWindow(), EM_SETSEL, 0, -1);
    PumpMessages();
    InjectText(text);
    PumpMessages();
    SetFocus(Holder());
    PumpMessages();
  }
  std::string FieldText(HWND pane, int fieldId) {
    auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(pane, fieldId)));
    char text[64] = {};
    // At most 63 characters and the terminator fit. A missing field gives an empty string.
    if (field) GetWindowTextA(field->GetEditWindow(), text, sizeof text);
    return text;
  }
  double FieldValue(HWND pane, int fieldId) {
    auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(pane, fieldId)));
    // A missing field reads as -1, so a test expecting another value fails without a null access.
    return field ? field->GetValue() : -1;
  }

  // Declared before the holder, so the swatch class is registered before the dialog can be created
  // and unregistered after it is gone.
  UiTestApp app;
  HolderDialog holder;
  RECT placeholderRect{};
};
