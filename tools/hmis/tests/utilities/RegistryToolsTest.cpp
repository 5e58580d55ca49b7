// Key clean-up, key backup and the pending-rename lists.
#include <gtest/gtest.h>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Holds both rename lists, the pending and the postponed one.
const char* const kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// B only becomes empty once B\Empty is gone, so children have to be cleaned before their parent.
// A, B and C are neighbours, so a walk that moved its index on after a deletion would skip one. D
// stays because of the value two levels below it.
TEST(RegistryTools, KeyCleanRemovesEveryEmptySubkeyAndKeepsOneWithAValueBelow) {
  TemporaryRegistry registry;
  CreateKey(HKEY_LOCAL_MACHINE, "Software\\Clean\\A");
  CreateKey(HKEY_LOCAL_MACHINE, "Software\\Clean\\B\\Empty");
  CreateKey(HKEY_LOCAL_MACHINE, "Software\\Clean\\C");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Clean\\D\\One\\Two", "Deep", "x");
  char subKey[] = "Software\\Clean";
  EXPECT_EQ(HmUninstall_KeyClean(HKEY_LOCAL_MACHINE, subKey), ERROR_SUCCESS);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Clean"), "D\n  One\n    Two\n      Deep=x\n");
  char missing[] = "Software\\Nothing";
  EXPECT_EQ(HmUninstall_KeyClean(HKEY_LOCAL_MACHINE, missing), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // The key has no value of its own here; its remaining subkey is enough for the answer 1.
  EXPECT_EQ(HMSetup_RegKeySubKeyValueExist(HKEY_LOCAL_MACHINE, subKey), 1);
  EXPECT_EQ(HMSetup_RegKeySubKeyValueExist(HKEY_LOCAL_MACHINE, missing), 0);
}

// An empty path would mean the root key itself, so it is refused and .keep must survive. Success
// is 1 here, not ERROR_SUCCESS; the failures are system error codes.
TEST(RegistryTools, DeleteKeyTreeRefusesTheRootAndReportsAMissingKey) {
  TemporaryRegistry registry;
  SetText(HKEY_CLASSES_ROOT, ".keep", nullptr, "kept");
  EXPECT_EQ(hmsetup::DeleteKeyTree(HKEY_CLASSES_ROOT, ""), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".keep"), "@=kept\n");
  EXPECT_EQ(hmsetup::DeleteKeyTree(HKEY_CLASSES_ROOT, ".none"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  CreateKey(HKEY_CLASSES_ROOT, ".keep\\a\\b\\c");
  EXPECT_EQ(hmsetup::DeleteKeyTree(HKEY_CLASSES_ROOT, ".keep"), 1);
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".keep"), "(missing)");
}

TEST(RegistryTools, SaveAndRestoreAKey) {
  TemporaryRegistry registry;
  TemporaryFolder folder;
  SetText(HKEY_LOCAL_MACHINE, "Software\\Saved\\Child", "Name", "value");
  std::string file = folder.File("saved.hive");
  char saved[] = "Software\\Saved";
  char target[] = "Software\\Target";
  EXPECT_EQ(HMSetup_RegSaveKey(HKEY_LOCAL_MACHINE, saved, file.data()), 1);
  // The file exists by now, and a save does not overwrite it.
  EXPECT_EQ(HMSetup_RegSaveKey(HKEY_LOCAL_MACHINE, saved, file.data()), 0);
  // Restoring replaces the key's content instead of merging into it, so Old must be gone from the
  // dump.
  SetText(HKEY_LOCAL_MACHINE, "Software\\Target", "Old", "x");
  EXPECT_EQ(HMSetup_RegRestoreKey(HKEY_LOCAL_MACHINE, target, file.data()), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Target"), "Child\n  Name=value\n");
  std::string damaged = folder.Write("damaged.hive", "corvane-hive 1\nkey\n");
  EXPECT_EQ(HMSetup_RegRestoreKey(HKEY_LOCAL_MACHINE, target, damaged.data()), 0);
  // A damaged file must be refused before anything of the target is removed, so the earlier
  // content is still whole.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Target"), "Child\n  Name=value\n");
  EXPECT_EQ(HMSetup_RegSaveKey(HKEY_LOCAL_MACHINE, nullptr, file.data()), 0);
}

// Stores the bytes exactly as given and adds no final zero, so a test can write a list that is cut
// short or empty. Creates the key if it is missing.
void SetList(const char* name, const std::string& bytes) {
  HKEY key;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// The bytes of a list, or "(none)".
std::string List(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(none)";
  std::string bytes(65536, '\0');
  // Goes in as the buffer's capacity and comes back as the stored byte count. A list over 65536
  // bytes would fail the query and read as "(none)".
  DWORD size = static_cast<DWORD>(bytes.size());
  LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? bytes.substr(0, size) : "(none)";
}

// The result is 1 where a postponed list was stored, even an empty one, and 0 where there was none
// to restore.
struct MergeCase {
  const char* what;
  std::string postponed;  // "(none)": absent
  std::string pending;
  int result;
  std::string pendingAfter;
  std::string postponedAfter;
};

// The length has to be given: built from the literal alone, the string would end at the first zero
// and hold just "a".
const std::string A("a\0b\0\0", 5);
const std::string B("c\0d\0\0", 5);

// Postponed entries come first. The first list loses its final zero before the second is joined
// on, so 4 + 5 bytes give 9; otherwise that zero would end the list after b. A list without its
// final zero loses nothing, and 2 + 5 give 7.
const MergeCase kMergeCases[] = {
    {"only postponed comes back unchanged", A, "(none)", 1, A, "(none)"},
    {"only pending is left alone", "(none)", B, 0, B, "(none)"},
    {"both become one list", A, B, 1, std::string("a\0b\0c\0d\0\0", 9), "(none)"},
    {"an empty postponed list gives the pending one", "", B, 1, B, "(none)"},
    {"a postponed list without its final zero", std::string("a\0", 2), B, 1, std::string("a\0c\0d\0\0", 7), "(none)"},
};

TEST(PendingRenames, RestoreMergesThePostponedAndPendingLists) {
  for (const MergeCase& c : kMergeCases) {
    TemporaryRegistry registry;
    CreateKey(HKEY_LOCAL_MACHINE, kSessionManager);
    // "(none)" leaves the value absent, while an empty string stores a value of no bytes.
    if (c.postponed != "(none)") SetList("PostponedFileRenameOperations", c.postponed);
    if (c.pending != "(none)") SetList("PendingFileRenameOperations", c.pending);
    EXPECT_EQ(HMSetup_RestorePendingFileRename(), c.result) << c.what;
    EXPECT_EQ(List("PendingFileRenameOperations"), c.pendingAfter) << c.what;
    EXPECT_EQ(List("PostponedFileRenameOperations"), c.postponedAfter) << c.what;
  }
}

// The answer is 0 both without the key and with the key but no pending list, and neither creates a
// postponed list. After a move the pending value is gone, not just emptied.
TEST(PendingRenames, BackupMovesThePendingListAside) {
  TemporaryRegistry registry;
  EXPECT_EQ(HMSetup_BackupPendingFileRename(), 0);
  CreateKey(HKEY_LOCAL_MACHINE, kSessionManager);
  EXPECT_EQ(HMSetup_BackupPendingFileRename(), 0);
  EXPECT_EQ(List("PostponedFileRenameOperations"), "(none)");
  SetList("PendingFileRenameOperations", A);
  EXPECT_EQ(HMSetup_BackupPendingFileRename(), 1);
  EXPECT_EQ(List("PostponedFileRenameOperations"), A);
  EXPECT_EQ(List("PendingFileRenameOperations"), "(none)");
}

// The two calls together must clear the DXCache values and the empty keys, since a single value
// left would keep the maker's key alive. The last part shows this: Port keeps Device Link and its
// parent, yet the call still answers 1.
TEST(RegistryTools, EmptyLinkKeysAndTheMakersKeyGo) {
  TemporaryRegistry registry;
  CreateKey(HKEY_CURRENT_USER, "Software\\Harrowmere\\Disc Link");
  CreateKey(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\Disc Link");
  SetDword(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\DXCache", "CheckSumAM1Track", 1);
  SetDword(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\DXCache", "CheckSumDX5Track", 2);
  EXPECT_EQ(HMSetup_RefreshPlugIns(), ERROR_SUCCESS);
  EXPECT_EQ(HMSetup_RemoveDiscLink(), 1);
  EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software\\Harrowmere"), "(missing)");
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Harrowmere"), "(missing)");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\Device Link", "Port", "1");
  EXPECT_EQ(HMSetup_RemoveDeviceLink(), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Harrowmere"), "Device Link\n  Port=1\n");
}

}  // namespace
