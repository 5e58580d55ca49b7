// The Preferences sheet: the pages chosen by a page mask, in a fixed order,
// opened on the page of the start bits or on the one shown when the sheet
// last closed ("Dialogs\Preferences\LastPage"). Pages write back on OK only.
#pragma once

#include <cstdint>

#include "app/dialogs/preferences/PreferencePage.h"

class PreferencesSheet : public PropSheet {
 public:
  static constexpr UINT kTemplateId = 207;
  static constexpr uint32_t kFileAssociationsPage = 0x001;
  static constexpr uint32_t kGeneralPage = 0x002;
  static constexpr uint32_t kPerformancePage = 0x004;
  static constexpr uint32_t kViewPage = 0x008;
  static constexpr uint32_t kDisplayPage = 0x010;
  static constexpr uint32_t kEditPage = 0x020;
  static constexpr uint32_t kColorChooserPage = 0x040;
  static constexpr uint32_t kSwatchesPage = 0x080;
  static constexpr uint32_t kUndoPage = 0x100;
  static constexpr uint32_t kZoomPage = 0x200;
  static constexpr uint32_t kToolsPage = 0x400;
  static constexpr uint32_t kAllPages = 0xFFFFFFFF;

  explicit PreferencesSheet(const PreferenceTargets& targets) : PropSheet(true), m_targets(targets) {}

  // IDOK after OK, IDCANCEL after Cancel. Start bits 0 open the remembered page.
  INT_PTR Run(HWND parent, uint32_t pageMask, uint32_t startBits);

 private:
  PreferenceTargets m_targets;
};
