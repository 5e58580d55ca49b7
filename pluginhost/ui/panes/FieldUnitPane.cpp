/*
 * Joins a number field and a unit button into one pane and passes their notifications to the
 * derived class as two separate events. Units are handled by code, while the button works by
 * index; UnitCode and SelectUnitCode translate between them.
 */
#include "pluginhost/ui/panes/FieldUnitPane.h"

#include "platform/notify.h"

// Keeps the pointer without copying, so the array must outlive the pane.
void FieldUnitPane::SetUnits(const MenuButtonChoice* units, int count) {
  m_choices = units;
  m_choiceCount = count;
  if (m_units.GetHandle()) m_units.SetItems(units, count);
}

int32_t FieldUnitPane::UnitCode() const {
  const int index = m_units.GetCurSel();
  return index >= 0 && index < m_choiceCount ? m_choices[index].code : -1;
}

// Restores the earlier m_updating, so it can be called from within another silent update.
bool FieldUnitPane::SelectUnitCode(int32_t code) {
  for (int i = 0; i < m_choiceCount; ++i) {
    if (m_choices[i].code == code) {
      const uint32_t was = m_updating;
      m_updating = 1;
      m_units.SetCurSel(i);
      m_updating = was;
      return true;
    }
  }
  return false;
}

void FieldUnitPane::ShowValue(double value, BOOL noClamp) {
  const uint32_t was = m_updating;
  m_updating = 1;
  m_field.SetValue(value, noClamp);
  m_updating = was;
}

void FieldUnitPane::EnableField(bool enable) {
  if (m_field.GetHandle()) EnableWindow(m_field.GetHandle(), enable);
}

void FieldUnitPane::EnableControls(BOOL enable) {
  EnableField(FieldEnabledWith(enable));
  if (m_units.GetHandle()) EnableWindow(m_units.GetHandle(), enable);
}

// Does nothing unless the pane is unit-only and the button exists, so an early WM_SIZE is
// harmless.
void FieldUnitPane::FillWithButton() {
  if (!m_unitOnly || !m_units.GetHandle()) return;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  MoveWindow(m_units.GetHandle(), 0, 0, client.right, client.bottom, TRUE);
}

BOOL FieldUnitPane::OnPaneMessage(HWND window, UINT message, WPARAM, LPARAM lParam, INT_PTR* result) {
  if (message == WM_INITDIALOG) {
    m_field.CreateInPlace(static_cast<UINT>(m_layout.fieldId), window, m_layout.fieldStyle);
    m_units.SetItems(m_choices, m_choiceCount);
    m_units.CreateInPlace(window, static_cast<UINT>(m_layout.buttonId), m_layout.buttonStyle);
    if (m_unitOnly) ShowWindow(m_field.GetHandle(), SW_HIDE);
    FillWithButton();
    OnInitPane();
    // Lowered after OnInitPane, so the values set there are not reported as edits.
    m_updating = 0;
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_SIZE) {
    FillWithButton();
    // Reported as unhandled, so resizing can be processed further.
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code != kPaneChanged || m_updating) return TRUE;
    if (header->idFrom == static_cast<UINT_PTR>(m_layout.fieldId)) OnFieldEdited();
    if (header->idFrom == static_cast<UINT_PTR>(m_layout.buttonId)) OnUnitChosen();
    return TRUE;
  }
  return FALSE;
}
