// How a value is applied: "Change to", "Increase by", "Decrease by" or "Scale by".
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/ValuePane.h"

class ChangeModePane : public ValuePane {
 public:
  static constexpr UINT kTemplateId = 172;
  static constexpr int kListId = 1199;

  Status Create(HWND parent, UINT placeholderId);
  void SetSelection(int32_t selection);
  int32_t GetSelection() const { return m_selection; }

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  int32_t m_selection = 0;
};
