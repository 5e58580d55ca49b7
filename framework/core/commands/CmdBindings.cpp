/*
 * Keeps the bindings in one list and works straight on the variables they point to, so those
 * variables must outlive the object. Execute and QueryState both go through Find, where the
 * binding added first wins for a repeated command.
 */
#include "framework/core/commands/CmdBindings.h"

#include "framework/core/commands/CmdTarget.h"

Status CmdBindings::AddBindings(const CmdBinding* records, uint32_t count) {
  m_bindings.insert(m_bindings.end(), records, records + count);
  return 0;
}

const CmdBinding* CmdBindings::Find(uint32_t command) const {
  for (const CmdBinding& binding : m_bindings) {
    if (binding.command == command) return &binding;
  }
  return nullptr;
}

int CmdBindings::Execute(uint32_t command) {
  const CmdBinding* binding = Find(command);
  if (binding == nullptr) return 0;
  if (binding->kind == kBindToggle) {
    *binding->variable = *binding->variable == 0 ? 1 : 0;
  } else if (binding->kind == kBindValue) {
    *binding->variable = binding->value;
  } else {
    // An unknown kind counts as handled but changes nothing and skips OnChanged.
    return 1;
  }
  OnChanged(command, *binding);
  return 1;
}

bool CmdBindings::QueryState(uint32_t command, int32_t& state) const {
  const CmdBinding* binding = Find(command);
  if (binding == nullptr) return false;
  if (binding->kind == kBindToggle) {
    state = kCmdEnabled | (*binding->variable != 0 ? kCmdChecked : 0);
  } else if (binding->kind == kBindValue) {
    // Of several bindings sharing a variable, the one whose value equals it is checked: with
    // values 0, 1, 2 and the variable at 1, the second.
    state = kCmdRadio | kCmdEnabled | (*binding->variable == binding->value ? kCmdChecked : 0);
  } else {
    state = kCmdEnabled;
  }
  return true;
}
