// The eight tool panels of the main frame, made in one step: where each goes
// on the very first start, which share a page holder, which start hidden
// until they have a placement of their own, and the order of their
// destruction. Later starts restore every stored placement.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "operations/base/ToolSlots.h"
#include "panels/dock/ColorPickerEdit.h"
#include "panels/dock/DockPanel.h"
#include "panels/dock/LayerAttributesPane.h"

class PluginPanel;

class CurrentColors;

enum class PanelId : uint32_t {
  kLayers,
  kColorEditor,
  kSwatches,
  kColorChooser,
  kBrush,
  kTool,
  kOutline,
  kFill,
};
constexpr size_t kPanelCount = 8;

struct DockPanelRow {
  PanelId id;
  UINT title;
  UINT templateId;
  int32_t icon;
  uint32_t dockFlags;  // the first site: 0 floating, 2 the right station, 16 a page
  POINT floating;
  PanelId joins;  // the panel whose holder a page joins (itself: none)
  bool hiddenUntilPlaced;
};

class DockPanelSet final : public ColorInfoPanes {
 public:
  // In the order of creation.
  static const std::array<DockPanelRow, kPanelCount>& Rows();

  DockPanelSet() = default;
  DockPanelSet(const DockPanelSet&) = delete;
  DockPanelSet& operator=(const DockPanelSet&) = delete;
  ~DockPanelSet() { Destroy(); }

  // The frame calls it once, after its docking, bars and status bar exist
  // and before the colours first notify; the colour panels become their
  // listeners, Color Editor first. The Layers panel submits its changes
  // through the submitter.
  void Create(CurrentColors& colors, LayerAttributesSubmitter& layerChanges);
  // The colour panels stop listening; Color Editor and Layers go first, then
  // the others in their order; the caption icons go with them.
  void Destroy();
  DockPanel* Get(PanelId id) const { return m_panels[static_cast<size_t>(id)].get(); }
  // The panel of a tool slot: its window is the slot's panel, it is the
  // slot's plug-in site. Null before Create.
  PluginPanel* ToolSlotPanel(ToolSlots::Slot slot) const;

  // The colour texts of the Color Chooser's and the Swatches panel's
  // information panes, in that order, follow the display preferences.
  void RefreshColorInfoPanes() override;
  // The Color Editor takes the display type and format; nothing without it.
  void FollowColorEditor();

 private:
  std::array<std::unique_ptr<DockPanel>, kPanelCount> m_panels;
  CurrentColors* m_colors = nullptr;
  bool m_created = false;
};
