/*
 * Runs the Preferences sheet and works out afterwards what the user's changes call for. The pages
 * write straight into the live settings, so the values of interest are copied before the sheet
 * opens and again after OK, and the two copies are compared. One comparison decides on the restart
 * notice, the other on redrawing the pictures and colour panels; both can apply after the same OK.
 */
#include "app/dialogs/preferences/PreferencesCommand.h"

#include "app/dialogs/common/AppMessageBoxOnce.h"
#include "app/dialogs/preferences/PreferencesSheet.h"
#include "app/frame/AnimFrame.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "panels/dock/ColorChooserPanel.h"
#include "panels/dock/SwatchesPanel.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr UINT kRestartText = 5486;
constexpr UINT kTitleText = 5033;
constexpr uint32_t kRestartBox = 16408;
constexpr uint32_t kRestartFlags = 5;

// Every picture window shows the new checkerboard at once.
void RedrawPictures(AnimFrame& frame) {
  frame.Colors().BroadcastChanged();
  // The cast gives null for a missing panel as well as for one of another class, and either is
  // skipped.
  if (auto* chooser = dynamic_cast<ColorChooserPanel*>(frame.Bars().Panels().Panel(DockPanelId::ColorChooser))) {
    chooser->RedrawLowerPicker();
  }
  if (auto* swatches = dynamic_cast<SwatchesPanel*>(frame.Bars().Panels().Panel(DockPanelId::Swatches))) {
    swatches->RedrawPalette();
  }
  for (const RefPtr<Doc>& listed : frame.GetDocList().Snapshot()) {
    auto* document = dynamic_cast<Document*>(listed.Get());
    // A listed entry that is no Document, or one of kind kNone, has no pictures to redraw here.
    if (document == nullptr || document->Kind() == DocKind::kNone) continue;
    for (int32_t n = 0; n < document->GetViewCount(); ++n) {
      const RefPtr<MDIChildWin> view = document->GetViewAt(n);
      // Views of other classes are passed over.
      if (auto* window = dynamic_cast<ImageWin*>(view.Get())) window->RedrawEverything(TRUE);
    }
  }
}

}  // namespace

// Copies the values, since the targets point at the settings the pages overwrite. Frame, kernel,
// display and docking must not be null; the catalog and the workspace are not used.
PreferenceSnapshot TakePreferenceSnapshot(const PreferenceTargets& targets) {
  PreferenceSnapshot snapshot;
  snapshot.statBarOldStyle = targets.docking->statBarOldStyle;
  snapshot.userKeyFile = targets.kernel->userKeyFile;
  snapshot.userPresetFile = targets.kernel->userPresetFile;
  snapshot.temporaryFolder = targets.frame->TemporaryFolder;
  snapshot.overrideTemporaryFolder = targets.frame->OverrideDefaultTempFolder;
  snapshot.checkerLight = targets.display->checkerLightBlock;
  snapshot.checkerDark = targets.display->checkerDarkBlock;
  snapshot.blockWidth = targets.frame->Transparency_BlockWidth;
  snapshot.blockHeight = targets.frame->Transparency_BlockHeight;
  return snapshot;
}

// One difference is enough. A new temporary folder counts even if the override switch is 0 both
// times.
bool NeedsRestart(const PreferenceSnapshot& before, const PreferenceSnapshot& after) {
  return before.statBarOldStyle != after.statBarOldStyle || before.userKeyFile != after.userKeyFile ||
         before.userPresetFile != after.userPresetFile || before.temporaryFolder != after.temporaryFolder ||
         before.overrideTemporaryFolder != after.overrideTemporaryFolder;
}

// Compares values, not edits: a block width changed from 5 to 8 and back to 5 before OK causes no
// redraw.
bool ChangesDisplay(const PreferenceSnapshot& before, const PreferenceSnapshot& after) {
  return before.checkerLight != after.checkerLight || before.checkerDark != after.checkerDark ||
         before.blockWidth != after.blockWidth || before.blockHeight != after.blockHeight;
}

void RunPreferencesSheet(AnimFrame& frame, uint32_t pageMask, uint32_t startBits) {
  AppServices* services = AppServices::Get();
  ModuleContext* module = ModuleContext::Get();
  DockingFactory* docking = DockingFactory::Get();
  // The targets below dereference all three, so without any one of them the sheet does not open.
  if (services == nullptr || module == nullptr || docking == nullptr) return;
  PreferenceTargets targets{&frame.Settings(),  &services->GetKernelSettings(), &module->GetDisplaySettings(),
                            &docking->Settings(), &frame.Catalog(),              frame.Workspace()};
  const PreferenceSnapshot before = TakePreferenceSnapshot(targets);
  PreferencesSheet sheet(targets);
  // After Cancel there is nothing to compare, as the pages write on OK only.
  if (sheet.Run(frame.GetHandle(), pageMask, startBits) != IDOK) return;
  const PreferenceSnapshot after = TakePreferenceSnapshot(targets);
  if (NeedsRestart(before, after)) {
    AppMessageBoxOnce(HWND{}, kRestartText, kTitleText, MB_ICONINFORMATION | MB_OK, kRestartBox, kRestartFlags);
  }
  if (ChangesDisplay(before, after)) RedrawPictures(frame);
}

void OnOptionsPreferences(AnimFrame& frame) { RunPreferencesSheet(frame, PreferencesSheet::kAllPages, 0); }
