// Null strings reach the exports from scripts with empty variables: every
// export answers 0 (or its failure code) and touches nothing.
#include <gtest/gtest.h>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Exports are called directly with a null in one or more arguments, and the results are compared
// with each one's refusal value. Registry dumps taken before and after the calls, together with
// the shared text buffer, show whether a refused call still changed something. The calls share one
// registry and one buffer, so a side effect of an early call surfaces in the final comparisons.
TEST(SetupNullArguments, EveryExportRefusesThem) {
  TemporaryRegistry registry;
  // Gives the dump some content that a mistaken removal or overwrite would change.
  SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, "OtherApp.crv");
  std::string before = Dump(HKEY_CLASSES_ROOT, "") + Dump(HKEY_LOCAL_MACHINE, "");
  // One writable buffer serves as product name, path and output in turn.
  char text[] = "Corvane";
  DWORD word = 0;
  int flag = 0;
  EXPECT_EQ(HMSetup_GetVersionNum(nullptr), 0);
  EXPECT_EQ(HMSetup_ConfigureUninstallInfo(nullptr, text, 1), 0);
  EXPECT_EQ(HMSetup_ConfigureUninstallInfo(text, nullptr, 1), 0);
  EXPECT_EQ(HMSetup_GetUninstallProductID(nullptr, &word), 0);
  EXPECT_EQ(HMSetup_GetUninstallProductID(text, nullptr), 0);
  EXPECT_EQ(HMSetup_SetRefcountedKey(nullptr, text, 1), 0);
  EXPECT_EQ(HMSetup_SetRefcountedKey(text, nullptr, 1), 0);
  // Answers 1, not 0: a null product is treated like one that has no list to give back.
  EXPECT_EQ(HMSetup_RemoveRefcountedKeys(nullptr), 1);
  EXPECT_EQ(HMSetup_PopulateRegPool(nullptr, 1), 0);
  EXPECT_EQ(HMSetup_CreateRCPlugInKey(nullptr, text), 0);
  EXPECT_EQ(HMSetup_CreateRCPlugInKey(text, nullptr), 0);
  EXPECT_EQ(HMSetup_SetRCPlugInKeyFile(text, nullptr, text, 1), 0);
  EXPECT_EQ(HMSetup_AddRCPlugInFile(text, nullptr, 1, 0, 0, 0), 0);
  EXPECT_EQ(HMSetup_AddRCPlugInFile(nullptr, text, 1, 0, 0, 0), 0);
  EXPECT_EQ(HMSetup_RemoveRCPlugIn(nullptr, 1, &flag), 0);
  // The flag pointer is required too, even when the plug-in name is given.
  EXPECT_EQ(HMSetup_RemoveRCPlugIn(text, 1, nullptr), 0);
  EXPECT_EQ(HMSetup_RegisterDll(nullptr), 0);
  EXPECT_EQ(HMSetup_UnregisterDll(nullptr), 0);
  // No result is checked from here to HMSetup_RemoveSpaces, so an effect would show up in the
  // closing comparisons alone.
  RegisterAutoInsertTag(nullptr);
  UnregisterAutoInsertTag(nullptr);
  UnregisterSpecificExtension(nullptr, text);
  UnregisterSpecificExtension(text, nullptr);
  UnregisterExtensions(nullptr);
  HMSetup_RemoveSpaces(nullptr, 3);
  // This one reports a Windows error code instead of 0.
  EXPECT_EQ(HmUninstall_KeyClean(HKEY_LOCAL_MACHINE, nullptr), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(HMSetup_RegKeySubKeyValueExist(HKEY_LOCAL_MACHINE, nullptr), 0);
  EXPECT_EQ(HMSetup_RegSaveKey(HKEY_LOCAL_MACHINE, text, nullptr), 0);
  EXPECT_EQ(HMSetup_RegRestoreKey(HKEY_LOCAL_MACHINE, nullptr, text), 0);
  EXPECT_EQ(HmRenameDirectory(nullptr, text), 0);
  EXPECT_FALSE(HMSetup_CopyFile(nullptr, text, 0));
  EXPECT_EQ(HMSetup_GetCopyFileSize(nullptr), 0u);
  EXPECT_EQ(HMSetup_GetDLLPathFromCLSID(nullptr, text, 8), 0);
  EXPECT_EQ(HMSetup_GetParentDirectory(nullptr, text, 8), 0);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(nullptr), 0);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(nullptr, nullptr), 0);
  // A missing command cannot be started.
  EXPECT_EQ(HMSetup_SilentRunExternalWait(nullptr, text), 0x80004005u);
  // The buffer was also passed as the output of the two path queries, which must leave it
  // unwritten when they fail.
  EXPECT_STREQ(text, "Corvane");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "") + Dump(HKEY_LOCAL_MACHINE, ""), before);
}

}  // namespace
