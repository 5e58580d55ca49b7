// The main frame's Current Colors bar: made by the frame's bar factory,
// listening to the current colours for its whole life, answering for the
// frame's outline and fill filters, and kept reachable so the frame can
// refresh its wells and filter icons.
#pragma once

#include <memory>

#include "app/bars/CommandBarFactory.h"
#include "panels/dock/CurColorsBar.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tools/ToolChoice.h"

class ColorsBarFactory final : public CommandBarFactory, public CurColorsBarHost {
 public:
  ColorsBarFactory(CurrentColors& colors, CurrentColorsHost& frame, ToolChoice& choice, PluginCatalog& catalog)
      : m_colors(colors), m_frame(frame), m_choice(choice), m_catalog(catalog) {}
  ~ColorsBarFactory();
  ColorsBarFactory(const ColorsBarFactory&) = delete;
  ColorsBarFactory& operator=(const ColorsBarFactory&) = delete;

  // One bar at a time, docked as described and listening.
  std::unique_ptr<IDockWin> CreateBar(CommandBarKind kind, const CommandBarDescription& description) override;
  // Null before the bar is made and after it is let go.
  CurColorsBar* Bar() { return m_bar; }
  void UpdateWells();
  // After the outline or fill filter changed.
  void UpdateFilterIcons();

  // CurColorsBarHost
  CurrentColors& Colors() override { return m_colors; }
  uint32_t FilterState(uint32_t which) override;
  bool FilterBitmap(uint32_t which, HBITMAP* bitmap) override;
  void SelectSolidFilter(uint32_t which) override { m_frame.SelectSolidFilter(which); }
  DocData* ActiveContent() override { return m_frame.ActiveContent(); }

 private:
  class ListeningBar;

  // The catalogue entry of the outline (0) or fill (1) filter; null without one.
  PluginEntry* FilterEntry(uint32_t which) const;
  void Forget(CurColorsBar* bar);

  CurrentColors& m_colors;
  CurrentColorsHost& m_frame;
  ToolChoice& m_choice;
  PluginCatalog& m_catalog;
  CurColorsBar* m_bar = nullptr;
};
