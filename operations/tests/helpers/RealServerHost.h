// Whole operations against the real plug-in server: the operation host with
// COM, the server's catalogue and the index of its PNG writer.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "operations/tests/helpers/OperationHost.h"
#include "platform/com.h"

inline std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class RealServerHost : public OperationHost {
 protected:
  void SetUp() override {
    OperationHost::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
    frame.catalog = &catalog_;
    ASSERT_EQ(catalog_.FindByName(&pngIndex_, "PAVIX.PNGExport", kCategoryExport), kStatusOk);
  }
  void TearDown() override {
    OperationHost::TearDown();
    catalog_.Shutdown();
    CoUninitialize();
  }

  PluginCatalog catalog_;
  int32_t pngIndex_ = -1;
};
