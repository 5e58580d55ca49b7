// The product pool and the reference-counted keys over sequences of
// products coming and going.
#include <gtest/gtest.h>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Products are added and removed in turn, and the shared registry tree is dumped between calls to
// show what the remaining ones still hold. The pool tests follow entries named by product id, the
// refcount tests follow one bit per product, and the last test covers a stored preference. The
// dumps matter as much as the results, since some calls answer 1 without changing a value.
const char* const kShared = "Software\\Harrowmere\\Shared Information";

TEST(ProductPool, TheLastRemovalTakesThePoolAndUserInformation) {
  TemporaryRegistry registry;
  char first[] = "Corvane";
  char second[] = "Viewer";
  ASSERT_EQ(HMSetup_PopulateRegPool(first, 9), 1);
  ASSERT_EQ(HMSetup_PopulateRegPool(second, 10), 1);
  // This key goes with the last product, while its neighbour "Other" must survive.
  SetText(HKEY_LOCAL_MACHINE, std::string(kShared) + "\\User Information", "Name", "someone");
  SetText(HKEY_LOCAL_MACHINE, std::string(kShared) + "\\Other", "Kept", "yes");

  // An id that is not in the pool answers 0, and both entries stay.
  EXPECT_EQ(HMSetup_RemoveFromPool(11), 0);
  EXPECT_EQ(HMSetup_RemoveFromPool(9), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kShared), "HMPool\n  10=Viewer\nOther\n  Kept=yes\nUser Information\n  Name=someone\n");
  EXPECT_EQ(HMSetup_RemoveFromPool(10), 1);
  // "Shared Information" stays while it has content.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kShared), "Other\n  Kept=yes\n");
  EXPECT_EQ(HMSetup_RemoveFromPool(10), 0);

  // With "Other" gone nothing is left beside the pool, so this time the last removal takes the
  // parent key too.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kShared) + "\\Other").c_str());
  ASSERT_EQ(HMSetup_PopulateRegPool(first, 9), 1);
  EXPECT_EQ(HMSetup_RemoveFromPool(9), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kShared), "(missing)");
}

TEST(RefcountedKeys, EachProductClearsOnlyItsBitAndTheLastTakesTheKey) {
  TemporaryRegistry registry;
  char first[] = "Corvane";
  char second[] = "Viewer";
  char keyName[] = "Common\\Filters";
  EXPECT_EQ(HMSetup_SetRefcountedKey(first, keyName, 1), 1);
  EXPECT_EQ(HMSetup_SetRefcountedKey(second, keyName, 2), 1);
  // A subkey shows that the content stays until the last owner leaves.
  SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Common\\Filters\\Blur", "Radius", "3");
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Common"), "Filters\n  Refcount=3\n  Blur\n    Radius=3\n");

  EXPECT_EQ(HMSetup_RemoveRefcountedKeys(first), 1);
  // Clearing bit 1 from 3 leaves 2, so the key and its subkey stay.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Common"), "Filters\n  Refcount=2\n  Blur\n    Radius=3\n");
  EXPECT_EQ(HMSetup_RemoveRefcountedKeys(second), 1);
  // The empty text means that "Common" still exists without content; a deleted key would give
  // "(missing)".
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Common"), "");
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\Viewer\\RefcountList"), "(missing)");
  // A product with no list has nothing to give back.
  EXPECT_EQ(HMSetup_RemoveRefcountedKeys(first), 1);
}

TEST(RefcountedKeys, ACountOfAnotherTypeIsLeftAlone) {
  TemporaryRegistry registry;
  SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Odd", "Refcount", "three");
  char product[] = "Corvane";
  char keyName[] = "Odd";
  EXPECT_EQ(HMSetup_SetRefcountedKey(product, keyName, 4), 0);
  // The text value is neither replaced by a number nor removed.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Odd"), "Refcount=three\n");
}

TEST(PreferredParent, KeepExistingDoesNotOverwrite) {
  TemporaryRegistry registry;
  const std::string key = std::string(kShared) + "\\Plug-Ins PrefParentID";
  EXPECT_EQ(HMSetup_SetPlugInPreferredParentID(7, 1, 1), 1);
  // The last argument asks to keep an existing value: 1 stays although 2 was passed, and the call
  // still answers 1.
  EXPECT_EQ(HMSetup_SetPlugInPreferredParentID(7, 2, 1), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, key), "7=1\n");
  EXPECT_EQ(HMSetup_SetPlugInPreferredParentID(7, 2, 0), 1);
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, key), "7=2\n");
}

}  // namespace
