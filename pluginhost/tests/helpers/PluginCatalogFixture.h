// What the catalogue tests share: the test server registered and listed in a
// temporary registry, and small helpers for registry values, sets and the
// values a kept instance holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/tests/helpers/TestPluginServer.h"

// Registry helpers and a base fixture for tests that load plug-ins from the test server. The
// server's path comes from the environment if it names a folder, otherwise from the bin folder two
// levels up from the running executable's file. Text values all pass through SetValue, so a failed
// registry call is reported there. SetUp starts COM, loads the server and then takes a baseline of
// its counters, against which LiveInstances measures; TearDown frees the library before it ends
// COM.
inline std::string BinFolder() {
  if (const char* bin = std::getenv("CORV_BIN_DIR")) return bin;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

inline std::string ServerPath() { return BinFolder() + "/" + kTestPluginServerFileName; }

inline std::string GuidText(REFGUID guid) {
  WCHAR wide[CHARS_IN_GUID];
  StringFromGUID2(guid, wide, CHARS_IN_GUID);
  // The buffer's size counts the terminating null, which is left out of the string. Narrowing each
  // character loses nothing, since the text holds only braces, hyphens and hexadecimal digits.
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

inline void SetValue(HKEY root, const std::string& keyName, const std::string& name, DWORD type, const void* data,
                     DWORD size) {
  HKEY key;
  // Opens the key if it exists and creates it otherwise, so several values can be written to one
  // key in separate calls.
  ASSERT_EQ(RegCreateKeyExA(root, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // A null name addresses the key's default value, which is how an empty name is passed on.
  ASSERT_EQ(RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

inline void SetText(HKEY root, const std::string& keyName, const std::string& name, const std::string& text) {
  // The size of REG_SZ data includes the terminating null, so "abc" is stored as 4 bytes.
  SetValue(root, keyName, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

inline void ListPlugin(const std::string& name, const std::string& data) {
  SetText(HKEY_LOCAL_MACHINE, PluginCatalog::kPluginListKey, name, data);
}
// Each class served by the test server and listed under its ProgID.
inline void ServeAndList(std::initializer_list<std::pair<const CLSID*, const char*>> classes) {
  for (const auto& [clsid, name] : classes) {
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
    ListPlugin(name, GuidText(*clsid));
  }
}

inline void SetInts(ParameterSet& set, std::initializer_list<int32_t> numbers) {
  ParamValue* values = ParamValue::NewArray(numbers.size());
  int n = 0;
  for (int32_t number : numbers) {
    values[n].SetType(kParamInt);
    // The 0 and 100 are the same for every number, and nothing here holds the number to them: the
    // surface fixture passes whole packed colours this way.
    values[n++].i = {number, 0, 100};
  }
  ASSERT_EQ(set.Assign(values, static_cast<int32_t>(numbers.size())), kStatusOk);
  ParamValue::DestroyArray(values);
}

// The values the kept instance of entry index currently holds.
inline ParamValue* KeptValues(const PluginCatalog& catalog, int32_t index, int32_t* count) {
  IPluginSettings* settings = nullptr;
  EXPECT_EQ(catalog.entry(index)->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)),
            S_OK);
  ParamValue* values = nullptr;
  settings->GetParams(&values, count);
  // The array is returned without a copy and this reference is given up, so the caller relies on
  // the catalogue keeping the instance alive and must not destroy the array.
  settings->Release();
  return values;
}

class PluginCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_FALSE, the answer when COM is already initialised on this thread, also counts as success
    // and is balanced by the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Held for the whole test so the server's counters live as long.
    server_ = LoadLibraryA(ServerPath().c_str());
    ASSERT_NE(server_, nullptr);
    getState_ = reinterpret_cast<TestPluginStateProc>(GetProcAddress(server_, kTestPluginStateExport));
    ASSERT_NE(getState_, nullptr);
    // The counters need not start at zero. With a baseline of 2 live instances and a later state
    // of 5, LiveInstances answers 3.
    baseline_ = State();
  }
  void TearDown() override {
    // TearDown also runs after a SetUp that stopped early, when the library may not have been
    // loaded.
    if (server_) FreeLibrary(server_);
    CoUninitialize();
  }

  void RegisterClasses() {
    // Five classes become creatable here, but ListBoth lists just two of them; a test lists the
    // others itself when it needs them.
    for (REFCLSID clsid : {CLSID_TestEffect, CLSID_TestTool, CLSID_TestNoCaps, CLSID_TestNoCategory, CLSID_TestExport}) {
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(clsid) + "\\InprocServer32", "", ServerPath());
    }
  }
  void ListBoth() {
    ListPlugin("PAVIX.TestEffectCF", GuidText(CLSID_TestEffect));
    ListPlugin("PAVIX.TestToolCF", GuidText(CLSID_TestTool));
  }

  void LoadBoth(PluginCatalog& catalog) {
    RegisterClasses();
    ListBoth();
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }

  TestPluginState State() const {
    TestPluginState state;
    getState_(&state);
    return state;
  }
  int LiveInstances() const { return State().liveInstances - baseline_.liveInstances; }

  // Entries of the effect and the tool: 2 + 3, each class's consecutive and ascending.
  void ExpectBothClasses(const PluginCatalog& catalog) {
    ASSERT_EQ(catalog.count(), 5);
    int32_t effect = -1;
    int32_t tool = -1;
    // The mask ~0u admits every category, so the index found must be the first entry of the class
    // for the offsets below to hold.
    ASSERT_EQ(catalog.FindByClsid(&effect, CLSID_TestEffect, ~0u), kStatusOk);
    ASSERT_EQ(catalog.FindByClsid(&tool, CLSID_TestTool, ~0u), kStatusOk);
    // With five entries a run of two starts at 3 at the latest and a run of three at 2, so effect
    // + 1 and tool + 2 stay within 4.
    ASSERT_LE(effect, 3);
    ASSERT_LE(tool, 2);
    EXPECT_EQ(catalog.entry(effect)->category, 0x8000u);
    EXPECT_EQ(catalog.entry(effect + 1)->category, 0x20000u);
    EXPECT_EQ(catalog.entry(tool)->category, 0x100u);
    EXPECT_EQ(catalog.entry(tool + 1)->category, 0x200u);
    EXPECT_EQ(catalog.entry(tool + 2)->category, 0x400u);
    EXPECT_EQ(catalog.entry(tool + 2)->docKinds, 0x1u);
    EXPECT_STREQ(catalog.entry(tool + 1)->name, "PAVIX.TestToolCF");
    // Compares all ten pairs: entries of the same class must hold separate instances too.
    for (int32_t a = 0; a < 5; ++a) {
      for (int32_t b = a + 1; b < 5; ++b) EXPECT_NE(catalog.entry(a)->instance, catalog.entry(b)->instance);
    }
  }

  // As a member it exists before SetUp and until after TearDown, so the registry writes of a test
  // fall within its life.
  TemporaryRegistry registry_;
  HMODULE server_ = nullptr;
  TestPluginStateProc getState_ = nullptr;
  TestPluginState baseline_{};
};
