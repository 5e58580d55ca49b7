// A value pane of a number field and a menu button of units: the delay,
// download-time, time, length and resolution panes. The pane hears the
// field's edits and the unit choices apart, and ignores both while it sets
// them itself.
#pragma once

#include <cstdint>

#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "pluginhost/ui/panes/ValuePane.h"

struct FieldUnitLayout {
  int fieldId;
  int buttonId;
  DWORD fieldStyle;
  DWORD buttonStyle;
};

class FieldUnitPane : public ValuePane {
 protected:
  FieldUnitPane(const FieldUnitLayout& layout, double minimum, double maximum, double value, uint32_t formatCode,
                int decimals, double smallStep, double largeStep, uint32_t fieldFlags)
      : m_layout(layout), m_field(minimum, maximum, value, formatCode, decimals, smallStep, largeStep, fieldFlags) {
    SetLayout({StretchedTo(layout.fieldId, layout.buttonId), AtRight(layout.buttonId)});
  }

  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
  void EnableControls(BOOL enable) override;

  // WM_INITDIALOG: makes the field and the button over their placeholders
  // with the offered units, then calls OnInitPane.
  virtual void OnInitPane() {}
  virtual void OnFieldEdited() = 0;
  virtual void OnUnitChosen() = 0;
  virtual bool FieldEnabledWith(BOOL paneEnabled) const { return paneEnabled != 0; }

  // The units the button offers; set before the window is made.
  void SetUnits(const MenuButtonChoice* units, int count);
  // The code of the selected unit, or -1 without units.
  int32_t UnitCode() const;
  // Selects the first unit with the code, silently; false when none has it.
  bool SelectUnitCode(int32_t code);
  // The field's value shown without a change notice.
  void ShowValue(double value, BOOL noClamp = FALSE);
  void EnableField(bool enable);
  // The field hidden and the button filling the pane; set before Create.
  void SetUnitOnly(bool unitOnly) { m_unitOnly = unitOnly; }

  FieldUnitLayout m_layout;
  NumEdit m_field;
  MenuButton m_units;

 private:
  void FillWithButton();

  bool m_unitOnly = false;
  const MenuButtonChoice* m_choices = nullptr;
  int m_choiceCount = 0;
};
