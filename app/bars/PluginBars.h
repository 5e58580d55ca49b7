// The main frame's bars whose buttons are plug-ins: the Draw tools and
// Selection tools bars and the recent filters, made from the catalogue, and
// the chosen tool shown pressed on its bar.
#pragma once

#include <memory>

#include "app/bars/CommandBarFactory.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tools/ToolChoice.h"
#include "views/bars/CommandBars.h"

class PluginBarsFactory final : public CommandBarFactory {
 public:
  explicit PluginBarsFactory(PluginCatalog& catalog) : m_catalog(catalog) {}

  // Null for a kind of no plug-in bar, or a catalogue without such plug-ins.
  std::unique_ptr<IDockWin> CreateBar(CommandBarKind kind, const CommandBarDescription& description) override;

 private:
  PluginCatalog& m_catalog;
};

// The chosen tool's button is pressed on its bar and every other tool
// button released; with no tool chosen all are released.
void PressChosenTool(const CommandBars& bars, PluginCatalog& catalog, const ToolChoice& choice);
