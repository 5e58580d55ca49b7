// Option menu items bound straight to settings variables: executing one
// toggles its variable or stores a value into it, and its state shows
// whether the variable is set, without a handler of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"

enum CmdBindingKind : uint32_t { kBindToggle = 0, kBindValue = 1 };

// In memory only, in natural layout.
struct CmdBinding {
  uint32_t command;
  uint32_t kind;
  uint32_t* variable;
  uint32_t size;         // 4 for every binding
  uint32_t changeFlags;  // handed on to the listener
  uint32_t value;        // stored by a kBindValue binding
};
static_assert(sizeof(CmdBinding) == 32);

class CmdBindings {
 public:
  virtual ~CmdBindings() = default;

  Status AddBindings(const CmdBinding* records, uint32_t count);
  // 1 when the command is bound (and its first binding was applied), else 0.
  int Execute(uint32_t command);
  // Whether the command is bound; the state word of its first binding.
  bool QueryState(uint32_t command, int32_t& state) const;

 protected:
  // Told after every executed binding; the preferences apply its flags.
  virtual void OnChanged(uint32_t, const CmdBinding&) {}

 private:
  const CmdBinding* Find(uint32_t command) const;

  std::vector<CmdBinding> m_bindings;
};
