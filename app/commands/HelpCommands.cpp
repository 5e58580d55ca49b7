/*
 * Answers the Help menu through the help object that Dialog holds for the whole program. The three
 * topic commands go through ShowTopic, which does nothing when there is no such object, while
 * HelpAvailable also asks whether it is initialised. The About box does not depend on the help at
 * all; its texts are filled in here.
 */
#include "app/commands/HelpCommands.h"

#include "app/frame/AnimFrame.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/mdi/DlgAbout.h"

namespace {

constexpr uint32_t kContentsTopic = 0;
constexpr uint32_t kKeyboardShortcutsTopic = 394534;
constexpr uint32_t kTroubleshootingTopic = 394535;
constexpr uint16_t kProgramIcon = 300;

// The help answers for itself when it is not usable.
void ShowTopic(HWND window, uint32_t topic) {
  if (DialogHelp* help = Dialog::GetHelp()) help->ShowTopic(window, topic);
}

AboutInfo ProgramAbout() {
  AboutInfo about;
  about.productName = "Harrowmere Corvane";
  about.platformText = "Windows 95, 98, NT, and Windows 2000";
  about.version = "Version 1.5 (Build 536)";
  about.notice = "Copyright (C) Harrowmere";
  about.iconId = kProgramIcon;
  return about;
}

}  // namespace

bool HelpAvailable() {
  const DialogHelp* help = Dialog::GetHelp();
  return help != nullptr && help->IsInitialised();
}

// The contents open with a null window, unlike the two topics, which pass the frame's.
void OnHelpContents(AnimFrame&) { ShowTopic(HWND(), kContentsTopic); }

void OnHelpKeyboardShortcuts(AnimFrame& frame) { ShowTopic(frame.GetHandle(), kKeyboardShortcutsTopic); }

void OnHelpTroubleshooting(AnimFrame& frame) { ShowTopic(frame.GetHandle(), kTroubleshootingTopic); }

void OnHelpAbout(AnimFrame& frame) {
  DlgAbout about;
  about.Show(ProgramAbout(), frame.GetHandle());
}
