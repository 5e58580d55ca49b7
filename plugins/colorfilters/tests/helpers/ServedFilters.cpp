/*
 * Starts COM for a test, registers the server and creates filters through COM, noting each one so
 * that teardown can release it. The push helpers build a temporary value array, hand it to
 * SetParams and destroy it again. TestBlock pairs a filter block with the buffer it points into.
 */
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

#include <string>

#include "pluginhost/contract/ContractIds.h"

void ServedFilterTest::SetUp() {
  // SUCCEEDED rather than S_OK, because COM answers S_FALSE when the thread is already
  // initialised.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  ASSERT_NE(server_.module(), HMODULE());
  ASSERT_EQ(server_.Register(), S_OK);
}

void ServedFilterTest::TearDown() {
  // Filters must go before CoUninitialize, which may unload the server holding their code. A test
  // therefore must not release what Make gave it.
  for (IColorFilter* filter : made_) filter->Release();
  made_.clear();
  CoUninitialize();
}

IColorFilter* ServedFilterTest::Make(REFCLSID clsid) {
  IColorFilter* filter = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IColorFilter, reinterpret_cast<void**>(&filter)),
            S_OK);
  if (filter) made_.push_back(filter);
  return filter;
}

IColorFilter* ServedFilterTest::MakeByProgId(const char* progId) {
  const std::string text(progId);
  // Widens character by character, which is right for ASCII ProgIDs only.
  const std::u16string wide(text.begin(), text.end());
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(wide.c_str(), &clsid), S_OK) << progId;
  return Make(clsid);
}

HRESULT ServedFilterTest::PushInts(IColorFilter* filter, std::initializer_list<int32_t> values) {
  // A double holds every int32_t exactly, so the detour through PushValues loses nothing.
  std::vector<double> numbers(values.begin(), values.end());
  return PushValues(filter, numbers, std::vector<bool>(numbers.size(), false));
}

HRESULT ServedFilterTest::PushValues(IColorFilter* filter, const std::vector<double>& values,
                                     const std::vector<bool>& isDouble) {
  ParamValue* array = ParamValue::NewArray(values.size());
  for (size_t n = 0; n < values.size(); ++n) {
    // isDouble must be at least as long as values.
    if (isDouble[n]) {
      array[n].SetType(kParamDouble);
      array[n].d = {values[n], 0.0, 1.0};
    } else {
      array[n].SetType(kParamInt);
      // The range is fixed and does not follow the value: -5 is pushed with 0..65535 as well.
      array[n].i = {static_cast<int32_t>(values[n]), 0, 65535};
    }
  }
  const HRESULT result = filter->SetParams(array, static_cast<int32_t>(values.size()), FALSE);
  // The array ends here, so a filter has to copy what it wants to keep.
  ParamValue::DestroyArray(array);
  return result;
}

TestBlock::TestBlock(const RECT& area, uint16_t coverage)
    : pixels(size_t(area.right - area.left) * size_t(area.bottom - area.top) * 4, 0) {
  block.area = area;
  block.kind = kBlockPixels64;
  // Points into the vector, which therefore must not be resized; a copied block would point at the
  // other one's pixels.
  block.pixels = pixels.data();
  block.bounds = area;
  // Every fourth word from index 3 is coverage: two pixels set words 3 and 7.
  for (size_t n = 3; n < pixels.size(); n += 4) pixels[n] = coverage;
}

uint16_t* TestBlock::At(int32_t x, int32_t y) {
  // Coordinates are those of the area, not of the buffer: with left 5, top 2 and width 4, (6, 3)
  // is word (1 * 4 + 1) * 4 = 20.
  return &pixels[(size_t(y - block.area.top) * size_t(block.area.right - block.area.left) + size_t(x - block.area.left)) * 4];
}
