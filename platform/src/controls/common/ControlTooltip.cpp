// The tooltip a control keeps for its own parts.
#include "controls/common/ControlTooltip.h"

#include "controls/common/BarClasses.h"
#include "platform/window.h"

namespace platform {

HWND CreateControlTooltip(HWND control) {
  return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr,
                         nullptr);
}

void RelayToTooltip(HWND control, HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam) {
  if (tooltip != nullptr) RelayMouseMessage(tooltip, control, message, wParam, lParam);
}

LRESULT PassTooltipNotice(HWND control, HWND tooltip, WPARAM wParam, LPARAM lParam) {
  // The tooltip asks its tool's window, which is the control; the parent
  // is the one that knows the texts.
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr || tooltip == nullptr || header->hwndFrom != tooltip) return 0;
  if (header->code != TTN_GETDISPINFOA && header->code != TTN_SHOW && header->code != TTN_POP) return 0;
  HWND parent = GetParent(control);
  return parent != nullptr ? SendMessageA(parent, WM_NOTIFY, wParam, lParam) : 0;
}

}  // namespace platform
