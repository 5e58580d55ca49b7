// A More Info button that shrinks a dialog to the part above the button and
// hides the detail controls below it, and grows it back. The dialog hands it
// its messages; it never handles one for the dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

struct DetailControl {
  uint32_t controlId;
  uint32_t showFlags;  // SetWindowPos flags added when the control is shown
};

class DetailsToggle {
 public:
  static constexpr int kMargin = 14;

  explicit DetailsToggle(uint32_t toggleButtonId);

  Status AddControls(const DetailControl* controls, int count);
  // Watches WM_INITDIALOG and the toggle button's WM_COMMAND; answers 0.
  LRESULT HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  // Nothing happens when the state is the asked one, unless forced.
  void SetExpanded(bool expanded, bool force);

  bool IsExpanded() const { return m_expanded != 0; }

 private:
  void UpdateButtonText();

  std::vector<DetailControl> m_controls;
  uint32_t m_toggleButtonId;
  uint32_t m_expanded = 1;
  SIZE m_fullSize{};
  SIZE m_shortSize{};
  HWND m_dialog{};
};
