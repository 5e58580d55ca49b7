// Self-registration of every class-table row, and its removal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

namespace {

// Under this key each class has one value, named by its ProgID and holding its CLSID as text.
constexpr char kPlugins[] = "SOFTWARE\\Harrowmere\\Corvane\\1.5\\Plugins";

// Returns a marker instead of failing, so a mismatch shows whether the key or the value was
// missing. A null name reads the key's default value, and a value of another type than REG_SZ
// counts as missing.
std::string ReadText(HKEY root, const std::string& path, const char* name) {
  HKEY key{};
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char text[1024] = {};
  // One byte is held back so that the zeroed buffer still ends the text if it was stored without a
  // terminator.
  DWORD size = sizeof(text) - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : "<no value>";
}

// A missing key gives the same empty set as a key without values.
std::set<std::string> ValueNames(HKEY root, const char* path) {
  std::set<std::string> names;
  HKEY key{};
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Reset on each round, because the call replaces the buffer size with the length of the name
    // it found.
    DWORD length = sizeof(name);
    if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.insert(name);
  }
  RegCloseKey(key);
  return names;
}

bool KeyExists(HKEY root, const std::string& path) {
  HKEY key{};
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void SetText(HKEY root, const std::string& path, const char* name, const char* text) {
  HKEY key{};
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(key);
}

std::string ClsidText(REFCLSID clsid) {
  WCHAR wide[CHARS_IN_GUID];
  StringFromGUID2(clsid, wide, CHARS_IN_GUID);
  // CHARS_IN_GUID counts the terminating null, which is left out here. GUID text is plain ASCII,
  // so narrowing each character loses nothing.
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

class RegistrationTest : public ::testing::Test {
 protected:
  // Must outlive the library, which still writes its settings while unloading.
  TemporaryRegistry registry_;
  ServerLibrary server_;
};

TEST_F(RegistrationTest, WritesOnePluginValueAndTheComKeysPerRow) {
  ASSERT_EQ(server_.Register(), S_OK);
  char modulePath[4096];
  ASSERT_GT(GetModuleFileNameA(server_.module(), modulePath, sizeof(modulePath)), 0u);
  std::set<std::string> expected;
  for (size_t n = 0; n < ClassTable::Count(); ++n) {
    const PluginClassEntry& row = ClassTable::Row(n);
    const std::string clsid = ClsidText(*row.clsid);
    expected.insert(row.progId);
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kPlugins, row.progId), clsid);
    // The hex digits must be upper case.
    EXPECT_EQ(clsid.find_first_of("abcdef"), std::string::npos) << clsid;
    const std::string key = "CLSID\\" + clsid;
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key, nullptr), row.description);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr), modulePath);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel"), "Both");
    // The threading model belongs to InprocServer32 and must not appear on the CLSID key itself.
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key, "ThreadingModel"), "<no value>");
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key + "\\ProgID", nullptr), row.versionedProgId);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key + "\\VersionIndependentProgID", nullptr), row.progId);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, std::string(row.progId) + "\\CLSID", nullptr), clsid);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, std::string(row.progId) + "\\CurVer", nullptr), row.versionedProgId);
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, std::string(row.versionedProgId) + "\\CLSID", nullptr), clsid);
  }
  // Spelled out here because the loop compares the registry with the table, and would not notice a
  // wrong text in the table.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "PAVIX.BMPImport1.00", nullptr),
            "Bitmap import filter for PAVIX Corvane V1.00");
  // Comparing whole sets also catches values that belong to no row.
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, kPlugins), expected);

  // Registering again must succeed and add no further names.
  ASSERT_EQ(server_.Register(), S_OK);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, kPlugins), expected);
}

TEST_F(RegistrationTest, UnregisteringRemovesWholeTreesAndKeepsOthersValues) {
  ASSERT_EQ(server_.Register(), S_OK);
  SetText(HKEY_LOCAL_MACHINE, kPlugins, "Other.Plugin", "{00000000-0000-0000-0000-000000000001}");
  // Row 1 is BMPImport, whose ProgID keys are checked by name below.
  const std::string bmpKey = "CLSID\\" + ClsidText(*ClassTable::Row(1).clsid);
  // A nested key the server did not write: the CLSID key can only vanish if its whole tree is
  // deleted.
  SetText(HKEY_CLASSES_ROOT, bmpKey + "\\Foreign\\Deeper", "x", "y");
  ASSERT_EQ(server_.Unregister(), S_OK);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, kPlugins), std::set<std::string>{"Other.Plugin"});
  // The shared parent key stays, since other plugins keep their values below it.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Corvane\\1.5"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, bmpKey));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "PAVIX.BMPImport"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "PAVIX.BMPImport1.00"));
  // Nothing left to remove is no failure.
  EXPECT_EQ(server_.Unregister(), S_OK);
}

TEST(RegistrationFailureTest, AnUnwritableRegistryFailsRegistration) {
  TemporaryRegistry registry;
  ServerLibrary server;
  ASSERT_TRUE(server.module());
  // The hive folder's place is taken by a file, so no hive can ever be made,
  // whoever runs the test.
  const std::string blocked = registry.folder() + "/blocked";
  FILE* file = std::fopen(blocked.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // A path below a regular file cannot be created, so the first key that Register tries to write
  // fails.
  setenv("CORV_REGISTRY_DIR", (blocked + "/hives").c_str(), 1);
  EXPECT_EQ(server.Register(), SELFREG_E_CLASS);
  // Restored before the locals are destroyed, because unloading the library saves settings to the
  // registry.
  setenv("CORV_REGISTRY_DIR", registry.folder().c_str(), 1);
}

}  // namespace
