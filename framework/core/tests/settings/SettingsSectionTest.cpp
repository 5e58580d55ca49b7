/*
 * Checks that two groups of settings load from and save to the registry, and that registry trees
 * can be deleted. Helpers write raw values below the application's key, with a type and size of
 * the test's choosing, and read them back. Each test creates a TemporaryRegistry before it touches
 * a key, and the settings objects start with their defaults, so a refused value shows as an
 * unchanged default.
 */
#include "framework/core/settings/SettingsSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/settings/DisplaySettings.h"
#include "framework/core/settings/KernelSettings.h"
#include "framework/core/settings/RegistryTree.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr char kApp[] = "CorvTest";

// Display values also lie below "Kernel". A group may contain backslashes: "A\\B\\C" names a key
// three levels further down.
std::string GroupPath(const char* group) {
  return std::string("Software\\Harrowmere\\") + kApp + "\\Kernel\\" + group;
}

// Type and size are passed on as given, so a test can store a value that does not fit its setting.
// RegCreateKeyExA also creates the missing levels above the key.
void Store(const char* group, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, GroupPath(group).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

void StoreDword(const char* group, const char* name, uint32_t value) {
  Store(group, name, REG_DWORD, &value, sizeof(value));
}

void StoreText(const char* group, const char* name, const std::string& text) {
  // One more than the length, because the stored size of a text includes its terminator.
  Store(group, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

// Type and bytes of a stored value; type REG_NONE when it is missing.
std::pair<DWORD, std::vector<uint8_t>> Stored(const char* group, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, GroupPath(group).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return {REG_NONE, {}};
  }
  // A value longer than 512 bytes makes the query fail and is reported like a missing one.
  std::vector<uint8_t> data(512);
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    type = REG_NONE;
    size = 0;
  }
  RegCloseKey(key);
  // Cuts the buffer down to the bytes that the query delivered.
  data.resize(size);
  return {type, data};
}

TEST(SettingsSectionTest, EmptyRegistryKeepsEveryDefault) {
  TemporaryRegistry registry;
  KernelSettings kernel;
  // Missing keys are no error: Load gives 0 and leaves the defaults as they are.
  EXPECT_EQ(kernel.Load(kApp), 0);
  EXPECT_EQ(kernel.maxRecentFiles, 4u);
  EXPECT_EQ(kernel.userKeyFile, 0u);
  EXPECT_EQ(kernel.userPresetFile, 0u);
  EXPECT_TRUE(kernel.keyFileFolder.IsEmpty());
  EXPECT_TRUE(kernel.presetFileFolder.IsEmpty());
  EXPECT_EQ(kernel.splashDelay, 5000u);
  EXPECT_EQ(kernel.showSplash, 1u);
  EXPECT_EQ(kernel.fileNameBufferLength, 26000u);
  EXPECT_EQ(kernel.mdiShowState, 0u);
  EXPECT_EQ(kernel.mdiShowMinimized, 0u);
  EXPECT_EQ(kernel.noHelpControlCheck, 0u);
  EXPECT_EQ(kernel.gridDragMaxSize.cx, 400);
  EXPECT_EQ(kernel.gridDragMaxSize.cy, 400);

  DisplaySettings display;
  EXPECT_EQ(display.Load(kApp), 0);
  EXPECT_EQ(display.displayCommas, 1u);
  EXPECT_EQ(display.checkerLightBlock, 0xf0f0f0u);
  EXPECT_EQ(display.checkerDarkBlock, 0xb4b4b4u);
  EXPECT_EQ(display.rectSlop.left, -6);
  EXPECT_EQ(display.rectSlop.bottom, 6);
  EXPECT_EQ(display.splitterSides.right, 2);
}

TEST(SettingsSectionTest, ValuesAreTakenOnlyWithTheirTypeAndSize) {
  // The left side, -1, differs from both defaults, -6 for rectSlop and -2 for splitterSides, so it
  // shows whether the value was taken.
  const RECT slop{-1, -2, 3, 4};
  const SIZE drag{64, 32};
  const SIZE dragLargest{4096, 1};
  const SIZE dragZero{64, 0};
  const SIZE dragTooWide{4097, 32};
  const uint8_t twelve[12] = {};
  // Has the right size for a dword, so when stored as binary only its type can be the reason for
  // refusing it.
  const uint32_t seven = 7;
  const RECT huge{INT32_MIN, INT32_MAX, 5, -1001};
  // With the terminator this makes 260 bytes, the longest text that is accepted; one more
  // character leaves the setting empty.
  const std::string longest(259, 'p');
  // The first function fills the registry before loading, the second looks at the loaded settings.
  struct Case {
    const char* name;
    std::function<void()> store;
    std::function<void(const KernelSettings&, const DisplaySettings&)> check;
  };
  // A wrong type or size keeps the default, but a number out of range is moved to the nearest
  // limit: a buffer length of 100 becomes 260, and 10000000 becomes 4194304. Sizes are not
  // adjusted in this way; a side of 0 or 4097 refuses the whole value. A text without its
  // terminator is still read in full.
  const Case cases[] = {
      {"dword", [] { StoreDword("MRU", "MaxFiles", 9); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.maxRecentFiles, 9u); }},
      {"dword stored as binary", [&] { Store("MRU", "MaxFiles", REG_BINARY, &seven, 4); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.maxRecentFiles, 4u); }},
      {"dword stored as text", [] { StoreText("App", "SplashDelay", "100"); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.splashDelay, 5000u); }},
      {"buffer length below the range", [] { StoreDword("Dialogs", "DlgFile.FileStringBufLen", 100); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.fileNameBufferLength, 260u); }},
      {"buffer length above the range", [] { StoreDword("Dialogs", "DlgFile.FileStringBufLen", 10000000); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.fileNameBufferLength, 4194304u); }},
      {"size of 8 bytes", [&] { Store("Controls", "GridCtlDragMaxSize", REG_BINARY, &drag, 8); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.gridDragMaxSize.cx, 64); }},
      {"size of 4096 by 1", [&] { Store("Controls", "GridCtlDragMaxSize", REG_BINARY, &dragLargest, 8); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.gridDragMaxSize.cx, 4096); }},
      {"size with a zero side", [&] { Store("Controls", "GridCtlDragMaxSize", REG_BINARY, &dragZero, 8); },
       [](const KernelSettings& k, const DisplaySettings&) {
         EXPECT_EQ(k.gridDragMaxSize.cx, 400);
         EXPECT_EQ(k.gridDragMaxSize.cy, 400);
       }},
      {"size wider than 4096", [&] { Store("Controls", "GridCtlDragMaxSize", REG_BINARY, &dragTooWide, 8); },
       [](const KernelSettings& k, const DisplaySettings&) {
         // The height of 32 would be valid by itself, but both sides keep their defaults, so the
         // pair is never half taken.
         EXPECT_EQ(k.gridDragMaxSize.cx, 400);
         EXPECT_EQ(k.gridDragMaxSize.cy, 400);
       }},
      {"size of 12 bytes", [&] { Store("Controls", "GridCtlDragMaxSize", REG_BINARY, twelve, 12); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(k.gridDragMaxSize.cx, 400); }},
      {"rectangle", [&] { Store("Display", "Controls.Rect.Slop", REG_BINARY, &slop, 16); },
       [](const KernelSettings&, const DisplaySettings& d) { EXPECT_EQ(d.rectSlop.left, -1); }},
      {"rectangle stored as a dword", [] { StoreDword("Display", "Controls.Rect.Slop", 3); },
       [](const KernelSettings&, const DisplaySettings& d) {
         EXPECT_EQ(d.rectSlop.left, -6);
         EXPECT_EQ(d.rectSlop.bottom, 6);
       }},
      {"rectangle of 8 bytes", [&] { Store("Display", "Controls.Splitter.Sides", REG_BINARY, &slop, 8); },
       [](const KernelSettings&, const DisplaySettings& d) { EXPECT_EQ(d.splitterSides.left, -2); }},
      {"offsets beyond a thousand", [&] { Store("Display", "Controls.Splitter.Sides", REG_BINARY, &huge, 16); },
       [](const KernelSettings&, const DisplaySettings& d) {
         // Offsets are limited to 1000 either way, side by side: INT32_MIN becomes -1000,
         // INT32_MAX becomes 1000, and 5 stays.
         EXPECT_EQ(d.splitterSides.left, -1000);
         EXPECT_EQ(d.splitterSides.top, 1000);
         EXPECT_EQ(d.splitterSides.right, 5);
       }},
      {"text of 259 characters", [&] { StoreText("Presets", "UserPresetFileDir", longest); },
       [&](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(std::string(k.presetFileFolder), longest); }},
      {"text of 260 characters", [&] { StoreText("Presets", "UserPresetFileDir", longest + "q"); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_TRUE(k.presetFileFolder.IsEmpty()); }},
      {"text stored as binary", [] { Store("INI", "UserINIFileDir", REG_BINARY, "abc", 4); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_TRUE(k.keyFileFolder.IsEmpty()); }},
      {"text without its terminator", [] { Store("INI", "UserINIFileDir", REG_SZ, "abc", 3); },
       [](const KernelSettings& k, const DisplaySettings&) { EXPECT_EQ(std::string(k.keyFileFolder), "abc"); }},
      {"display dword", [] { StoreDword("Display", "DrawAlpha.BlockSize", 12); },
       [](const KernelSettings&, const DisplaySettings& d) { EXPECT_EQ(d.checkerBlockSize, 12u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new registry for each case, so that no value stored by an earlier case is loaded here.
    TemporaryRegistry registry;
    c.store();
    KernelSettings kernel;
    DisplaySettings display;
    // Both objects are loaded every time, as a check may look at either.
    kernel.Load(kApp);
    display.Load(kApp);
    c.check(kernel, display);
  }
}

TEST(SettingsSectionTest, SaveWritesItsValuesToTheirGroups) {
  TemporaryRegistry registry;
  KernelSettings kernel;
  kernel.presetFileFolder = "/home/u/presets";
  kernel.keyFileFolder = "/home/u/keys";
  kernel.maxRecentFiles = 8;
  kernel.noHelpControlCheck = 1;
  EXPECT_EQ(kernel.Save(kApp), 0);
  const auto preset = Stored("Presets", "UserPresetFileDir");
  EXPECT_EQ(preset.first, REG_SZ);
  // 15 characters and the terminator; the length 16 takes in the zero that ends the literal.
  EXPECT_EQ(std::string(preset.second.begin(), preset.second.end()), std::string("/home/u/presets", 16));
  EXPECT_EQ(Stored("INI", "UserINIFileDir").first, REG_SZ);
  EXPECT_EQ(Stored("MRU", "MaxFiles").first, REG_DWORD);
  // Save does not write this setting, although it was changed above. The same holds for
  // Edit.Commas below.
  EXPECT_EQ(Stored("App", "NoHHCtrlCheck").first, REG_NONE);

  // A new object starts from the defaults, so these values can only come from the registry.
  KernelSettings again;
  again.Load(kApp);
  EXPECT_EQ(std::string(again.presetFileFolder), "/home/u/presets");
  EXPECT_EQ(std::string(again.keyFileFolder), "/home/u/keys");
  EXPECT_EQ(again.maxRecentFiles, 8u);

  DisplaySettings display;
  display.checkerDarkBlock = 0x123456;
  display.editCommas = 1;
  EXPECT_EQ(display.Save(kApp), 0);
  EXPECT_EQ(Stored("Display", "DrawAlpha.DarkBlock").first, REG_DWORD);
  EXPECT_EQ(Stored("Display", "Edit.Commas").first, REG_NONE);
}

TEST(SettingsSectionTest, DeletingTreesRemovesEveryLevel) {
  TemporaryRegistry registry;
  // Creates A with two branches, B\\C and Other, so the deletion has to go down more than one
  // level.
  StoreDword("A\\B\\C", "Deep", 1);
  StoreDword("A\\Other", "Side", 2);
  StoreDword("MRU", "MaxFiles", 9);
  HKEY key;
  const std::string app = std::string("Software\\Harrowmere\\") + kApp;
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, (app + "\\Kernel\\A").c_str()), ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, GroupPath("A").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  // The neighbouring group must survive the removal of A.
  EXPECT_EQ(Stored("MRU", "MaxFiles").first, REG_DWORD);

  // An empty subkey would mean the root key itself, so an empty or null name is refused with
  // ERROR_BADKEY.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, ""), static_cast<LONG>(ERROR_BADKEY));
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, nullptr), static_cast<LONG>(ERROR_BADKEY));

  EXPECT_EQ(DeleteAppSettings(kApp), 0);
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, app.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  // Only the application's own key is removed; the level above it stays and can still be opened.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // The key is already gone, so a second deletion reports an error and not success.
  EXPECT_EQ(DeleteAppSettings(kApp), 0x40002);
}

}  // namespace
