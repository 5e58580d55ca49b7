// The module shows only its exports, and its own framework copy answers
// from its own string table even while the host's copy is in use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "framework/core/base/String.h"
#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/contract/IPlugin.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

namespace {

std::string ModulePath() {
  const char* bin = std::getenv("CORV_BIN_DIR");
  return std::string(bin ? bin : ".") + "/libCorvMain.so";
}

TEST(IsolationTest, OnlyTheExportsAreVisible) {
  TemporaryFolder folder;
  const std::string listing = folder.Path("symbols.txt");
  ASSERT_EQ(RunTool({"nm", "-D", "--defined-only", ModulePath()}, listing), 0);
  std::ifstream in(listing);
  std::set<std::string> symbols;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    fields >> address >> kind >> name;
    // The linker's own markers and the sanitizer's bookkeeping are not exports.
    if (name == "__bss_start" || name == "_edata" || name == "_end" || name.rfind("__odr_asan", 0) == 0) continue;
    symbols.insert(name);
  }
  const std::set<std::string> expected = {"DllCanUnloadNow",   "DllGetClassObject",  "DllMain",
                                          "DllRegisterServer", "DllUnregisterServer", "PlatformOrdinalTable",
                                          "PlatformResources"};
  EXPECT_EQ(symbols, expected);
}

TEST(IsolationTest, NamesComeFromTheServersStringTableThroughCoCreateInstance) {
  TemporaryRegistry registry;
  // The test program's own framework loads from its own table meanwhile.
  String own;
  own.LoadString(18);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  {
    ServerLibrary server;
    ASSERT_EQ(server.Register(), S_OK);
  }
  IPlugin* plugin = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_PNGExport, nullptr, CLSCTX_INPROC_SERVER, IID_IPlugin,
                             reinterpret_cast<void**>(&plugin)),
            S_OK);
  PluginNames names{};
  ASSERT_EQ(plugin->GetNames(&names), S_OK);
  EXPECT_EQ(std::u16string(names.names[0]), u"PNG Export");
  plugin->Release();
  CoFreeUnusedLibraries();
  CoUninitialize();
}

}  // namespace
