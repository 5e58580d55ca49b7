// A list of check boxes made in place of a dialog control: a host window
// holding a list view with LVS_EX_CHECKBOXES. A check changed by the user
// updates its item and tells the dialog with WM_NOTIFY code -1.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "framework/core/windows/Window.h"

struct CheckListItem {
  char text[260];
  uint32_t data;
  uint32_t checked;
};

class CheckListView : public Window {
 public:
  static constexpr UINT kListId = 1000;

  // Takes the control's place, Z order and id; 0x40002 when the host or its list cannot be made.
  Status CreateInPlace(HWND dialog, UINT controlId, DWORD listStyle, DWORD listExStyle);
  void SetColumnTitle(const String& title) { m_columnTitle = title; }
  // Replaces the items by a copy and refills the list; no notice goes out.
  Status SetItems(const std::vector<CheckListItem>& items);
  void SetAllChecked(bool checked);
  void SetChecked(int index, bool checked);
  // -1 when no item has the focus or there is no list.
  int GetFocusedItem() const;
  void SelectItem(int index);

  const std::vector<CheckListItem>& Items() const { return m_items; }
  HWND GetList() const { return m_list; }

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Status Refill();

  HWND m_list{};
  DWORD m_listStyle = 0;
  DWORD m_listExStyle = 0;
  String m_columnTitle;
  std::vector<CheckListItem> m_items;
  uint32_t m_refilling = 0;
  // The one column is made on the first fill.
  uint32_t m_columns = 0;
};
