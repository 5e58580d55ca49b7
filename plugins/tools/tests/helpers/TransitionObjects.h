// Transitions made straight from the class table, with stored values, and
// the three cells of one render.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ITransition.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/tools/tests/helpers/TransitionTestHost.h"

// A stored value: an int, or a double when the number has a fraction or is
// not finite, as the pages write them.
struct Stored {
  double number;
  bool isDouble;
};
inline Stored Int(double value) { return {value, false}; }
inline Stored Real(double value) { return {value, true}; }

class TransitionHandle {
 public:
  explicit TransitionHandle(REFCLSID clsid) : transition_(MakeFilter<ITransition>(clsid, IID_ITransition)) {}
  ~TransitionHandle() {
    if (transition_) transition_->Release();
  }
  TransitionHandle(const TransitionHandle&) = delete;
  TransitionHandle& operator=(const TransitionHandle&) = delete;

  ITransition* operator->() const { return transition_; }
  ITransition* get() const { return transition_; }

  HRESULT Set(std::initializer_list<Stored> values) { return Set(std::span<const Stored>(values.begin(), values.size())); }
  HRESULT Set(std::span<const Stored> values) {
    ParamValue params[8];
    int32_t count = 0;
    for (const Stored& value : values) {
      ParamValue& param = params[count++];
      if (value.isDouble) {
        param.SetType(kParamDouble);
        param.d = {value.number, 0, 360};
      } else {
        param.SetType(kParamInt);
        param.i = {static_cast<int32_t>(value.number), 0, 100};
      }
    }
    return transition_->SetParams(params, count, FALSE);
  }

 private:
  ITransition* transition_;
};

// Start, end and output cells of one size and depth.
struct RenderCells {
  RenderCells(int32_t width, int32_t height, bool deep = false)
      : start(width, height, deep), end(width, height, deep), out(width, height, deep) {}

  HRESULT Render(ITransition* transition, TransitionTestHost& host, float t, float scale = 1.0f) {
    return transition->Render(&host, t, scale, 0, 1, start.width, start.height, start.handle(), end.handle(),
                              out.handle());
  }

  TestCell start;
  TestCell end;
  TestCell out;
};
