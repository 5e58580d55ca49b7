/*
 * Moves settings between the shared settings records and the controls of three preference pages.
 * Fill creates the value fields and sliders before giving them their values, and OnApply writes
 * the state of the controls back. In between, UpdateEnabling derives from the check boxes and
 * radio buttons which dependent controls can be used, without changing what those controls hold.
 */
#include "app/dialogs/preferences/GeneralPages.h"

#include "app/workspace/WorkspaceWindow.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/dialogs/FolderBrowser.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

constexpr UINT kKeyFolderTitle = 5454;
constexpr UINT kPresetFolderTitle = 5455;
constexpr UINT kTempFolderTitle = 5456;
constexpr int kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The thumbnail slider's positions are hundredths of a reel width.
constexpr float kOutsideScale = 100.0f;

// Returns at most 259 characters, since the last of the 260 bytes is kept for the closing zero;
// longer text is cut. An empty field gives an empty string.
String TextOf(HWND page, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

// The field's folder goes in and the chosen one comes back in the same string. A result other than
// 0 leaves the field as it was.
void Browse(HWND page, UINT titleId, int field) {
  String folder = TextOf(page, field);
  FolderBrowser browser;
  if (browser.Browse(page, titleId, folder) == 0) SetDlgItemTextA(page, field, folder);
}

}  // namespace

PPGeneral::PPGeneral(const PreferenceTargets& targets)
    : PreferencePage(kTemplateId, targets),
      m_recentFiles(2, 9, 4, NF_PLAIN, 0, 1, 5, 0),
      m_recentFilters(1, 15, 4, NF_PLAIN, 0, 1, 5, 0) {}

void PPGeneral::Fill() {
  const HWND page = GetHandle();
  FrameSettings& frame = *m_targets.frame;
  KernelSettings& kernel = *m_targets.kernel;
  // Each label is paired with the address of its setting, so the records behind m_targets must
  // stay in place for as long as the list uses them.
  m_options.Create(page, kOptions, {{"Show splash screen on startup", &kernel.showSplash},
                                    {"Don't allow undocking of status bar", &m_targets.docking->statBarOldStyle},
                                    {"Always save files with default save options", &frame.Save_TransferImportParams},
                                    {"Store current directory for each file dialog", &frame.DlgFile_RememberLastPath},
                                    {"Show selection during playback", &frame.DrBmpWin_Selection_ShowWhilePlaying},
                                    {"Ignore gamma settings in PNG files", &frame.IgnoreGamma}});
  m_recentFiles.CreateInPlace(kRecentFiles, page, kValueFieldStyle);
  m_recentFiles.SetValue(kernel.maxRecentFiles, FALSE);
  m_recentFilters.CreateInPlace(kRecentFilters, page, kValueFieldStyle);
  m_recentFilters.SetValue(frame.MaxNumLastFilters, FALSE);
  SetCheck(kUserKeyFile, kernel.userKeyFile != 0);
  SetCheck(kUserPresetFile, kernel.userPresetFile != 0);
  SetDlgItemTextA(page, kKeyFolder, kernel.keyFileFolder);
  SetDlgItemTextA(page, kPresetFolder, kernel.presetFileFolder);
}

void PPGeneral::OnControl(int id) {
  if (id == kSetKeyFolder) Browse(GetHandle(), kKeyFolderTitle, kKeyFolder);
  if (id == kSetPresetFolder) Browse(GetHandle(), kPresetFolderTitle, kPresetFolder);
  // Runs for whichever control was used, because the two check boxes have no branch of their own
  // above.
  UpdateEnabling();
}

void PPGeneral::UpdateEnabling() {
  const bool key = IsChecked(kUserKeyFile);
  const bool preset = IsChecked(kUserPresetFile);
  Enable(kKeyFolder, key);
  Enable(kSetKeyFolder, key);
  Enable(kPresetFolder, preset);
  Enable(kSetPresetFolder, preset);
}

void PPGeneral::OnApply() {
  KernelSettings& kernel = *m_targets.kernel;
  // The links go while the switches change and come back after.
  if (m_targets.workspace) m_targets.workspace->DropLinks();
  m_options.Store();
  if (m_targets.workspace) m_targets.workspace->BuildLinks();
  kernel.maxRecentFiles = WholeValue(m_recentFiles);
  m_targets.frame->MaxNumLastFilters = WholeValue(m_recentFilters);
  kernel.userKeyFile = IsChecked(kUserKeyFile) ? 1 : 0;
  kernel.userPresetFile = IsChecked(kUserPresetFile) ? 1 : 0;
  // The folders are taken even while their switch is off and the fields are disabled, so switching
  // one on again later finds the old path.
  kernel.keyFileFolder = TextOf(GetHandle(), kKeyFolder);
  kernel.presetFileFolder = TextOf(GetHandle(), kPresetFolder);
}

PPPerformance::PPPerformance(const PreferenceTargets& targets)
    : PreferencePage(kTemplateId, targets),
      m_caching(50, 20, 80, 10, 1, 1),
      m_outside(0, 0, 200, 50, 10, 1),
      m_seconds(1, 60, 1, NF_PLAIN, 0, 1, 5, 0) {}

void PPPerformance::Fill() {
  const HWND page = GetHandle();
  const FrameSettings& frame = *m_targets.frame;
  m_caching.CreateInPlace(page, kCaching, kSliderStyle);
  m_caching.SetValue(static_cast<int32_t>(frame.LayerMan_CachingPercentage), TRUE, FALSE);
  m_outside.CreateInPlace(page, kOutside, kSliderStyle);
  // A stored 0.5 becomes position 50; the cast drops anything finer than a hundredth.
  m_outside.SetValue(static_cast<int32_t>(frame.CtlReel_GenImagesBefore * kOutsideScale), TRUE, FALSE);
  m_seconds.CreateInPlace(kFreeSeconds, page, kValueFieldStyle);
  // The setting is a thousand times the number shown, so 30000 appears as 30; OnApply multiplies
  // it back.
  m_seconds.SetValue(frame.Delay_FreeOldMemoryDelay / 1000, FALSE);
  m_folder = frame.TemporaryFolder;
  SetCheck(kOverrideTemp, frame.OverrideDefaultTempFolder != 0);
  CheckRadioButton(page, kLoadDynamically, kLoadAll, frame.CtlReel_GenImagesAll != 0 ? kLoadAll : kLoadDynamically);
  SetCheck(kFreeThumbnails, frame.Delay_FreeOldMemory != 0);
  // Must follow the check box and m_folder being set above, as it reads both to decide which path
  // to show.
  ShowFolder();
}

// Only the text on the page changes here. m_folder keeps its value while the system's path is
// shown, so checking the box again brings the chosen folder back.
void PPPerformance::ShowFolder() {
  if (IsChecked(kOverrideTemp)) {
    SetDlgItemTextA(GetHandle(), kTempFolder, m_folder);
    return;
  }
  char system[MAX_PATH] = {};
  GetTempPathA(sizeof system, system);
  SetDlgItemTextA(GetHandle(), kTempFolder, system);
}

void PPPerformance::OnControl(int id) {
  if (id == kSetTempFolder) {
    FolderBrowser browser;
    // Browses from m_folder and not from the field's text, which may be the system's path.
    if (browser.Browse(GetHandle(), kTempFolderTitle, m_folder) == 0) ShowFolder();
  }
  if (id == kOverrideTemp) ShowFolder();
  UpdateEnabling();
}

void PPPerformance::UpdateEnabling() {
  const bool own = IsChecked(kOverrideTemp);
  Enable(kTempFolder, own);
  Enable(kSetTempFolder, own);
  const bool dynamic = IsChecked(kLoadDynamically);
  for (int id : {kOutsideLabel, kNoneLabel, kOutside, kMaximumLabel, kFreeThumbnails}) Enable(id, dynamic);
  // The seconds depend on two controls: with all thumbnails loaded they are disabled even if the
  // box for freeing thumbnails is still checked.
  const bool freeing = dynamic && IsChecked(kFreeThumbnails);
  Enable(kFreeSeconds, freeing);
  Enable(kSecondsLabel, freeing);
}

void PPPerformance::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  frame.LayerMan_CachingPercentage = static_cast<uint32_t>(m_caching.GetValue());
  frame.OverrideDefaultTempFolder = IsChecked(kOverrideTemp) ? 1 : 0;
  frame.TemporaryFolder = m_folder;
  // The separator is added to the setting and not to m_folder. The empty test comes first because
  // an empty string has no last character to look at, and an empty folder stays empty.
  if (!m_folder.IsEmpty() && m_folder[m_folder.GetLength() - 1] != '/') frame.TemporaryFolder += "/";
  frame.CtlReel_GenImagesAll = IsChecked(kLoadAll) ? 1 : 0;
  // The reverse of the scaling in Fill: position 50 is stored as 0.5.
  frame.CtlReel_GenImagesBefore = static_cast<float>(m_outside.GetValue()) / kOutsideScale;
  // One slider drives both sides of the reel. Fill reads just the value for before, so a different
  // value stored for after is replaced on apply.
  frame.CtlReel_GenImagesAfter = frame.CtlReel_GenImagesBefore;
  frame.Delay_FreeOldMemory = IsChecked(kFreeThumbnails) ? 1 : 0;
  frame.Delay_FreeOldMemoryDelay = WholeValue(m_seconds) * 1000;
}

PPUndo::PPUndo(const PreferenceTargets& targets)
    : PreferencePage(kTemplateId, targets), m_levels(1, 5000, 1, NF_PLAIN, 0, 1, 10, 0) {}

void PPUndo::Fill() {
  const FrameSettings& frame = *m_targets.frame;
  m_levels.CreateInPlace(kLevels, GetHandle(), kValueFieldStyle);
  m_levels.SetValue(frame.Undo_Levels, FALSE);
  SetCheck(kEnable, frame.Undo_Enable != 0);
  SetCheck(kLimited, frame.Undo_Limited != 0);
  SetCheck(kKeepAfterSave, frame.Undo_KeepUndoAfterSave != 0);
  SetCheck(kDeleteOnStartup, frame.Undo_DeleteFilesStartup != 0);
}

void PPUndo::UpdateEnabling() {
  const bool enabled = IsChecked(kEnable);
  for (int id : {kSettingsGroup, kLimited, kKeepAfterSave, kDeleteOnStartup}) Enable(id, enabled);
  // The number of levels needs both switches: undo enabled and limited.
  Enable(kLevels, enabled && IsChecked(kLimited));
}

// Disabled controls are read like the others, so turning undo off keeps the limit and the
// remaining choices for the next time it is enabled.
void PPUndo::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  frame.Undo_Enable = IsChecked(kEnable) ? 1 : 0;
  frame.Undo_Limited = IsChecked(kLimited) ? 1 : 0;
  frame.Undo_Levels = WholeValue(m_levels);
  frame.Undo_KeepUndoAfterSave = IsChecked(kKeepAfterSave) ? 1 : 0;
  frame.Undo_DeleteFilesStartup = IsChecked(kDeleteOnStartup) ? 1 : 0;
}
