// The Color Chooser, Swatches and Tools pages of the Preferences sheet: per
// mouse-action table a choice between the standard preset, whose right
// button opens the context menu, and a quick one.
#pragma once

#include <cstdint>
#include <vector>

#include "app/dialogs/preferences/PreferencePage.h"

class MouseActionPage : public PreferencePage {
 public:
  // One table with its companion switch (1 = the standard preset).
  struct Choice {
    int standardRadio;
    int quickRadio;
    uint32_t* contextSwitch;
    KeyBinding* table;
    const KeyBinding* standard;
    const KeyBinding* quick;
    size_t rows;
  };

  void OnApply() override;

 protected:
  MouseActionPage(UINT templateId, const PreferenceTargets& targets) : PreferencePage(templateId, targets) {}
  void Fill() override;
  std::vector<Choice> m_choices;
};

class PPColorChooser : public MouseActionPage {
 public:
  static constexpr UINT kTemplateId = 213;
  static constexpr int kStandard = 1377;
  static constexpr int kQuick = 1378;
  explicit PPColorChooser(const PreferenceTargets& targets);
};

class PPSwatches : public MouseActionPage {
 public:
  static constexpr UINT kTemplateId = 214;
  static constexpr int kStandard = 1380;
  static constexpr int kQuick = 1383;
  explicit PPSwatches(const PreferenceTargets& targets);
};

class PPTools : public MouseActionPage {
 public:
  static constexpr UINT kTemplateId = 217;
  static constexpr int kEyedropperStandard = 1398;
  static constexpr int kEyedropperQuick = 1400;
  static constexpr int kZoomStandard = 1405;
  static constexpr int kZoomQuick = 1406;
  explicit PPTools(const PreferenceTargets& targets);
};
