// The base of the selection modifiers: the ISelectionFilter chain except the
// page and Apply, which each modifier supplies. A modifier holds one value.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ISelectionFilter.h"
#include "plugins/tools/selection/SettingsFamilyBase.h"
#include "plugins/tools/selection/StoredValue.h"

struct SelectionFilterDescriptor {
  uint32_t nameId;
  uint32_t dialogId;
};

class SelectionFilterBase : public SettingsFamilyBase<ISelectionFilter> {
 public:
  SelectionFilterBase(IUnknown* outer, const SelectionFilterDescriptor& descriptor);

 protected:
  // The value as an integer, whatever type it arrived as.
  int32_t Value() const { return StoredInt(value_); }

 private:
  ParamValue value_;
};
