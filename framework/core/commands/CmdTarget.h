// Base of the application's command-state provider. It carries the named
// command table through which the keyboard-shortcut manager finds commands.
#pragma once

#include <cstdint>

// One row of a command table; the table ends with a row whose id is -1.
// In memory only: the name is a pointer to static text.
struct CmdTableEntry {
  const char* name;
  uint32_t command;
  uint32_t flags;
};

constexpr uint32_t kCmdTableEnd = 0xFFFFFFFFu;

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

 private:
  const CmdTableEntry* m_table = nullptr;
  uint32_t m_count = 0;
};
