// The colour filters as the host gets them: CorvMain registers itself into a
// temporary registry and every filter comes through COM by CLSID or ProgID.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/contract/IColorFilter.h"
#include "plugins/colorfilters/tests/helpers/RecordingSurface.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

class ServedFilterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Null (and a test failure) when the server does not make it.
  IColorFilter* Make(REFCLSID clsid);
  IColorFilter* MakeByProgId(const char* progId);

  // The filter's values as the host pushes them before a run.
  static HRESULT PushInts(IColorFilter* filter, std::initializer_list<int32_t> values);
  static HRESULT PushValues(IColorFilter* filter, const std::vector<double>& values, const std::vector<bool>& isDouble);

 private:
  TemporaryRegistry registry_;
  ServerLibrary server_;
  std::vector<IColorFilter*> made_;
};

// A block over area whose coverage is the given value everywhere (the host's
// filter-dialog runs carry 0xFFFF), its colour channels 0.
struct TestBlock {
  TestBlock(const RECT& area, uint16_t coverage);
  TestBlock(const TestBlock&) = delete;
  TestBlock& operator=(const TestBlock&) = delete;
  FilterBlock block;
  std::vector<uint16_t> pixels;
  uint16_t* At(int32_t x, int32_t y);
};

// A cell whose every pixel comes from f(x, y, pixel).
template <typename Paint>
void PaintCell(RecordingSurface& surface, Paint paint) {
  for (int32_t y = 0; y < surface.height(); ++y) {
    for (int32_t x = 0; x < surface.width(); ++x) {
      uint16_t pixel[4] = {};
      paint(x, y, pixel);
      surface.SetPixel(x, y, pixel);
    }
  }
}
