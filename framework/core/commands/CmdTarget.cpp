#include "framework/core/commands/CmdTarget.h"

#include <cstring>

int CmdTarget::SetCommandTable(const CmdTableEntry* table) {
  m_table = table;
  m_count = 0;
  while (table && table[m_count].command != kCmdTableEnd) {
    ++m_count;
  }
  return 0;
}

const CmdTableEntry* CmdTarget::FindCommand(const char* name) const {
  if (!name) {
    return nullptr;
  }
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_table[i].name && std::strcmp(m_table[i].name, name) == 0) {
      return &m_table[i];
    }
  }
  return nullptr;
}

int32_t CmdTarget::QueryState(uint32_t, uint32_t) { return 1; }
