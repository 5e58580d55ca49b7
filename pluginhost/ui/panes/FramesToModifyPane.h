// Three radio buttons in a group box: a single one, the selected ones or all
// of them. The frames pane and the layers pane differ in their ids.
#pragma once

#include <cstdint>

#include "framework/controls/layout/DlgLayoutRows.h"
#include "pluginhost/ui/panes/ValuePane.h"

struct ChoicePaneIds {
  UINT templateId;
  int groupId;
  int firstButtonId;
};

class ThreeChoicePane : public ValuePane {
 public:
  // The group box takes the pane's width.
  explicit ThreeChoicePane(const ChoicePaneIds& ids) : m_ids(ids) { SetLayout({Stretched(ids.groupId)}); }

  Status Create(HWND parent, UINT placeholderId) { return CreateInPlace(m_ids.templateId, parent, placeholderId); }
  // 0, 1 or 2; silent.
  void SetValue(uint32_t value);
  uint32_t GetValue() const { return m_value; }
  void EnableChoice(uint32_t value, BOOL enable);
  void SetLabel(const char* text);

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  void CheckValue();

  ChoicePaneIds m_ids;
  uint32_t m_value = 0;
};

// "Single frame", "Selected frames", "All frames".
class FramesToModifyPane : public ThreeChoicePane {
 public:
  FramesToModifyPane() : ThreeChoicePane({163, 1139, 1140}) {}
};

// "Single layer", "Selected layers", "All layers".
class LayersToModifyPane : public ThreeChoicePane {
 public:
  LayersToModifyPane() : ThreeChoicePane({162, 1135, 1136}) {}
};
