// The selection modifiers made straight from the class table, with a value.
#pragma once

#include <gtest/gtest.h>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

class ModifierHandle {
 public:
  explicit ModifierHandle(REFCLSID clsid) : filter_(MakeFilter<ISelectionFilter>(clsid, IID_ISelectionFilter)) {}
  ~ModifierHandle() {
    if (filter_) filter_->Release();
  }
  ModifierHandle(const ModifierHandle&) = delete;
  ModifierHandle& operator=(const ModifierHandle&) = delete;

  ISelectionFilter* operator->() const { return filter_; }
  ISelectionFilter* get() const { return filter_; }

  // Sets the single integer value the way stored values arrive.
  HRESULT SetValue(int32_t value) {
    ParamValue param;
    param.SetType(kParamInt);
    param.i = {value, 0, 100};
    return filter_->SetParams(&param, 1, FALSE);
  }

 private:
  ISelectionFilter* filter_;
};
