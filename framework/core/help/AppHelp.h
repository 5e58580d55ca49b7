// The front end of the program's compiled help: finds the help file beside
// the program, checks that the help components are recent enough, and asks
// for topics and for the text popups of dialog controls.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"
#include "platform/dialogs.h"
#include "platform/types.h"

constexpr Status kStatusHelpFileMissing = 0x670002;
constexpr Status kStatusBrowserTooOld = 0xc80002;
constexpr Status kStatusHelpControlTooOld = 0xc90002;
constexpr Status kStatusHelpControlUnknown = 0xca0002;

// 0 for HHCtrl 4.73.8252 or later; 0xc90002 from 4.72.7323 up to that;
// 0xca0002 for anything older or a text that is no version.
Status CheckHelpControlVersion(const char* productVersion);
// The given file, or the program's path with its extension (if any) replaced
// by "chm"; 0x40002 when the program's path cannot be read.
Status FindHelpFile(const char* given, String& path);
// The shell browser component's version; 0x40002 (both 0) without it.
Status GetBrowserVersion(uint32_t& major, uint32_t& minor);

// Registers itself as the dialogs' help while it is usable.
class AppHelp : public DialogHelp {
 public:
  ~AppHelp() override;
  // 0, or 0xc80002, 0xc90002, 0xca0002, 0x40002, 0x670002; help is usable
  // only after 0.
  Status Init(uint32_t contextHelp, const char* helpFile);
  void Term();

  // Topic 0 opens the help file, any other the context id; a null window
  // stands for the main window. 0x40002 while help is not usable.
  Status ShowTopic(HWND window, uint32_t topicId) override;
  // The popup window, 0 while context help is off or help is not usable.
  HWND ShowPopup(HWND window, uint32_t helpId, int x, int y);
  HWND OnContextHelp(const HELPINFO* info, BOOL atMouse, HWND dialog, UINT templateId, uint32_t helpId);
  // A dialog's WM_HELP: the control's popup; answers 1.
  LRESULT OnDialogHelp(const HELPINFO* info, BOOL atMouse, HWND dialog, UINT templateId, UINT helpId) override;
  HWND ShowContextHelp(const HELPINFO* info, HWND dialog, UINT templateId, BOOL atMouse, uint32_t helpId);
  Status EndCapture();
  Status ContextHelpAt(HWND window, uint32_t helpId, int x, int y);

  bool IsInitialised() const override { return m_initialised != 0; }
  const String& GetHelpFile() const { return m_helpFile; }
  const String& GetControlVersion() const { return m_controlVersion; }

 private:
  Status CheckControlVersion();

  String m_helpFile;
  uint32_t m_initialised = 0;
  String m_controlVersion;
  uint32_t m_contextHelp = 0;
};
