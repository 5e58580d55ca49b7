// The server's settings: read when the module loads, the written groups
// saved when it unloads.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/settings/SettingsSection.h"
#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "plugins/server/base/MainPluginsSettings.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

namespace {

// Ends in a backslash so that a group name can be appended directly.
constexpr char kTools[] = "Software\\Harrowmere\\Corvane\\MainPlugins\\Tools\\";

// Creates the group if it is missing. The caller closes the key; a null handle means failure.
HKEY OpenGroup(const char* group) {
  HKEY key{};
  const std::string path = std::string(kTools) + group;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return HKEY();
  }
  return key;
}

// 1000 stands for a missing key, so that it cannot be mistaken for an existing key without values,
// which gives 0.
DWORD ValueCount(const char* group) {
  HKEY key{};
  const std::string path = std::string(kTools) + group;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 1000;
  DWORD count = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  return count;
}

void SetValue(const char* group, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = OpenGroup(group);
  ASSERT_TRUE(key);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST(SettingsTest, AnEmptyRegistryGivesTheDefaults) {
  TemporaryRegistry registry;
  MainPluginsSettings settings;
  settings.Load("Corvane\\MainPlugins");
  EXPECT_EQ(settings.shapeMove, 32u);
  EXPECT_EQ(settings.lineBoundRotateAmount, 15u);
  EXPECT_EQ(settings.opacityMaxAmount, 1000u);
  EXPECT_DOUBLE_EQ(settings.ellipticalStretchXMax, 1.8);
  EXPECT_EQ(settings.flicKeyFrameDelta, 10u);
  EXPECT_DOUBLE_EQ(settings.linearStretchMin, 0.05);
}

TEST(SettingsTest, UnloadingWritesTheFiveGroupsAndLeavesTheReadOnlyOnesEmpty) {
  TemporaryRegistry registry;
  {
    // No setting is changed in between, so the values counted below come from loading and
    // unloading alone.
    ServerLibrary server;
    ASSERT_TRUE(server.module());
    server.Free();
  }
  EXPECT_EQ(ValueCount("Shape"), 3u);
  EXPECT_EQ(ValueCount("Line"), 4u);
  EXPECT_EQ(ValueCount("ClosedShape"), 1u);
  EXPECT_EQ(ValueCount("Pencil"), 1u);
  EXPECT_EQ(ValueCount("Import.FLIC"), 1u);
  // Expecting 0 and not 1000 means these keys must exist, though nothing is stored in them.
  for (const char* group : {"SelectionAdjustments", "Import.JPG", "Clf.EllipticalGradient", "Clf.LinearGradient",
                            "Exp.AVI"}) {
    EXPECT_EQ(ValueCount(group), 0u) << group;
  }
}

TEST(SettingsTest, DoublesAreTakenOnlyAsEightBinaryBytes) {
  TemporaryRegistry registry;
  const DWORD asDword = 7;
  // The wrong type for a double: the stored 7 must be ignored and the default 0.4 kept.
  SetValue("Clf.EllipticalGradient", "StretchX.Min", REG_DWORD, &asDword, sizeof(asDword));
  const double stored = 0.75;
  SetValue("Clf.EllipticalGradient", "StretchY.Min", REG_BINARY, &stored, sizeof(stored));
  const DWORD quality = 90;
  SetValue("Import.JPG", "DefaultQuality", REG_DWORD, &quality, sizeof(quality));
  MainPluginsSettings settings;
  settings.Load("Corvane\\MainPlugins");
  EXPECT_DOUBLE_EQ(settings.ellipticalStretchXMin, 0.4);
  EXPECT_DOUBLE_EQ(settings.ellipticalStretchYMin, 0.75);
  EXPECT_EQ(settings.jpegDefaultQuality, 90u);

  // The switch is static and affects every later read in the process, so it has to be turned off
  // again before other tests load settings.
  SettingsSection::SuppressReads(true);
  MainPluginsSettings suppressed;
  suppressed.Load("Corvane\\MainPlugins");
  SettingsSection::SuppressReads(false);
  // The registry still holds 0.75 and 90; getting 0.4 and 75 shows that the stored values were
  // skipped and the defaults used.
  EXPECT_DOUBLE_EQ(suppressed.ellipticalStretchYMin, 0.4);
  EXPECT_EQ(suppressed.jpegDefaultQuality, 75u);
}

}  // namespace
