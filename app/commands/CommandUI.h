// The application's command-state provider: it answers the state of every
// command for menus, toolbars and shortcuts, rebuilds the dynamic menu parts
// whenever the menu bar opens, and refreshes the frame on every tick.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/commands/CommandStates.h"
#include "app/commands/DynamicMenus.h"
#include "app/commands/ProcessorShortcuts.h"
#include "framework/core/app/Application.h"
#include "framework/core/commands/CmdTarget.h"

// What the provider reads of the main frame; the frame implements it.
class CommandUISource {
 public:
  virtual ~CommandUISource() = default;
  virtual void Snapshot(CommandContext& context) = 0;
  // The option items bound to preference fields; false for another id.
  virtual bool OptionState(uint32_t id, int32_t& state) = 0;
  virtual String UndoText() = 0;
  virtual String RedoText() = 0;
  // The active picture document's layers for a list, top layer first; empty
  // without one.
  virtual std::vector<LayerMenuItem> LayerItems(const LayerMenuList& list) = 0;
  virtual std::vector<PluginMenuItem> PluginItems(const PluginMenuList& list) = 0;
  virtual std::vector<RepeatMenuItem> RepeatItems() = 0;
  // The tick's refresh of the frame: the reels of playing windows, the
  // current-colour wells, the selection icon and, when periodic, the
  // pending repaints.
  virtual void RefreshOnTick(uint32_t periodic) = 0;
};

class CommandUI : public CmdTarget, public TickHandler {
 public:
  explicit CommandUI(CommandUISource& source) : m_source(source) {}
  ~CommandUI() override;

  // Registers the named commands, installs the shortcuts of the key file,
  // run as records of the processor, and becomes the application's state
  // provider and tick handler. Answers the shortcut installation's status
  // (a warning included).
  Status Install(Application& application, const char* keyFileName, DocCommandProcessor& processor);

  int32_t QueryState(uint32_t command, uint32_t queryFlags) override;
  // The dynamic parts of every popup, then every item's state.
  Status UpdateMenu(HMENU menu) override;
  void OnTick(uint32_t periodic) override;

 private:
  void RebuildPopup(HMENU popup);
  void ApplyStates(HMENU menu);

  CommandUISource& m_source;
  Application* m_application = nullptr;
  std::unique_ptr<ProcessorShortcuts> m_shortcutRecords;
};
