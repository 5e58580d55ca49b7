/*
 * Checks the version numbers kept in the registry and the stored request to erase the preferences.
 * Each test works in its own TemporaryRegistry and reads the version, and the main ones then call
 * TakeErasePrefs and write the version back, in that order, before looking at the stored values.
 */
#include "app/shell/ProgramVersion.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr const char* kVersionKey = "Software\\Harrowmere\\Corvane\\Application\\Version";

void Store(const char* name, DWORD value) {
  HKEY key{};
  // A fatal check in a helper leaves only the helper; the calling test goes on.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kVersionKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// Gives 0 for a missing key or value, which cannot be told apart from a stored 0.
DWORD Stored(const char* name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kVersionKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

TEST(ProgramVersionTest, WithoutAKeyTheCurrentVersionHoldsAndIsWrittenBack) {
  TemporaryRegistry registry;
  ProgramVersion version = ReadProgramVersion("Corvane");
  EXPECT_FALSE(TakeErasePrefs(version));
  WriteProgramVersion("Corvane", version);
  // With nothing stored, the values written are the built-in version, 1.5.536.
  EXPECT_EQ(Stored("Major"), 1u);
  EXPECT_EQ(Stored("Minor"), 5u);
  EXPECT_EQ(Stored("Build"), 536u);
}

TEST(ProgramVersionTest, ErasePrefsActsOnlyWhenEveryPartIsOlder) {
  struct Case {
    DWORD major, minor, build, erase;
    bool erases;
    DWORD writtenBuild;
  };
  // A part equal to the current one does not stop the erase: the first row has major 1, the same
  // as in 1.5.536. A single newer part does stop it, such as build 600 over 536 or major 2 over 1.
  const Case cases[] = {
      {1, 4, 500, 1, true, 536},   // older in every part
      {1, 4, 600, 1, false, 600},  // a newer build keeps the settings
      {1, 4, 500, 0, false, 500},  // nothing asked
      {2, 4, 500, 1, false, 500},  // a newer major version
  };
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    Store("Major", c.major);
    Store("Minor", c.minor);
    Store("Build", c.build);
    Store("ErasePrefs", c.erase);
    ProgramVersion version = ReadProgramVersion("Corvane");
    EXPECT_EQ(TakeErasePrefs(version), c.erases) << c.build;
    WriteProgramVersion("Corvane", version);
    // The build moves up to 536 only in the row that erases; otherwise the number that was read
    // goes back unchanged.
    EXPECT_EQ(Stored("Build"), c.writtenBuild) << c.build;
    EXPECT_EQ(Stored("ErasePrefs"), c.erase) << "left as it is";
  }
}

TEST(ProgramVersionTest, AValueOfAnotherSizeKeepsItsDefault) {
  TemporaryRegistry registry;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kVersionKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char text[] = "9";
  // The text and its terminator take 2 bytes, not the 4 of a DWORD, so the built-in 536 has to
  // survive the read.
  RegSetValueExA(key, "Build", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 2);
  RegCloseKey(key);
  EXPECT_EQ(ReadProgramVersion("Corvane").build, 536u);
}

}  // namespace
