/*
 * Turns a system error number into readable text, puts it into the caller's format if there is
 * one, and shows it in a centred box titled with the module's title, or with no title before a
 * module exists.
 */
#include "framework/core/app/SystemError.h"

#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/kernel.h"

namespace {

constexpr uint32_t kCentredBoxAndText = kMsgBoxCentre | kMsgBoxCentreText;

}  // namespace

int ShowSystemError(uint32_t error, const String* format) {
  char* systemText = nullptr;
  // Inserts are ignored because no arguments are passed for the placeholders some system texts
  // contain.
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&systemText), 0, nullptr);
  String text;
  if (length && systemText) {
    text = systemText;
  } else {
    text.Format("%u", error);
  }
  if (format) {
    String formatted;
    formatted.Format(format->c_str(), text.c_str());
    text = formatted;
  }
  ModuleContext* module = ModuleContext::Get();
  const int result = MsgBox::Show(HWND(), text.c_str(), module ? module->GetTitle().c_str() : "", MB_ICONEXCLAMATION,
                                  kCentredBoxAndText, 0);
  // The system allocated this buffer with LocalAlloc. LocalFree accepts null, which covers a
  // failed lookup.
  LocalFree(systemText);
  return result;
}
