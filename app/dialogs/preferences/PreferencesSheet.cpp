/*
 * Builds the sheet from a page mask, runs it modally and remembers the page it closed on. Pages
 * are made one by one in the order of kOrder, and a page's position is the number of pages added
 * before it. The start page and the stored LastPage are such positions, not page bits, so what a
 * stored number means depends on which pages were included.
 */
#include "app/dialogs/preferences/PreferencesSheet.h"

#include <memory>

#include "app/dialogs/common/DialogKey.h"
#include "app/dialogs/preferences/GeneralPages.h"
#include "app/dialogs/preferences/MouseActionPages.h"
#include "app/dialogs/preferences/PPFileAssociations.h"
#include "app/dialogs/preferences/ViewPages.h"

namespace {

constexpr char kKey[] = "Preferences";
constexpr char kLastPage[] = "LastPage";

// A bit without a case of its own ends up at the file associations page, so a new page needs a
// case here. Null tells Run to skip the page.
std::unique_ptr<PreferencePage> MakePage(uint32_t bit, const PreferenceTargets& targets) {
  switch (bit) {
    case PreferencesSheet::kGeneralPage: return std::make_unique<PPGeneral>(targets);
    case PreferencesSheet::kPerformancePage: return std::make_unique<PPPerformance>(targets);
    case PreferencesSheet::kUndoPage: return std::make_unique<PPUndo>(targets);
    case PreferencesSheet::kEditPage: return std::make_unique<PPEdit>(targets);
    case PreferencesSheet::kViewPage: return std::make_unique<PPView>(targets);
    case PreferencesSheet::kZoomPage: return std::make_unique<PPZoom>(targets);
    case PreferencesSheet::kDisplayPage: return std::make_unique<PPDisplay>(targets);
    case PreferencesSheet::kColorChooserPage: return std::make_unique<PPColorChooser>(targets);
    case PreferencesSheet::kSwatchesPage: return std::make_unique<PPSwatches>(targets);
    case PreferencesSheet::kToolsPage: return std::make_unique<PPTools>(targets);
    default: break;
  }
  auto associations = std::make_unique<PPFileAssociations>(targets);
  // Without a type to list the page has nothing to offer; ending it would end the sheet.
  if (!associations->HasTypes()) return nullptr;
  return associations;
}

}  // namespace

INT_PTR PreferencesSheet::Run(HWND parent, uint32_t pageMask, uint32_t startBits) {
  static constexpr uint32_t kOrder[] = {kGeneralPage, kPerformancePage,       kUndoPage,         kEditPage,
                                        kViewPage,    kZoomPage,              kDisplayPage,      kFileAssociationsPage,
                                        kColorChooserPage, kSwatchesPage,     kToolsPage};
  uint32_t start = 0;
  DialogKey(kKey, DialogKey::Access::kRead).ReadWord(kLastPage, start);
  for (uint32_t bit : kOrder) {
    if ((pageMask & bit) == 0) continue;
    std::unique_ptr<PreferencePage> page = MakePage(bit, m_targets);
    if (!page) continue;
    // Taken before AddPage, the count is the index this page will get. With mask 0x208 and start
    // bits 0x200, View becomes 0 and Zoom 1, so start is 1. If the start page is left out, the
    // remembered position stands.
    if ((startBits & bit) != 0) start = static_cast<uint32_t>(GetPageCount());
    AddPage(page.release(), -1);
  }
  const INT_PTR result = DoModalAt(kTemplateId, parent, static_cast<int>(start));
  // Stored whatever the result, so Cancel moves the remembered page too.
  DialogKey(kKey, DialogKey::Access::kWrite).WriteWord(kLastPage, static_cast<uint32_t>(GetCurrentPage()));
  return result;
}
