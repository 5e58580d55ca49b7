// Keyboard shortcuts read from the key file (section "KeyboardLayout": lines
// such as "<Ctrl-Shift-F5>=FileNew()"), turned into commands as keys are
// pressed, and shown beside the menu items they run.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/String.h"
#include "framework/core/commands/CmdRecord.h"
#include "platform/messages.h"
#include "platform/types.h"

constexpr Status kStatusMalformedShortcut = 0x30001;
constexpr uint32_t kShortcutShift = 1;
constexpr uint32_t kShortcutCtrl = 2;
constexpr uint32_t kShortcutAlt = 4;
constexpr UINT kMsgShortcutCommand = 2107;
constexpr UINT kMsgBeforeShortcut = 2129;
constexpr int32_t kCommandUnknown = static_cast<int32_t>(0x80000000u);

// The command table and command states of the program's command target.
class ShortcutCommands {
 public:
  virtual ~ShortcutCommands() = default;
  // The command's id and the flag of its table row (nonzero: it runs without
  // cancelling the mouse capture or warning the focus window).
  virtual bool FindCommand(const char* name, uint32_t* command, uint32_t* flag) = 0;
  // A command-state word; kCommandUnknown when the target does not know it.
  virtual int32_t QueryState(uint32_t command, uint32_t queryFlags) = 0;
};

// The command processor a shortcut's command record is handed to.
class ShortcutProcessor {
 public:
  virtual ~ShortcutProcessor() = default;
  virtual Status Execute(CmdRecord* record, uint32_t mode) = 0;
};

// The name of the key a key message's lParam describes, as GetKeyNameTextA
// spells it; the module plugs that in.
using KeyNameReader = int (*)(LONG lParam, LPSTR buffer, int size);

struct ShortcutEntry {
  virtual ~ShortcutEntry() = default;

  uint32_t modifiers = 0;
  String keyName;
  uint32_t command = 0;
  uint32_t commandFlag = 0;
  String argument;
};

class ShortcutKeys {
 public:
  ShortcutKeys();
  virtual ~ShortcutKeys();

  Status SetCmdTarget(ShortcutCommands* commands);
  // Lines that do not parse are skipped; a missing file gives no shortcuts.
  Status LoadFile(const char* path);
  // 0, or 0x30001 for a malformed line or an unknown command.
  Status Add(const char* keys, const char* command);
  // 1 when the key press was taken (run, or swallowed for a disabled command).
  BOOL Translate(const MSG* message, ShortcutProcessor* processor);
  // Writes "<tab><shortcut>" after every item of the menu and its submenus
  // that has a shortcut.
  Status AnnotateMenu(HMENU menu);
  // The first shortcut of the command, as "Shift-Ctrl-Alt-Key"; 0x40002 when none.
  Status GetShortcutText(uint32_t command, String& text) const;

  int32_t GetCount() const { return m_entries.GetCount(); }
  const ShortcutEntry* GetAt(int32_t index) const { return m_entries.GetAt(index); }

  static void SetKeyNameReader(KeyNameReader reader);

 private:
  const ShortcutEntry* Find(uint32_t modifiers, const char* keyName) const;
  BOOL Run(const ShortcutEntry& entry, ShortcutProcessor* processor);

  ShortcutCommands* m_commands = nullptr;
  ObjPtrArray<ShortcutEntry> m_entries;
};

// Finds the key file among the user files (it is never asked about) and
// loads its shortcuts.
Status LoadShortcutFile(ShortcutKeys& keys, const char* fileName);
