// The in-process server built for the catalogue tests: an effect serving two
// filter menus, a tool serving all three tool roles, and a class whose
// capabilities cannot be read, one that declares no category (and makes
// no settings page) and an export writer, whose options page needs a parent. Its registration export (ordinal 4) lists the
// first two under the plug-in key.
#pragma once

#include "platform/com.h"
#include "pluginhost/contract/HostInfo.h"

constexpr CLSID CLSID_TestEffect = {0x5D2C7A10, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestTool = {0x5D2C7A11, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestNoCaps = {0x5D2C7A12, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestExport = {0x5D2C7A14, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestNoCategory = {0x5D2C7A13, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};

constexpr uint32_t kTestEffectCategories = 0x8000 | 0x20000;
constexpr uint32_t kTestToolCategories = 0x100 | 0x200 | 0x400;
constexpr int32_t kTestEffectParamCount = 2;
constexpr int32_t kTestToolParamCount = 1;
// The export filter's one value reads kTestOptionsValue while its options page is shown.
constexpr int32_t kTestDefaultValue = 50;
constexpr int32_t kTestOptionsValue = 256;

constexpr const char* kTestPluginServerFileName = "pluginhost_test_server.so";

// What the tests read back from the server.
struct TestPluginState {
  int liveInstances;
  int terminated;
  int initialised;
  uint32_t lastEraseFlag;
  int hostInfoCount;
  HostInfo lastHostInfo;
  int pagesCreated;
  int pagesDestroyed;
  // The window the last page was made in, and its style and owner then.
  HWND pageParent;
  LONG_PTR pageParentStyle;
  HWND pageParentOwner;
  int optionsShown;
  int optionsHidden;
  uint32_t optionsKinds;
};
using TestPluginStateProc = void (*)(TestPluginState* state);
constexpr const char* kTestPluginStateExport = "TestPluginGetState";
