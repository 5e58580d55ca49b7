// Keyboard shortcuts read from the key file (section "KeyboardLayout": lines
// such as "<Ctrl-Shift-F5>=FileNew()"), turned into commands as keys are
// pressed, and shown beside the menu items they run.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/String.h"
#include "framework/core/app/Application.h"
#include "framework/core/commands/CmdRecord.h"
#include "framework/core/commands/CmdTarget.h"
#include "platform/messages.h"
#include "platform/types.h"

constexpr Status kStatusMalformedShortcut = 0x30001;
constexpr uint32_t kShortcutShift = 1;
constexpr uint32_t kShortcutCtrl = 2;
constexpr uint32_t kShortcutAlt = 4;
constexpr UINT kMsgShortcutCommand = 2107;
constexpr UINT kMsgBeforeShortcut = 2129;
constexpr int32_t kCommandUnknown = static_cast<int32_t>(0x80000000u);

// The command processor a shortcut's command record is handed to.
class ShortcutProcessor {
 public:
  virtual ~ShortcutProcessor() = default;
  virtual Status Execute(CmdRecord* record, uint32_t mode) = 0;
};

struct ShortcutEntry {
  virtual ~ShortcutEntry() = default;

  uint32_t modifiers = 0;
  String keyName;
  uint32_t command = 0;
  uint32_t commandFlag = 0;
  String argument;
};

// The message loop's shortcut manager: it finds commands in the target's
// table, asks their state and hands them to the processor.
class ShortcutKeys : public IShortcutTranslator {
 public:
  ShortcutKeys();
  ~ShortcutKeys() override;

  Status SetCmdTarget(CmdTarget* commands);
  void SetProcessor(ShortcutProcessor* processor) { m_processor = processor; }
  // Lines that do not parse are skipped; a missing file gives no shortcuts.
  Status LoadFile(const char* path);
  // 0, or 0x30001 for a malformed line or an unknown command.
  Status Add(const char* keys, const char* command);
  // 1 when the key press was taken (run, or swallowed for a disabled command).
  BOOL Translate(const MSG* message, ShortcutProcessor* processor);
  BOOL Translate(const MSG* message) override { return Translate(message, m_processor); }
  // Writes "<tab><shortcut>" after every item of the menu and its submenus
  // that has a shortcut.
  Status AnnotateMenu(HMENU menu) override;
  // The first shortcut of the command, as "Shift-Ctrl-Alt-Key"; 0x40002 when none.
  Status GetShortcutText(uint32_t command, String& text) const;

  int32_t GetCount() const { return m_entries.GetCount(); }
  const ShortcutEntry* GetAt(int32_t index) const { return m_entries.GetAt(index); }

 private:
  const ShortcutEntry* Find(uint32_t modifiers, const char* keyName) const;
  BOOL Run(const ShortcutEntry& entry, ShortcutProcessor* processor);

  CmdTarget* m_commands = nullptr;
  ShortcutProcessor* m_processor = nullptr;
  ObjPtrArray<ShortcutEntry> m_entries;
};

// Finds the key file among the user files (it is never asked about) and
// loads its shortcuts.
Status LoadShortcutFile(ShortcutKeys& keys, const char* fileName);
