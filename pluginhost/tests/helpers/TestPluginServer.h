// The in-process server built for the catalogue tests: an effect serving two
// filter menus, a tool serving all three tool roles, and a class whose
// capabilities cannot be read, one that declares no category and an
// export filter. Its registration export (ordinal 4) lists the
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

constexpr const char* kTestPluginServerFileName = "pluginhost_test_server.so";

// What the tests read back from the server.
struct TestPluginState {
  int liveInstances;
  int terminated;
  int initialised;
  uint32_t lastEraseFlag;
  int hostInfoCount;
  HostInfo lastHostInfo;
};
using TestPluginStateProc = void (*)(TestPluginState* state);
constexpr const char* kTestPluginStateExport = "TestPluginGetState";
