/*
 * Watches a trackbar's mouse and key messages, reports cancelled presses and released keys to the
 * parent, then lets the trackbar handle each message as usual.
 */
#include "framework/controls/fields/SliderCtl.h"

#include "framework/controls/fields/ParentNotify.h"
#include "platform/dialogs.h"
#include "platform/messages.h"

LRESULT SliderCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_tracking = 1;
      break;
    case WM_LBUTTONUP:
      m_tracking = 0;
      break;
    case WM_CANCELMODE:
      // Cleared first, so that a loss of capture following from this is not reported a second time
      // by WM_CAPTURECHANGED.
      m_tracking = 0;
      if (GetCapture() == window) {
        NotifyParentOf(window, kSliderCaptureCancelled);
      }
      break;
    case WM_CAPTURECHANGED:
      // The system tells a stolen capture this way, never with WM_CANCELMODE.
      if (m_tracking && lParam != 0 && HWND(static_cast<uint32_t>(lParam)) != window) {
        m_tracking = 0;
        NotifyParentOf(window, kSliderCaptureCancelled);
      }
      break;
    case WM_KEYUP: {
      SliderKeyNotify notice{{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), kSliderKeyReleased}, wParam, lParam};
      SendMessageA(GetParent(window), WM_NOTIFY, notice.header.idFrom, reinterpret_cast<LPARAM>(&notice));
      break;
    }
    default:
      break;
  }
  return SubclassWindow::WindowProc(window, message, wParam, lParam);
}
