/*
 * Opens a popup holding an edit control and blocks in a private message loop until the user
 * accepts or cancels. Run stores the parameters, Create leads to OnCreate, which builds and
 * focuses the control, Loop decides the outcome, and the popup is destroyed before Run returns.
 * WindowProc and Loop share m_done, which ends the loop when the control loses the focus. The
 * caller's text is replaced on acceptance alone.
 */
#include "framework/controls/editing/InPlaceEdit.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/controls.h"
#include "platform/messages.h"

namespace {

// Room for one character and the terminating zero. With 1, OnCreate would pass a limit of 0, which
// EM_LIMITTEXT takes as the largest possible length.
constexpr int kMinMaxLength = 2;

bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// Loop dispatches these for other windows too, since WM_PAINT keeps coming back until its window
// has been painted.
bool IsPainting(UINT message) { return message == WM_PAINT || message == WM_NCPAINT || message == WM_TIMER; }

}  // namespace

LRESULT InPlaceEdit::OnCreate(HWND window, CREATESTRUCTA* create) {
  m_edit = CreateWindowExA(m_editExStyle, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | m_editStyle, 0, 0, 0,
                           0, window, HMENU(), create->hInstance, nullptr);
  if (!m_edit) {
    return -1;
  }
  SendMessageA(m_edit, EM_LIMITTEXT, static_cast<WPARAM>(m_maxLength - 1), 0);
  SetWindowTextA(m_edit, m_text.c_str());
  SendMessageA(m_edit, EM_SETSEL, 0, m_text.GetLength());
  SetFocus(m_edit);
  return 0;
}

LRESULT InPlaceEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SetWindowPos(m_edit, HWND(), 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_SHOWWINDOW | SWP_NOZORDER);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      // A focus change is sent rather than posted, so it arrives here and not among the messages
      // Loop takes from the queue.
      if (HIWORD(wParam) == EN_KILLFOCUS) {
        m_done = 1;
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// A null window is ruled out first, because thread messages carry none and m_edit can be null too.
bool InPlaceEdit::IsOurs(HWND window) const { return window && (window == GetHandle() || window == m_edit); }

bool InPlaceEdit::Loop() {
  // Posted messages for other windows and the thread wait until the edit ends.
  std::vector<MSG> kept;
  bool accepted = false;
  bool running = true;
  while (running && !m_done) {
    MSG message{};
    if (!PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    const bool ours = IsOurs(message.hwnd);
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      running = false;
    } else if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
      std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(m_maxLength)]);
      // Without a buffer, accepted stays false and the edit ends as cancelled.
      if (buffer) {
        buffer[0] = 0;
        GetWindowTextA(m_edit, buffer.get(), m_maxLength);
        m_text = buffer.get();
        accepted = true;
      }
      running = false;
    } else if (message.message == WM_KILLFOCUS || message.message == WM_CANCELMODE) {
      running = false;
    } else if (message.message == WM_QUIT) {
      // Posted again so that the outer message loop sees it and can end.
      PostQuitMessage(static_cast<int>(message.wParam));
      running = false;
    } else if (IsButtonPress(message.message) && !ours) {
      running = false;
    } else if (ours || IsPainting(message.message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else if (!IsInput(message.message)) {
      // Posting it back right here would make the loop fetch it again and again, so it waits until
      // the loop is over. Input for other windows is dropped instead.
      kept.push_back(message);
    }
  }
  // A click elsewhere may have taken the focus before the loop saw it; it
  // must not reach the window clicked either.
  if (!accepted) {
    MSG pending{};
    while (PeekMessageA(&pending, HWND(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
           PeekMessageA(&pending, HWND(), WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {
    }
  }
  for (const MSG& message : kept) {
    if (message.hwnd) {
      PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
    } else {
      PostThreadMessageA(GetCurrentThreadId(), message.message, message.wParam, message.lParam);
    }
  }
  return accepted;
}

Status InPlaceEdit::Run(String& text, DWORD editStyle, DWORD editExStyle, int x, int y, int width, int height,
                        Window* owner, HFONT font, int maxLength) {
  m_text = text;
  m_maxLength = std::max(kMinMaxLength, maxLength);
  m_editStyle = editStyle;
  m_editExStyle = editExStyle;
  // Cleared before Create, so that an object used for an earlier edit doesn't end the new one at
  // once.
  m_done = 0;
  POINT at{x, y};
  const HWND ownerWindow = owner ? owner->GetHandle() : HWND();
  if (ownerWindow) {
    ClientToScreen(ownerWindow, &at);
  }
  if (const Status status = Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, at.x, at.y, width, height,
                                   ownerWindow, nullptr, 0)) {
    return status;
  }
  if (font) {
    SendMessageA(m_edit, WM_SETFONT, static_cast<WPARAM>(font.value), FALSE);
  }
  const bool accepted = Loop();
  Destroy();
  m_edit = HWND();
  if (!accepted) {
    return kCancelled;
  }
  text = m_text;
  return 0;
}
