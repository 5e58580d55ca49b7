// The Edit, View, Zoom and Display pages of the Preferences sheet.
#pragma once

#include <array>

#include "app/dialogs/preferences/PreferencePage.h"
#include "framework/controls/fields/NumEdit.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

// Offers one mouse action each for the right and the middle button on pictures, stored as a code.
class PPEdit : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 212;
  // By mouse-action code 0 to 5.
  static constexpr std::array<int, 6> kRightButton = {1375, 1370, 1371, 1372, 1373, 1374};
  // The position is the stored code, so reordering the ids would change what saved settings mean.
  static constexpr std::array<int, 6> kMiddleButton = {1377, 1380, 1381, 1382, 1383, 1384};

  explicit PPEdit(const PreferenceTargets& targets) : PreferencePage(kTemplateId, targets) {}
  void OnApply() override;

 protected:
  void Fill() override;
};

// Edits the show switches and colour channels through one check list; OnApply keeps at least one
// channel on.
class PPView : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 210;
  static constexpr int kOptions = 1348;
  static constexpr UINT kNoChannelText = 5466;

  explicit PPView(const PreferenceTargets& targets) : PreferencePage(kTemplateId, targets) {}
  void OnApply() override;

 protected:
  void Fill() override;

 private:
  // Holds pointers into the frame settings, which must outlive the page.
  OptionList m_options;
};

// Chooses between automatic and fixed zoom; the percentage, window size and enabling depend on
// that choice.
class PPZoom : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 216;
  static constexpr int kAutomatic = 1390;
  // Must stay next to kAutomatic: Fill passes the two as the first and last id of one radio group.
  static constexpr int kFixed = 1391;
  static constexpr int kPercent = 1389;
  static constexpr int kPercentLabel = 1392;
  static constexpr int kSameSize = 1393;
  static constexpr int kWidthLabel = 1394;
  static constexpr int kWidth = 1399;
  static constexpr int kHeightLabel = 1395;
  // Ids need to be unique only within a page; PPTools uses 1400 too.
  static constexpr int kHeight = 1400;
  static constexpr int kOptions = 1417;

  explicit PPZoom(const PreferenceTargets& targets);
  void OnApply() override;

 protected:
  void Fill() override;
  void UpdateEnabling() override;

 private:
  NumEdit m_percent;
  NumEdit m_width;
  NumEdit m_height;
  OptionList m_options;
};

// Edits six colours and the checkerboard's block size.
class PPDisplay : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 211;
  // Swatch and Edit button of the four selection colours and the two checker colours.
  struct Well {
    int swatch;
    int edit;
  };
  // Indexes 0 and 1 are the floating selection, 2 and 3 the selection, 4 the light and 5 the dark
  // checker colour.
  static constexpr std::array<Well, 6> kWells = {
      Well{1356, 1357}, Well{1156, 1088}, Well{1358, 1359}, Well{1157, 1089}, Well{1361, 1362}, Well{1158, 1090}};
  static constexpr int kCheckerWidth = 1367;
  static constexpr int kCheckerHeight = 1368;

  explicit PPDisplay(const PreferenceTargets& targets);
  void OnApply() override;

 protected:
  void Fill() override;
  void OnControl(int id) override;

 private:
  // Runs parallel to kWells, so both need the same length and order.
  std::array<CtlSwatch, 6> m_swatches;
  NumEdit m_checkerWidth;
  NumEdit m_checkerHeight;
};
