// Tools made directly from the class table, and a stroke driven through one.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "platform/kernel.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ITool.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/tools/tests/helpers/ToolTestHost.h"

// The tool with its one reference, in the mode given; null when unknown.
// The program's common strings (the key names) are loaded first.
inline ITool* MakeTool(REFCLSID clsid, uint32_t mode = 0x100) {
  CommonStrings::Module().Load(GetModuleHandleA(nullptr));
  ITool* tool = MakeFilter<ITool>(clsid, IID_ITool);
  if (tool) {
    HostInfo info{};
    info.category = mode;
    tool->SetHostInfo(&info);
  }
  return tool;
}

// A press, moves and a release at whole pixels, all with the same flags.
inline void Drag(ITool* tool, ToolTestSurface& surface, ToolTestView& view, const std::vector<POINT>& pixels,
                 uint32_t flags, uint32_t upFlags) {
  const POINT aux{0, 0};
  tool->MouseDown(&surface, &view, &pixels.front(), &aux, flags);
  for (size_t n = 1; n + 1 < pixels.size(); ++n) tool->MouseMove(&surface, &view, &pixels[n], &aux, flags);
  tool->MouseUp(&surface, &view, &pixels.back(), &aux, upFlags);
}

// A tool of the given class on the stack, in Tool mode, whose commits the
// test surface replays.
template <typename Tool>
class ToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    HostInfo info{};
    info.category = 0x100;
    tool_.SetHostInfo(&info);
    surface_.tool = &tool_;
  }
  Tool tool_{nullptr};
  ToolTestSurface surface_;
  ToolTestView view_;
};
