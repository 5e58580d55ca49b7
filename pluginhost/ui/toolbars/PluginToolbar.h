// A toolbar whose buttons are the plug-ins of a category, each showing the
// image the plug-in gives for that category and sending the command of its
// menu item: the main frame's Draw tools, Selection tools and Filters bars.
// Its tooltip and status texts are the plug-ins' names with their keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/core/mdi/DockHost.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "views/frame/CommandBarDescription.h"

class PluginToolbar : public DockToolbar {
 public:
  static constexpr uint32_t kToolCategory = 0x100;
  static constexpr uint32_t kSelectionCategory = 0x200;

  explicit PluginToolbar(BOOL embedded = FALSE);
  ~PluginToolbar() override;

  // Before the toolbar window is made; a toolbar with buttons stays as it
  // is. 0x40002 when the images cannot be drawn.
  Status Build(PluginCatalog& catalog, uint32_t category, uint32_t kindMask, BOOL large, uint32_t firstCommand);
  // Effect, Color Adjustment, Deformation and Render, each group after a separator.
  Status BuildFilters(PluginCatalog& catalog, BOOL large);
  // "status\ntooltip": the plug-in's name with its key, else the string table's text.
  Status GetButtonText(String& out, UINT command);
  Status GetCommandText(String& text, UINT command) override { return GetButtonText(text, command); }

  const std::vector<TBBUTTON>& Buttons() const { return m_rows; }
  HBITMAP Strip() const { return m_strip; }

 private:
  struct Group {
    uint32_t category;
    uint32_t firstCommand;
  };
  Status BuildGroups(PluginCatalog& catalog, const Group* groups, int groupCount, uint32_t kindMask, BOOL large,
                     int count, bool fixedButtons);

  PluginCatalog* m_catalog = nullptr;
  std::vector<TBBUTTON> m_rows;
  HBITMAP m_strip{};
};

// The frame's factory for its plug-in bars (DrawTools, SelectionTools,
// Filters): a docked toolbar made in the frame, or null when it cannot be.
std::unique_ptr<IDockWin> CreatePluginToolbar(PluginCatalog& catalog, CommandBarKind kind,
                                              const CommandBarDescription& description, const String& title);
