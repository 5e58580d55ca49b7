// HtmlHelpA as the help development kit's loader has it: the help control
// is loaded by name, once, and answers every command.
#include "platform/htmlhelp.h"
#include "platform/kernel.h"

HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  static const HTMLHELPPROC entry = [] {
    HMODULE control = LoadLibraryA("HHCtrl.ocx");
    return control ? reinterpret_cast<HTMLHELPPROC>(GetProcAddress(control, "HtmlHelpA")) : nullptr;
  }();
  return entry ? entry(caller, file, command, data) : HWND{};
}
