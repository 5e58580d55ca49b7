/*
 * Hosts a settings page as a child dialog. On WM_INITDIALOG it extends its style and creates a
 * tiny child window that is never shown here; on WM_SIZE the tool instance of its slot moves the
 * page. A cancel command goes to the parent, and other messages go on to Dialog.
 */
#include "pluginhost/ui/host/StaticFrame.h"

#include "framework/core/windows/ModuleContext.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IPlugin.h"
#include "pluginhost/ui/colors/MainFrameParts.h"
#include "pluginhost/ui/panes/ValuePane.h"

namespace {

// Added to the template's style; DS_CONTROL lets the keyboard move between the parent's controls
// and those in this dialog.
constexpr DWORD kFrameStyle = WS_GROUP | DS_CONTROL;
constexpr int kHiddenAt = 8000;
// Slots 1, 2, 4 and 3 take the frame's first to fourth kept instance.
constexpr uint32_t kInstanceOfSlot[] = {0, 0, 1, 3, 2};

}  // namespace

// Called here because virtual calls from the base destructor would no longer reach this class's
// OnDestroy.
StaticFrame::~StaticFrame() { Destroy(); }

void StaticFrame::MoveToolPage(HWND window) const {
  // Also keeps the slot within the five entries of kInstanceOfSlot.
  if (slot < 1 || slot > 4) return;
  IUnknown* instance = MainFrameToolInstance(kInstanceOfSlot[slot]);
  if (!instance) return;
  IPluginSettings* settings = nullptr;
  if (instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)) != S_OK || !settings) return;
  settings->MovePage(window);
  settings->Release();
}

void StaticFrame::OnDestroy() {
  if (m_hiddenWindow) DestroyWindow(m_hiddenWindow);
  // Cleared so that a second call destroys nothing.
  m_hiddenWindow = HWND();
}

INT_PTR StaticFrame::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | kFrameStyle);
      m_hiddenWindow = CreateWindowExA(0, "STATIC", "Win95Fix", WS_CHILD, kHiddenAt, kHiddenAt, 1, 1, window,
                                       HMENU(kHiddenWindowId), ModuleInstance(), nullptr);
      return TRUE;
    case WM_SIZE:
      MoveToolPage(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        ForwardCancelToParent(window);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
