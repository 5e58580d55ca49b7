// The subclassed trackbar of a slider field. It tells its parent when a press
// is cancelled (WM_NOTIFY kSliderCaptureCancelled) and when a key is released
// (kSliderKeyReleased with the key's wParam and lParam).
#pragma once

#include "framework/core/windows/SubclassWindow.h"
#include "platform/notify.h"

constexpr UINT kSliderCaptureCancelled = static_cast<UINT>(-4096);
constexpr UINT kSliderKeyReleased = static_cast<UINT>(-4097);

// A key notice: the header, then the key message's own parameters.
struct SliderKeyNotify {
  NMHDR header;
  WPARAM wParam;
  LPARAM lParam;
};
static_assert(sizeof(SliderKeyNotify) == sizeof(NMHDR) + 16);

class SliderCtl : public SubclassWindow {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A press of the left button is held on the trackbar.
  uint32_t m_tracking = 0;
};
