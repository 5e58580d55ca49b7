/*
 * Maps the result of the modal box onto the export's own answers, where a result outside the four
 * named buttons, and a missing application object as well, counts as a cancel.
 */
#include "app/dialogs/frames/ExportOverwriteBox.h"

#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/presets/AppServices.h"
#include "platform/window.h"

OverwriteQuestion::Answer ExportOverwriteBox::AskReplace(const String& text) {
  AppServices* services = AppServices::Get();
  if (services == nullptr) return kCancel;
  DlgYesNoAll box;
  switch (box.DoModal(services->GetMainWnd(), text.c_str(), services->GetShortName().c_str(), MB_ICONEXCLAMATION)) {
    case DlgYesNoAll::kYes:
      return kYes;
    case DlgYesNoAll::kYesAll:
      return kYesAll;
    case DlgYesNoAll::kNo:
      return kNo;
    case DlgYesNoAll::kNoAll:
      return kNoAll;
    default:
      return kCancel;
  }
}
