// The General, Performance and Undo pages of the Preferences sheet.
#pragma once

#include "app/dialogs/preferences/PreferencePage.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"

// Edits values in both the frame and the kernel settings, plus one docking switch that sits in the
// option list. The workspace's links are taken down and rebuilt around storing that list.
class PPGeneral : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 208;
  static constexpr int kOptions = 1316;
  static constexpr int kRecentFiles = 1318;
  static constexpr int kRecentFilters = 1320;
  // Control ids need to be unique within one page only: 1014 is used again on the Performance and
  // Undo pages for other check boxes.
  static constexpr int kUserKeyFile = 1014;
  static constexpr int kUserPresetFile = 1015;
  static constexpr int kKeyFolder = 1069;
  static constexpr int kPresetFolder = 1070;
  static constexpr int kSetKeyFolder = 1322;
  static constexpr int kSetPresetFolder = 1323;

  explicit PPGeneral(const PreferenceTargets& targets);
  void OnApply() override;

 protected:
  void Fill() override;
  void OnControl(int id) override;
  void UpdateEnabling() override;

 private:
  OptionList m_options;
  NumEdit m_recentFiles;
  NumEdit m_recentFilters;
};

// Covers caching, the temporary folder and the loading of thumbnails. The folder field is just a
// display, since what OnApply stores comes from m_folder.
class PPPerformance : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 209;
  static constexpr int kCaching = 1328;
  static constexpr int kOverrideTemp = 1014;
  static constexpr int kTempFolder = 1339;
  static constexpr int kSetTempFolder = 1340;
  static constexpr int kLoadAll = 1332;
  // Has to stay below kLoadAll, because Fill passes the two as the first and last id of a radio
  // group.
  static constexpr int kLoadDynamically = 1331;
  static constexpr int kOutsideLabel = 1341;
  static constexpr int kNoneLabel = 1342;
  static constexpr int kOutside = 1330;
  static constexpr int kMaximumLabel = 1343;
  static constexpr int kFreeThumbnails = 1333;
  static constexpr int kFreeSeconds = 1334;
  static constexpr int kSecondsLabel = 1335;

  explicit PPPerformance(const PreferenceTargets& targets);
  void OnApply() override;

 protected:
  void Fill() override;
  void OnControl(int id) override;
  void UpdateEnabling() override;

 private:
  void ShowFolder();

  SliderField m_caching;
  SliderField m_outside;
  NumEdit m_seconds;
  // The folder of our own, kept while the system's path is shown instead.
  String m_folder;
};

// Has no OnControl of its own; its limit on levels is usable while both kEnable and kLimited are
// checked.
class PPUndo : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 215;
  static constexpr int kEnable = 1387;
  static constexpr int kSettingsGroup = 1388;
  static constexpr int kLimited = 1014;
  static constexpr int kLevels = 1386;
  static constexpr int kKeepAfterSave = 1015;
  static constexpr int kDeleteOnStartup = 1016;

  explicit PPUndo(const PreferenceTargets& targets);
  void OnApply() override;

 protected:
  void Fill() override;
  void UpdateEnabling() override;

 private:
  NumEdit m_levels;
};
