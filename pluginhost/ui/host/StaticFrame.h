// The child dialog a plug-in's settings page is created in. In a tool panel
// its slot names which of the main frame's kept tool instances owns the
// page, and that instance moves its page when the frame is resized.
#pragma once

#include <cstdint>

#include "framework/core/dialogs/Dialog.h"

class StaticFrame : public Dialog {
 public:
  static constexpr int kHiddenWindowId = 1000;

  StaticFrame() = default;
  ~StaticFrame() override;

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // 1 to 4 in the tool panels; 0 (and the dialogs' 5 and 6) move nothing.
  uint32_t slot = 0;

 private:
  void MoveToolPage(HWND window) const;

  HWND m_hiddenWindow{};
};
