/*
 * Runs dialogs made from templates and routes their messages to the object behind each window. The
 * object travels as the creation parameter, is tied to the window at WM_INITDIALOG and is untied
 * at WM_DESTROY; between the two, StaticDialogProc forwards to the virtual DialogProc. Modal runs
 * share one message hook and one current-dialog pointer, which DoModal swaps on entry and restores
 * on exit. Help requests go through the registered DialogHelp, if there is one.
 */
#include "framework/core/dialogs/Dialog.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

// Modal dialogs nest strictly on the UI thread, so one hook and one current
// dialog serve them all.
HHOOK g_hook{};
Dialog* g_currentModal = nullptr;
DialogHelp* g_help = nullptr;

constexpr int kNoControlId = -1;

}  // namespace

Dialog::~Dialog() {
  if (GetHandle()) {
    Destroy();
  }
}

void Dialog::SetHelp(DialogHelp* help) { g_help = help; }

DialogHelp* Dialog::GetHelp() { return g_help; }

// If dialog B opens from dialog A, B removes A's hook and keeps A in m_outer, then puts A back and
// hooks again when it ends. The pointer lives in the object, so one object must not be run again
// while it is still open. A result of -1 from DialogBoxParamA, which means failure, reaches the
// caller as it is.
INT_PTR Dialog::DoModal(UINT templateId, HWND owner) {
  const bool nested = g_hook != HHOOK();
  if (nested) {
    UnhookWindowsHookEx(g_hook);
    m_outer = g_currentModal;
  }
  g_currentModal = this;
  g_hook = SetWindowsHookExA(WH_MSGFILTER, &Dialog::MsgFilterHook, HINSTANCE(), GetCurrentThreadId());
  m_templateId = templateId;
  // Set before the dialog runs, because DialogProc ends the dialog only when this is set.
  m_modal = 1;
  ModuleContext* module = ModuleContext::Get();
  if (!owner && module) {
    owner = module->GetMainWnd();
  }
  const INT_PTR result = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(WORD(templateId)), owner,
                                         &Dialog::StaticDialogProc, reinterpret_cast<LPARAM>(this));
  // A dialog nested inside this one has left a fresh hook in g_hook, so this is the live handle
  // and not necessarily the one set above.
  UnhookWindowsHookEx(g_hook);
  if (nested) {
    g_currentModal = m_outer;
    g_hook = SetWindowsHookExA(WH_MSGFILTER, &Dialog::MsgFilterHook, HINSTANCE(), GetCurrentThreadId());
  } else {
    g_hook = HHOOK();
    g_currentModal = nullptr;
  }
  m_modal = 0;
  return result;
}

// Sees the messages of the modal loop before the dialog manager does. The key is swallowed by
// answering 1, so Ctrl+Tab does not also move the focus; MsgNextPage is posted and so handled
// after the hook has returned.
LRESULT CALLBACK Dialog::MsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && message->message == WM_KEYDOWN && message->wParam == VK_TAB &&
      (GetKeyState(VK_CONTROL) & 0x8000) && g_currentModal) {
    const LPARAM forward = (GetKeyState(VK_SHIFT) & 0x8000) ? 0 : 1;
    PostMessageA(g_currentModal->GetHandle(), MsgNextPage, 0, forward);
    return 1;
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

Status Dialog::CreateModeless(UINT templateId, HWND parent, UINT controlId) {
  m_templateId = templateId;
  const HWND window = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(WORD(templateId)), parent,
                                         &Dialog::StaticDialogProc, reinterpret_cast<LPARAM>(this));
  if (!window) {
    return kStatusFailed;
  }
  SetWindowLongPtrA(window, GWL_ID, controlId);
  return 0;
}

Status Dialog::CreateModelessFor(UINT templateId, Window* parent, UINT controlId) {
  return CreateModeless(templateId, parent ? parent->GetHandle() : HWND(), controlId);
}

// The focus goes to a temporary button without WS_VISIBLE and of zero size, so the control that
// had it receives its kill-focus message while the dialog and its children are still whole. The
// broadcast follows, and EndDialog comes last.
void Dialog::EndModal(HWND window, INT_PTR result) {
  const HWND focusButton = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 0, 0, window,
                                           HMENU(UINT(kFocusButtonId)), ModuleInstance(), nullptr);
  SetFocus(focusButton);
  if (Window* object = Window::FromHandle(window)) {
    object->BroadcastParentDestroy();
  }
  // The broadcast runs other code, so the button is checked before it is destroyed.
  if (IsWindow(focusButton)) {
    DestroyWindow(focusButton);
  }
  EndDialog(window, result);
}

UINT Dialog::FindHelpId(const HELPINFO* info) const {
  const HelpTableEntry* table = GetHelpTable();
  if (!table || !info || !g_help || !g_help->IsInitialised()) {
    return 0;
  }
  int controlId = info->iCtrlId;
  HWND control = HWND(info->hItemHandle);
  // A label has no id of its own: it speaks for the control after it.
  while ((controlId == kNoControlId || controlId == 0xFFFF) && control) {
    control = GetWindow(control, GW_HWNDNEXT);
    controlId = control ? GetDlgCtrlID(control) : 0;
  }
  // The row with control id 0 stops the search, so a control whose id is 0 finds no help.
  for (const HelpTableEntry* entry = table; entry->controlId; ++entry) {
    if (static_cast<int>(entry->controlId) == controlId) {
      return entry->helpId;
    }
  }
  return 0;
}

INT_PTR Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ModuleContext* module = ModuleContext::Get();
  // The message number is held by the module and is not a constant, so it cannot be a case label;
  // zero means there is none.
  if (module && module->ParentDestroyMessage() && message == module->ParentDestroyMessage()) {
    OnParentDestroy();
    return 1;
  }
  switch (message) {
    case WM_CLOSE:
      if (m_modal) {
        EndModal(window, 0);
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
        case IDYES:
        case IDNO:
          if (m_modal) {
            EndModal(window, LOWORD(wParam));
          }
          return 1;
        case IDHELP:
          if (g_help) {
            // Template 100 asks for topic 0x40000 + 100, or 0x40064.
            g_help->ShowTopic(window, m_templateId + kHelpTopicBase);
          }
          return 1;
        default:
          return 0;
      }
    case WM_HELP:
    case MsgContextHelp: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      const LRESULT answer =
          g_help ? g_help->OnDialogHelp(info, message == MsgContextHelp, window, m_templateId, FindHelpId(info)) : 0;
      // A dialog procedure's return value only says whether the message was handled; the real
      // answer travels in DWLP_MSGRESULT.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, answer);
      return 1;
    }
    default:
      return 0;
  }
}

INT_PTR CALLBACK Dialog::StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; these get the default
  // handling.
  Dialog* object = static_cast<Dialog*>(Window::FromHandle(window));
  if (message == WM_INITDIALOG) {
    object = reinterpret_cast<Dialog*>(lParam);
    SetWindowLongPtrA(window, GWL_USERDATA, lParam);
    if (!object) {
      return 0;
    }
    object->SetHandle(window);
    return object->DialogProc(window, message, wParam, lParam);
  }
  if (message == WM_DESTROY) {
    if (object) {
      // OnDestroy runs while the handle is still set. Clearing the handle afterwards keeps the
      // destructor from destroying the window a second time.
      object->OnDestroy();
      SetWindowLongPtrA(window, GWL_USERDATA, 0);
      object->SetHandle(HWND());
    }
    return 0;
  }
  return object ? object->DialogProc(window, message, wParam, lParam) : 0;
}

BOOL MeasureDialogTemplate(UINT templateId, SIZE* size, HWND parent) {
  Dialog probe;
  *size = SIZE{0, 0};
  // Any status but 0 means no window was made, so there is nothing to measure or destroy.
  if (probe.CreateModeless(templateId, parent, 0)) {
    return FALSE;
  }
  RECT rect{};
  GetWindowRect(probe.GetHandle(), &rect);
  *size = SIZE{rect.right - rect.left, rect.bottom - rect.top};
  probe.Destroy();
  return TRUE;
}
