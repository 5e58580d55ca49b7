/*
 * Fills the About box from a copied record and runs it modally. Show stores the record before
 * DoModal, because WM_INITDIALOG arrives while DoModal is still running and OnInitDialog reads the
 * texts and resource ids from that copy. Whether the clip opened is remembered from there until
 * OnDestroy, which closes it.
 */
#include "framework/core/mdi/DlgAbout.h"

#include "framework/core/base/CommonStrings.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

constexpr int kProductLine = 28013;
constexpr int kVersion = 28007;
constexpr int kNotice = 28009;
constexpr int kRelease = 28012;
constexpr int kIcon = 28011;
constexpr int kAnimation = 1019;
constexpr int kForText = 38;
constexpr WPARAM kRepeatForever = static_cast<WPARAM>(-1);

}  // namespace

INT_PTR DlgAbout::Show(const AboutInfo& about, HWND owner) {
  m_about = about;
  return DoModal(kTemplateId, owner);
}

void DlgAbout::OnInitDialog(HWND window) {
  String line;
  line.Format("%s %s %s", m_about.productName, CommonStrings::Module().Get(kForText), m_about.platformText);
  SetDlgItemTextA(window, kProductLine, line);
  SetDlgItemTextA(window, kVersion, m_about.version);
  SetDlgItemTextA(window, kNotice, m_about.notice);
  SetDlgItemTextA(window, kRelease, m_about.release);

  const HWND icon = GetDlgItem(window, kIcon);
  if (m_about.iconId != 0) {
    const HICON loaded = LoadIconA(ModuleInstance(), MAKEINTRESOURCEA(m_about.iconId));
    SendMessageA(icon, STM_SETICON, static_cast<WPARAM>(loaded.raw()), 0);
  } else {
    ShowWindow(icon, SW_HIDE);
  }

  const HWND animation = GetDlgItem(window, kAnimation);
  // An id of 0 stops at the && before a message is sent, and a clip the control cannot open
  // answers 0. Both leave the flag false, so the control is hidden below.
  m_animationOpen = m_about.animationId != 0 &&
                    SendMessageA(animation, ACM_OPENA, 0,
                                 reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(m_about.animationId))) != 0;
  if (m_animationOpen) {
    // The low word 0 is the first frame; the high word 0xFFFF means play to the last one.
    SendMessageA(animation, ACM_PLAY, kRepeatForever, MAKELPARAM(0, 0xFFFF));
  } else {
    ShowWindow(animation, SW_HIDE);
  }
  CenterOnOwner(GetWindow(window, GW_OWNER));
}

void DlgAbout::OnDestroy() {
  // ACM_OPENA with a null name closes the clip; clearing the flag keeps a second call from sending
  // it again.
  if (m_animationOpen) SendDlgItemMessageA(GetHandle(), kAnimation, ACM_OPENA, 0, 0);
  m_animationOpen = false;
  Dialog::OnDestroy();
}

INT_PTR DlgAbout::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseButton) {
        EndModal(window, kCloseButton);
        return 1;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
