// What the pages of the Preferences sheet share: the settings they edit, a
// fill on creation during which the controls' own notices are ignored, and
// the option lists whose check items stand for 32-bit preference fields.
#pragma once

#include <cstdint>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/docking/DockingSettings.h"
#include "framework/core/dialogs/CheckListView.h"
#include "framework/core/dialogs/PropSheet.h"
#include "framework/core/settings/DisplaySettings.h"
#include "framework/core/settings/KernelSettings.h"
#include "pluginhost/catalog/PluginCatalog.h"

class WorkspaceWindow;
#include "platform/window.h"

// Everything the sheet writes on OK; nothing is written elsewhere.
struct PreferenceTargets {
  FrameSettings* frame = nullptr;
  KernelSettings* kernel = nullptr;
  DisplaySettings* display = nullptr;
  DockingSettings* docking = nullptr;
  // The import filters the file associations page lists; none leaves it out.
  const PluginCatalog* catalog = nullptr;
  // Its links are made again when the General page applies; may be null.
  WorkspaceWindow* workspace = nullptr;
};

// The pages' value fields.
constexpr DWORD kValueFieldStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
// A value field's number, cut to a whole one.
inline uint32_t WholeValue(const NumEdit& field) { return static_cast<uint32_t>(field.GetValue()); }

class PreferencePage : public PropPage {
 public:
  PreferencePage(UINT templateId, const PreferenceTargets& targets) : PropPage(templateId), m_targets(targets) {}

  BOOL OnInitPage() final;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Fills the controls from the settings.
  virtual void Fill() = 0;
  // A control changed: by default only the enabling follows.
  virtual void OnControl(int id);
  virtual void UpdateEnabling() {}

  void SetCheck(int id, bool checked);
  bool IsChecked(int id) const;
  void Enable(int id, bool enabled);

  PreferenceTargets m_targets;

 private:
  bool m_initialising = false;
};

// A check list standing in for a row of on/off preference fields.
class OptionList {
 public:
  struct Option {
    const char* text;
    uint32_t* field;
  };

  Status Create(HWND page, UINT controlId, std::vector<Option> options);
  // Field values back from the check states: 1 or 0.
  void Store() const;
  CheckListView& View() { return m_view; }

 private:
  CheckListView m_view;
  std::vector<Option> m_options;
};
