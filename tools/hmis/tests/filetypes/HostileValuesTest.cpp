// Names that other products or scripts left in the registry select nothing
// beyond the one key they are meant for.
#include <gtest/gtest.h>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Each test prepares a temporary registry, calls an export and compares dumps of the keys it may
// and may not change. The hostile names are planted in the product's Extensions and RefcountList
// keys, which the unregistering exports read back as instructions. The file type tests cover how a
// previous handler is restored. Loops create the registry inside the body, so one case cannot
// influence the next.
const std::string kProductKey = std::string(kUninstallKey) + "\\Corvane";

// Plants keys that a badly joined name could reach. An empty name added to the maker's path, for
// example, would end at the maker's key itself.
void SeedOthers() {
  SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, "OtherApp.crv");
  SetText(HKEY_CLASSES_ROOT, ".a\\b", nullptr, "Nested");
  SetText(HKEY_CLASSES_ROOT, "OtherApp.crv", nullptr, "Other");
  // The maker's key itself carries a count, as a damaged install may leave.
  SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere", "Refcount", 2);
  SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Other", "Refcount", 2);
  SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\a\\b", "Refcount", 2);
}

const char* const kHostileExtensions[] = {"", "crv", "\\", ".a\\b"};
// Each name has an empty part: the whole name, the first part, the middle one or the last.
const char* const kHostileRefcountNames[] = {"", "\\x", "a\\\\b", "a\\"};

TEST(HostileRegistryValues, ExtensionNamesSelectNoOtherKey) {
  for (const char* name : kHostileExtensions) {
    TemporaryRegistry registry;
    SeedOthers();
    SetText(HKEY_LOCAL_MACHINE, kProductKey + "\\Extensions", name, "");
    std::string classesBefore = Dump(HKEY_CLASSES_ROOT, "");
    char productKey[] = "Corvane";
    UnregisterExtensions(productKey);
    EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ""), classesBefore) << "\"" << name << "\"";
  }
}

TEST(HostileRegistryValues, RefcountNamesSelectNoOtherKey) {
  for (const char* name : kHostileRefcountNames) {
    TemporaryRegistry registry;
    SeedOthers();
    // The bit is the same 2 that the seeded counts hold, so clearing it in a wrong key would
    // change the dump.
    SetDword(HKEY_LOCAL_MACHINE, kProductKey + "\\RefcountList", name, 2);
    std::string makerBefore = Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere");
    char productKey[] = "Corvane";
    EXPECT_EQ(HMSetup_RemoveRefcountedKeys(productKey), 1) << name;
    EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere"), makerBefore) << "\"" << name << "\"";
    // A bad name is skipped without blocking the rest: the call succeeds and the list is removed.
    EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kProductKey + "\\RefcountList"), "(missing)") << name;
  }
}

TEST(HostileRegistryValues, SetRefcountedKeyRefusesNamesWithEmptyParts) {
  TemporaryRegistry registry;
  char productKey[] = "Corvane";
  for (const char* name : kHostileRefcountNames) {
    // The export takes a non-const char*, so the literal is copied into a writable string.
    std::string copy = name;
    EXPECT_EQ(HMSetup_SetRefcountedKey(productKey, copy.data(), 2), 0) << name;
  }
  // Nothing was seeded here, so even an empty key left by a refused call would be noticed.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere"), "(missing)");
}

struct ExtensionCase {
  const char* what;
  std::string defaultValue;  // empty: none
  std::string previous;      // empty: none
  std::string after;
};

// When the default value is ours, HmPrevious moves into it and disappears, while the ShellNew
// subkey stays. A foreign default leaves the key unchanged, HmPrevious included. With ours and no
// previous handler, the key goes together with ShellNew.
const ExtensionCase kExtensionCases[] = {
    {"the installer's ProgID gives the previous back", "Corvane.Image.crv", "OtherApp.crv", "@=OtherApp.crv\nShellNew\n"},
    {"the program's ProgID gives the previous back", "HarrowmereCorvaneFile.crv", "OtherApp.crv", "@=OtherApp.crv\nShellNew\n"},
    {"another program's handler stays", "Else.crv", "OtherApp.crv", "@=Else.crv\nHmPrevious=OtherApp.crv\nShellNew\n"},
    {"ours without a previous one goes whole", "HarrowmereCorvaneFile.crv", "", "(missing)"},
};

TEST(FileTypes, UnregisterSpecificExtensionTreatsBothProgIdsAsTheProducts) {
  for (const ExtensionCase& c : kExtensionCases) {
    TemporaryRegistry registry;
    CreateKey(HKEY_CLASSES_ROOT, ".crv\\ShellNew");
    // Writing an empty text would create a default value, which differs from having none.
    if (!c.defaultValue.empty()) SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, c.defaultValue);
    if (!c.previous.empty()) SetText(HKEY_CLASSES_ROOT, ".crv", "HmPrevious", c.previous);
    SetText(HKEY_CLASSES_ROOT, "Corvane.Image.crv", nullptr, "installer's");
    SetText(HKEY_CLASSES_ROOT, "HarrowmereCorvaneFile.crv", nullptr, "program's");
    char owner[] = "HarrowmereCorvane";
    char extension[] = ".crv";
    UnregisterSpecificExtension(owner, extension);
    EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".crv"), c.after) << c.what;
    // Both ProgID keys go in each case, even when the extension itself belongs to another program.
    EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "Corvane.Image.crv"), "(missing)") << c.what;
    EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "HarrowmereCorvaneFile.crv"), "(missing)") << c.what;
  }
}

TEST(FileTypes, AutoplayKeepsTheFirstPreviousAndLeavesANewerHandler) {
  TemporaryRegistry registry;
  SetText(HKEY_CLASSES_ROOT, "AudioCD\\shell", nullptr, "play");
  char product[] = "Corvane";
  RegisterAutoInsertTag(product);
  // The second call finds our own name as the default and must not save it as the previous one, or
  // "play" would be lost.
  RegisterAutoInsertTag(product);
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "AudioCD\\shell"), "@=HarrowmereCorvane\nHmPrevious=play\n");
  // Once another program has taken over, unregistering removes our subkey and HmPrevious but does
  // not bring "play" back.
  SetText(HKEY_CLASSES_ROOT, "AudioCD\\shell", nullptr, "newer");
  CreateKey(HKEY_CLASSES_ROOT, "AudioCD\\shell\\HarrowmereCorvane");
  UnregisterAutoInsertTag(product);
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "AudioCD\\shell"), "@=newer\n");
}

}  // namespace
