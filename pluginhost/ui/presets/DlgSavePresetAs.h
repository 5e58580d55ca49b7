// Asks for the name a preset is saved under and where a new one goes in the
// list; remembers the placement for the next time, from any preset pane.
#pragma once

#include <cstdint>
#include <string>

#include "framework/controls/presets/PresetGroup.h"
#include "framework/core/dialogs/Dialog.h"

class DlgSavePresetAs : public Dialog {
 public:
  static constexpr UINT kTemplateId = 125;
  static constexpr int kNameId = 1039;
  static constexpr int kAfterCurrentId = 1451;
  static constexpr int kAtEndId = 1450;
  enum Placement : uint32_t { kAtEnd = 0, kAfterCurrent = 1 };

  // An offered name with the edited mark keeps only what comes before it.
  DlgSavePresetAs(const char* offeredName, const PresetGroup& presets);

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // The combo's text when the dialog went, whatever the answer.
  const std::string& GetName() const { return m_name; }
  uint32_t GetPlacement() const { return m_placement; }

 private:
  void OnInitDialog(HWND window);
  void OnEditChange(HWND window);
  void OnSelChange(HWND window);
  void OnOk(HWND window);

  std::string m_name;
  const PresetGroup& m_presets;
  uint32_t m_placement = kAtEnd;
};
