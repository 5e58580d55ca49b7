/*
 * Checks which docking settings are read from the registry, which stored values are refused, and
 * what is written back. A test puts raw values under the key that Load reads for the name
 * CorvTest, loads a fresh DockingSettings and compares it with the defaults. The values go into a
 * temporary registry declared before the first write.
 */
#include "framework/controls/docking/DockingSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr char kPath[] = "Software\\Harrowmere\\CorvTest\\Docking\\Stations";

void Put(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

void PutRatio(float value) { Put("DockFrm.flHeightRatio", REG_BINARY, &value, sizeof(value)); }

void PutMargin(int32_t margin) {
  // The margin is stored as the first of two numbers; the 3 lets a test see whether the second was
  // taken.
  const int32_t pair[2] = {margin, 3};
  Put("DockSt.Top", REG_BINARY, pair, sizeof(pair));
}

TEST(DockingSettings, StoredValuesAreTakenWhenUsable) {
  TemporaryRegistry registry;
  PutMargin(40);
  PutRatio(0.2f);
  const uint32_t old = 0;
  Put("StatBar.OldStyle", REG_DWORD, &old, sizeof(old));
  DockingSettings settings;
  settings.Load("CorvTest");
  EXPECT_EQ(settings.top.margin, 40);
  // Nothing is stored for the left side, so its default of 15 stays.
  EXPECT_EQ(settings.left.margin, 15);
  EXPECT_FLOAT_EQ(settings.heightRatio, 0.2f);
  EXPECT_FLOAT_EQ(settings.widthRatio, 0.7f);
  EXPECT_EQ(settings.statBarOldStyle, 0u);
}

TEST(DockingSettings, UnusableRatiosAndMarginsKeepTheDefaults) {
  // Covers both ends of the range, with 0 itself refused, and the two special values that plain
  // comparisons can miss.
  const float ratios[] = {0.0f, -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float ratio : ratios) {
    SCOPED_TRACE(ratio);
    TemporaryRegistry registry;
    PutRatio(ratio);
    DockingSettings settings;
    settings.Load("CorvTest");
    EXPECT_FLOAT_EQ(settings.heightRatio, 0.4f);
  }
  for (int32_t margin : {-1, 1001, 0x7FFFFFFF}) {
    SCOPED_TRACE(margin);
    TemporaryRegistry registry;
    PutMargin(margin);
    DockingSettings settings;
    settings.Load("CorvTest");
    EXPECT_EQ(settings.top.margin, 15);
    // An unusable margin rejects the whole pair: the second number stays 15 and does not become 3.
    EXPECT_EQ(settings.top.unused, 15);
  }
  TemporaryRegistry registry;
  const uint32_t asDword = 1;
  // The size of 4 bytes matches a float, but the registry type is wrong, so the value is refused.
  Put("DockFrm.flWidthRatio", REG_DWORD, &asDword, sizeof(asDword));
  DockingSettings settings;
  settings.Load("CorvTest");
  EXPECT_FLOAT_EQ(settings.widthRatio, 0.7f);
}

TEST(DockingSettings, OnlyTheStatusBarStyleIsWrittenBack) {
  TemporaryRegistry registry;
  DockingSettings settings;
  settings.statBarOldStyle = 0;
  // A usable ratio, so finding 0.4 after the reload shows that Save did not write it.
  settings.heightRatio = 0.9f;
  settings.Save("CorvTest");
  DockingSettings again;
  again.Load("CorvTest");
  EXPECT_EQ(again.statBarOldStyle, 0u);
  EXPECT_FLOAT_EQ(again.heightRatio, 0.4f);
}

}  // namespace
