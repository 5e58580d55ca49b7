/*
 * Runs the open dialog for importing frames and holds the import options that go with the chosen
 * files. The options are loaded when the dialog initialises and replaced when the Options sheet is
 * confirmed, so Options() is meaningful only after Run.
 */
#include "app/dialogs/frames/DlgFrameImport.h"

#include "app/dialogs/frames/ImportOptionsSheet.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kImportSheet = 0;
constexpr uint32_t kEveryPage = 7;

}  // namespace

int DlgFrameImport::Run(uint32_t preselected) {
  LoadLastPathFrom(kKeyName);
  String title;
  title.LoadString(kTitleText);
  const int result = DlgFile::Run(kOpenKind, "", kOptionsTemplate, preselected, 0, title);
  // A cancelled dialog leaves the remembered path as it was.
  if (result != 0) SaveLastPathTo(kKeyName);
  return result;
}

UINT_PTR DlgFrameImport::OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    m_options = ImportOptionsSheet(kImportSheet).LoadOptions();
    PlaceTemplate(hookWindow, true);
    return DlgFile::OnNotify(hookWindow, message, wParam, lParam);
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kOptionsButton) {
    ImportOptionsSheet sheet(kImportSheet);
    // A cancelled sheet leaves the options in effect as they were.
    if (sheet.Run(hookWindow, kEveryPage) == IDOK) m_options = sheet.Options();
    // The press ends here and does not reach the base class.
    return 1;
  }
  return DlgFile::OnNotify(hookWindow, message, wParam, lParam);
}
