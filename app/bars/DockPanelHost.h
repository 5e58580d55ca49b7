// The main frame's side of its dock panels: the panel set that makes the
// eight panels in one step and lets them go, the page toggles that show and
// hide them, and the layer list the frame answers for.
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/mdi/DockHost.h"

class LayerPanel;

enum class DockPanelId : uint32_t { Layers, ColorEditor, Swatches, ColorChooser, Brush, Tool, Outline, Fill };

// The tool panels module builds the set; the frame holds one.
class FramePanelSet {
 public:
  // After the docking, the command bars and the main status bar exist.
  virtual void CreateDockPanels() = 0;
  virtual void DestroyDockPanels() = 0;
  // Null when the panel was not made.
  virtual IDockWin* Panel(DockPanelId panel) = 0;
  // The Layers panel's list; null without it.
  virtual LayerPanel* LayerList() = 0;

 protected:
  ~FramePanelSet() = default;
};

// The page toggles 14998 to 15003, 15005 and 15011, by command id.
constexpr uint32_t kPageCommandFirst = 14998;
constexpr uint32_t kPageCommandLast = 15011;

// The panel a page toggle names; false for other ids.
bool PanelOfPageCommand(uint32_t command, DockPanelId& panel);

class DockPanelHost {
 public:
  // Not owned; without a set the frame has no panels.
  void SetPanelSet(FramePanelSet* set) { m_set = set; }
  void CreateDockPanels();
  void DestroyDockPanels();
  // Shows the toggle's panel when hidden and hides it when shown; a panel
  // that was not made is left alone. False for an id that is no toggle.
  bool TogglePage(uint32_t command);
  // Indexed by command id - 14998: whether the toggle's panel shows.
  void PageVisibility(std::array<bool, kPageCommandLast - kPageCommandFirst + 1>& visible) const;
  LayerPanel* LayerList() const { return m_set ? m_set->LayerList() : nullptr; }
  // Null when the panel was not made.
  IDockWin* Panel(DockPanelId panel) const { return m_set ? m_set->Panel(panel) : nullptr; }

 private:
  FramePanelSet* m_set = nullptr;
  bool m_created = false;
};
