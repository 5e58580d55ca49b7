// A combo of named presets with Delete and Save buttons, through which a
// dialog keeps named copies of its settings record in the preset store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/layout/DlgLayout.h"
#include "framework/controls/presets/PresetGroup.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/presets/PresetOwner.h"

class PresetPane : public Dialog {
 public:
  static constexpr UINT kTemplateId = 118;
  static constexpr int kLabelId = 1100;
  static constexpr int kComboId = 1033;
  static constexpr int kToolbarId = 1236;
  static constexpr UINT kDeleteCommand = 14978;
  static constexpr UINT kSaveCommand = 14979;
  static constexpr UINT kButtonsBitmap = 156;
  // Flags: the label loses its first character (its mnemonic marker).
  static constexpr uint32_t kNoMnemonic = 0x1;

  explicit PresetPane(uint32_t flags, PresetStore* store = ModulePresetStore());
  ~PresetPane() override;

  // Before Create: the group whose presets the pane shows, and its owner.
  void SetOwnerSettings(uint32_t groupId, PresetOwner* owner);
  // The parent positions the pane.
  Status Create(HWND parent, UINT controlId) { return CreateModeless(kTemplateId, parent, controlId); }

  void SetModified(BOOL modified);
  BOOL IsModified() const;
  // 0x40002 when only the edited entry of that name exists (nothing changes).
  Status SelectByName(const char* name);
  // 0x40002 for "(Untitled)", an edited entry or no selection.
  Status GetSelectedName(std::string& name) const;
  BOOL HasPreset(const char* name) const;

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The group goes back to the store.
  void OnDestroy() override;

  const PresetGroup* Group() const { return m_presets.get(); }

 private:
  void OnInitDialog(HWND window);
  void MakeToolbar(HWND window);
  void FillCombo();
  void ApplySelected();
  void SaveAs();
  void Delete(bool ask);
  void EnableDelete(bool enable);
  void SetMark(int index, bool marked);
  bool IsMarked(int index) const;
  int FindExact(const std::string& text) const;
  HWND Combo() const;

  std::unique_ptr<PresetGroup> m_presets;
  PresetStore* m_store;
  DockToolbar m_toolbar;
  DlgLayout m_layout;
  uint32_t m_flags;
  PresetOwner* m_owner = nullptr;
  int32_t m_current = -1;
  uint32_t m_updating = 0;
};
