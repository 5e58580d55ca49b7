/*
 * Ties each MDI child window to its C++ object. Create sends the object's address along with
 * WM_MDICREATE, and ClassProc stores it in the window's user data on WM_CREATE; later messages
 * find the object there and go to WindowProc. Close and WM_DESTROY both undo the link, so neither
 * the window nor the object is left pointing at the other.
 */
#include "framework/core/mdi/MDIChildWin.h"

#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIClient.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/mdi.h"

namespace {

// Sizes the show state of new windows follows: restored, minimised, maximised.
constexpr WPARAM kStoredSizeTypes = 3;

// The cast gives null for a window without an object and for one whose object is of another class.
MDIChildWin* ObjectOf(HWND window) { return dynamic_cast<MDIChildWin*>(Window::FromHandle(window)); }

}  // namespace

MDIChildWin::~MDIChildWin() {
  if (GetHandle()) Close();
}

Status MDIChildWin::Close() {
  const HWND window = GetHandle();
  if (!window) return 0;
  // The link is cut before the window is destroyed. WM_DESTROY and other messages sent meanwhile
  // then find no object, which matters when the destructor is the caller.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  SetHandle(HWND());
  SendMessageA(GetParent(window), WM_MDIDESTROY, static_cast<WPARAM>(window.raw()), 0);
  return 0;
}

Status MDIChildWin::Create(LPCSTR className, MDIClient* client, LPCSTR title, DWORD style, int x, int y, int width,
                           int height) {
  m_client = client;
  MDICREATESTRUCTA create{className, title, HANDLE(ModuleInstance()), x, y, width, height, style,
                          reinterpret_cast<LPARAM>(this)};
  const HWND window{static_cast<uint32_t>(
      SendMessageA(client ? client->GetHandle() : HWND(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))};
  return window ? 0 : kStatusFailed;
}

LRESULT CALLBACK MDIChildWin::ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MDIChildWin* object = ObjectOf(window);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      const auto* mdiCreate = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
      object = mdiCreate ? reinterpret_cast<MDIChildWin*>(mdiCreate->lParam) : nullptr;
      if (!object) break;
      // The address is stored as a Window pointer, the base type that ObjectOf casts down from.
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Window*>(object)));
      object->SetHandle(window);
      return object->OnCreate(window, const_cast<CREATESTRUCTA*>(create));
    }
    case WM_CLOSE:
      if (!object) break;
      // The default procedure would destroy the window at once, so the message ends here and the
      // close is only requested.
      RequestCloseDocWindow(object);
      return 1;
    case WM_DESTROY:
      // Destroyed from outside (its client went): the object lives on without it.
      if (!object) break;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      object->SetHandle(HWND());
      break;
    default:
      if (object) return object->WindowProc(window, message, wParam, lParam);
      break;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT MDIChildWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ModuleContext* module = ModuleContext::Get();
  // The test against 0 keeps an id of 0 from matching WM_NULL.
  if (module && message == module->ParentDestroyMessage() && message != 0) {
    OnParentDestroy();
    return 0;
  }
  switch (message) {
    case WM_CHILDACTIVATE:
      if (Application* application = Application::Get()) application->currentModeless = HWND();
      SetFocus(window);
      break;
    case WM_SIZE:
      // Larger values report that some other window was maximised or restored, so they must not
      // change the stored state.
      if (wParam < kStoredSizeTypes) {
        if (AppModule* app = AppModule::Get()) app->GetKernelSettings().mdiShowState = static_cast<uint32_t>(wParam);
      }
      break;
    case WM_MOUSEACTIVATE: {
      // The default procedure runs first because its answer tells whether the click may activate
      // the window.
      const LRESULT answer = DefMDIChildProcA(window, message, wParam, lParam);
      if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
        const HWND client = GetParent(window);
        const HWND active{static_cast<uint32_t>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0))};
        if (active != window) ActivateMDIChild(window);
      }
      return answer;
    }
    case WM_MDIACTIVATE: {
      // The window gaining activation may be none, or one without an object.
      const HWND gaining{static_cast<uint32_t>(lParam)};
      MDIChildWin* view = gaining ? ObjectOf(gaining) : nullptr;
      // Both the losing and the gaining window receive this message, so the same view may be set
      // twice, with the same result.
      if (view && view->GetDoc()) view->GetDoc()->SetActiveView(view);
      break;
    }
    default:
      break;
  }
  // Handled messages still come here, since the default procedure keeps the MDI state for sizing
  // and activation.
  return DefMDIChildProcA(window, message, wParam, lParam);
}

// The request goes to the client window, which does the switching and notifies both children;
// without a main frame nothing happens.
void ActivateMDIChild(HWND window) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (frame && frame->GetClientWindow()) {
    SendMessageA(frame->GetClientWindow(), WM_MDIACTIVATE, static_cast<WPARAM>(window.raw()), 0);
  }
}

void RequestCloseDocWindow(MDIChildWin* window) { PostCloseDocWindow(window); }
