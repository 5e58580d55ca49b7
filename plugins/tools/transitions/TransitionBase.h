// The base of the transitions: the ITransition chain except the page and
// Render, which each transition supplies. Begin and End keep no state; every
// Render depends only on its arguments and the values it reads at its start.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ITransition.h"
#include "plugins/tools/selection/SettingsFamilyBase.h"

struct TransitionDescriptor {
  uint32_t nameId;
  uint32_t dialogId;
  int32_t paramCount;
};

class TransitionBase : public SettingsFamilyBase<ITransition> {
 public:
  TransitionBase(IUnknown* outer, const TransitionDescriptor& descriptor, ParamValue* params);

  HRESULT Begin() override { return S_OK; }
  HRESULT End() override { return S_OK; }
};
