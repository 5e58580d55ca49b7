// A 3 x 3 grid of arrow buttons choosing where content is anchored, the
// chosen one pressed in: the column in the low byte, the row in the second byte.
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/ValuePane.h"

class AnchorPane : public ValuePane {
 public:
  static constexpr UINT kTemplateId = 168;
  static constexpr int kFirstButtonId = 1212;
  static constexpr uint32_t kCentre = 0x101;

  Status Create(HWND parent, UINT placeholderId);
  // A value outside the grid is stored and leaves the buttons as they are.
  void SetValue(uint32_t value);
  uint32_t GetValue() const { return m_value; }

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  uint32_t m_value = kCentre;
};
