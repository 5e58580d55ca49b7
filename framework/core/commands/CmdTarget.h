// Base of the application's command-state provider. It carries the named
// command table through which the keyboard-shortcut manager finds commands.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

// One row of a command table; the table ends with a row whose id is -1.
// In memory only: the name is a pointer to static text.
struct CmdTableEntry {
  const char* name;
  uint32_t command;
  uint32_t flags;
};

constexpr uint32_t kCmdTableEnd = 0xFFFFFFFFu;

// State-word bits.
constexpr int32_t kCmdEnabled = 1;
constexpr int32_t kCmdChecked = 2;
constexpr int32_t kCmdRadio = 0x40000000;
// Query flag: the state is asked for a toolbar button.
constexpr uint32_t kQueryForToolbar = 1;

// Writes a state word into the menu item at position: MFS_GRAYED when not
// enabled, MFS_CHECKED when checked, and with withRadio the radio mark for
// bit 30. A negative state leaves the item as it is.
void ApplyMenuState(HMENU menu, int position, int32_t state, bool withRadio);

// The toolbar controls whose buttons follow the command states (the main
// frame's toolbars).
class ToolbarSource {
 public:
  virtual ~ToolbarSource() = default;
  virtual int32_t GetToolbarCount() const = 0;
  virtual HWND GetToolbarControl(int32_t index) const = 0;
};

class CmdTarget {
 public:
  virtual ~CmdTarget() = default;

  // Stores the table and counts its rows up to the end row; answers 0.
  int SetCommandTable(const CmdTableEntry* table);
  // The row whose name equals name byte for byte, or null.
  const CmdTableEntry* FindCommand(const char* name) const;
  const CmdTableEntry* GetCommandTable() const { return m_table; }
  uint32_t GetCommandCount() const { return m_count; }

  // The command-state word: bit 0 enabled, bit 1 checked, bit 30 radio mark,
  // negative when there is no state. Query flags: 1 for a toolbar button,
  // 2 when only whether it is enabled is asked. The base enables everything.
  virtual int32_t QueryState(uint32_t command, uint32_t queryFlags);
  // The states of every item of the menu and of its submenus, in one call.
  // The frame rebuilds its recent-file items before it calls this. Answers 0.
  virtual Status UpdateMenu(HMENU menu);
  // The states of every button of one toolbar control; the other state bits
  // of a button (such as TBSTATE_WRAP) are kept. Answers 0.
  Status UpdateToolbar(HWND toolbar);
  // Every toolbar of the source, on the periodic tick. Answers 0.
  virtual Status UpdateToolbars();
  // Not owned; the main frame sets itself while it lives.
  void SetToolbarSource(const ToolbarSource* source) { m_toolbarSource = source; }
  const ToolbarSource* GetToolbarSource() const { return m_toolbarSource; }

 private:
  const CmdTableEntry* m_table = nullptr;
  uint32_t m_count = 0;
  const ToolbarSource* m_toolbarSource = nullptr;
};
