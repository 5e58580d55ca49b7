// The Import Frames dialog: several image files chosen over the import
// filters, with an Options button for how they become frames.
#pragma once

#include <cstdint>

#include "app/dialogs/files/DocFileDlg.h"
#include "app/preferences/PreferenceRecords.h"

class DlgFrameImport : public DocFileDlg {
 public:
  static constexpr char kKeyName[] = "DlgFrameImport";
  static constexpr UINT kTitleText = 5261;

  explicit DlgFrameImport(PluginCatalog* catalog) : DocFileDlg(catalog, nullptr) {}

  // Non-zero when confirmed, the files in GetChosenNames().
  int Run(uint32_t preselected);
  // The import options in effect: the remembered ones, or the Options sheet's.
  const InsertOptions& Options() const { return m_options; }

  UINT_PTR OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  InsertOptions m_options{};
};
