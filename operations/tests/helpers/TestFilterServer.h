// The open and import tests' file filters, registered in the test's registry
// in the order given and loaded into a catalogue, with their counts.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "operations/tests/filters/TestFileFilters.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"

class TestFilterServer {
 public:
  // The catalogue probes them in this order.
  void Register(PluginCatalog& catalog, std::initializer_list<const CLSID*> classes) {
    const std::string server = BinFolder() + "/" + kTestFileFiltersFileName;
    module_ = dlopen(server.c_str(), RTLD_NOW);
    ASSERT_NE(module_, nullptr);
    counts_ = reinterpret_cast<GetTestFilterCounts>(dlsym(module_, "TestFilterGetCounts"));
    for (const CLSID* clsid : classes) {
      const std::string text = GuidText(*clsid);
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + text + "\\InprocServer32", "", server);
      ListPlugin("Test." + text, text);
    }
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    ASSERT_EQ(catalog.count(), static_cast<int32_t>(classes.size()));
  }
  TestFilterCounts Counts() const {
    TestFilterCounts counts{};
    counts_(&counts);
    return counts;
  }

 private:
  void* module_ = nullptr;
  GetTestFilterCounts counts_ = nullptr;
};

// A raw file of the test reader: width x height Bgra32 pixels, pixel(x, row).
template <typename Pixel>
void WriteRawFile(const std::string& path, uint32_t width, uint32_t height, Pixel pixel) {
  std::ofstream file(path, std::ios::binary);
  const uint32_t size[] = {width, height};
  file.write("CRAW", 4);
  file.write(reinterpret_cast<const char*>(size), 8);
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t value = pixel(x, row);
      file.write(reinterpret_cast<const char*>(&value), 4);
    }
  }
}
