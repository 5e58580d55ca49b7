// A key's subtree saved to a file and restored over another key; a file
// that is not whole changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/registry_backup.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

// Creates the key along with parents that are missing, then stores the text with its ending zero,
// which the + 1 counts. A failed assertion leaves only this helper, not the test that called it.
void SetText(HKEY root, const char* subKey, const char* name, const char* text) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(key);
}

// Returns a different marker for a missing key than for a missing value, so a test can tell
// whether a restore removed the whole key or just what was in it.
std::string ReadText(HKEY root, const char* subKey, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char text[256] = {};
  // One byte is held back from the zero-filled buffer, so the text ends with a zero even if the
  // stored value has none.
  DWORD size = sizeof text - 1;
  LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "(no value)";
}

class RegistryBackup : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return registry.folder() + "/" + name; }

  // Opens the key, or creates it, with the backup option and saves its subtree. The result of the
  // save is returned unchecked because some tests expect it to fail.
  LONG Save(const char* subKey, const std::string& file) {
    HKEY key;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_BACKUP_RESTORE, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    LONG result = RegSaveKeyA(key, file.c_str(), nullptr);
    RegCloseKey(key);
    return result;
  }

  // The target is created if it does not exist yet. As with saving, the caller judges the result.
  LONG Restore(const char* subKey, const std::string& file) {
    HKEY key;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    LONG result = RegRestoreKeyA(key, file.c_str(), 0);
    RegCloseKey(key);
    return result;
  }

  TemporaryRegistry registry;
};

// The saved tree takes the place of the target's content under the target's own name: "Top" moves
// from Saved to Target. What the target held before, values and child keys alike, must be gone and
// not merged.
TEST_F(RegistryBackup, RestoreReplacesTheKeyWithTheSavedTree) {
  SetText(HKEY_CURRENT_USER, "Saved", "Top", "1");
  SetText(HKEY_CURRENT_USER, "Saved\\Child\\Grandchild", "Deep", "2");
  ASSERT_EQ(Save("Saved", File("saved.hive")), ERROR_SUCCESS);
  SetText(HKEY_CURRENT_USER, "Target", "Old", "gone");
  SetText(HKEY_CURRENT_USER, "Target\\OldChild", "Old", "gone");

  ASSERT_EQ(Restore("Target", File("saved.hive")), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Target", "Top"), "1");
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Target\\Child\\Grandchild", "Deep"), "2");
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Target", "Old"), "(no value)");
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Target\\OldChild", "Old"), "(no key)");
}

TEST_F(RegistryBackup, SavingOntoAnExistingFileFails) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // save is tried.
  std::ofstream(File("there.hive")) << "keep me";
  SetText(HKEY_CURRENT_USER, "Saved", "Top", "1");
  EXPECT_EQ(Save("Saved", File("there.hive")), static_cast<LONG>(ERROR_ALREADY_EXISTS));
  std::ifstream in(File("there.hive"));
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "keep me");
}

TEST_F(RegistryBackup, ADamagedFileLeavesTheKeyUnchanged) {
  SetText(HKEY_CURRENT_USER, "Saved", "Top", "1");
  ASSERT_EQ(Save("Saved", File("saved.hive")), ERROR_SUCCESS);
  std::ifstream in(File("saved.hive"));
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string deep = "corvane-hive 1\nkey\n";
  std::string path;
  // Writes one line per level, each with the full path from the root: first key "k", then key "k"
  // "k", up to 600 names. Each level's parent comes before it, so depth is the only thing wrong
  // with this file.
  for (int depth = 0; depth < 600; ++depth) {
    path += " \"k\"";
    deep += "key" + path + "\n";
  }
  deep += "end\n";
  const std::string kDamaged[] = {
      whole.substr(0, whole.size() - 4),             // cut before its end line
      "corvane-hive 1\nkey\nvalue \"a\" sz \"\\q\"\nend\n",  // a bad escape
      "corvane-hive 9\nkey\nend\n",                  // another format
      deep,                                          // nesting deeper than keys may go
      "",
  };
  // Set before the loop and read after each attempt. A restore that cleared the key before it had
  // checked the whole file would lose this value.
  SetText(HKEY_CURRENT_USER, "Target", "Kept", "yes");
  int number = 0;
  for (const std::string& damaged : kDamaged) {
    // The number goes up here, so a failure message shows one more than the file's name: damaged0
    // is reported as 1.
    std::string file = File(("damaged" + std::to_string(number++)).c_str());
    std::ofstream(file, std::ios::binary) << damaged;
    EXPECT_EQ(Restore("Target", file), static_cast<LONG>(ERROR_REGISTRY_CORRUPT)) << number;
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "Target", "Kept"), "yes") << number;
  }
  // A file that does not exist has its own error, distinct from that of a damaged one.
  EXPECT_EQ(Restore("Target", File("missing.hive")), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
