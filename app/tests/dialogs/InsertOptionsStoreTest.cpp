/*
 * Checks how insert options are kept in the registry, one value for each pair of sheet kind and
 * page. SaveInsertPage writes just its page's slice of the packed options, and LoadInsertOptions
 * puts the pages of one kind together, with defaults for those absent or of the wrong size. Each
 * test works in a temporary registry.
 */
#include "app/dialogs/frames/InsertOptionsStore.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

std::string Stored(const std::string& key) {
  HKEY opened{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\Harrowmere\\CorvTest\\Dialogs\\" + key).c_str(), 0, KEY_READ,
                    &opened) != ERROR_SUCCESS) {
    return "";
  }
  char buffer[64] = {};
  // The size goes in as the buffer's capacity and comes back as the number of bytes read. The
  // string is built from that count because the data contains zero bytes.
  DWORD size = sizeof buffer;
  RegQueryValueExA(opened, "Data", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(opened);
  return std::string(buffer, size);
}

TEST(InsertOptionsStoreTest, EachKindAndPageKeepsItsOwnBytes) {
  TemporaryRegistry registry;
  TestAppServices services;
  const InsertOptions fresh = LoadInsertOptions(0);
  EXPECT_EQ(fresh.frameDelayNs, 100000000);
  EXPECT_EQ(fresh.delayUnitKind, 1u);
  EXPECT_EQ(fresh.placement, 0u) << "the placement page's own default";
  EXPECT_EQ(fresh.anchor, 0x101u);
  EXPECT_EQ(fresh.keepAspect, 1u);
  EXPECT_EQ(DefaultInsertOptions().placement, 1u) << "the sheet starts from stretching";

  InsertOptions chosen = fresh;
  chosen.method = 1;
  chosen.location = 1;
  chosen.frameDelayNs = 40000000;
  chosen.dimensions = 1;
  chosen.anchor = 0x202;
  // All the pages are changed in chosen, but only one is saved for each kind, so any other change
  // that shows up on loading has leaked from a page that was not stored.
  SaveInsertPage(0, InsertPage::kMethod, chosen);
  SaveInsertPage(1, InsertPage::kPlacement, chosen);

  const InsertOptions importFrames = LoadInsertOptions(0);
  EXPECT_EQ(importFrames.method, 1u);
  EXPECT_EQ(importFrames.frameDelayNs, 40000000);
  EXPECT_EQ(importFrames.dimensions, 0u) << "its dimensions page was not stored";
  EXPECT_EQ(importFrames.anchor, 0x101u) << "the other kind's placement stays there";
  const InsertOptions insertSpecial = LoadInsertOptions(1);
  EXPECT_EQ(insertSpecial.method, 0u);
  EXPECT_EQ(insertSpecial.anchor, 0x202u);

  const InsertOptions::Bytes all = chosen.Store();
  // The method page is bytes 0 to 19 of the packed options and the placement page runs from byte
  // 24 to the end, so bytes 20 to 23 belong to neither.
  EXPECT_EQ(Stored("PPInsertMethod0"), std::string(all.begin(), all.begin() + 20));
  EXPECT_EQ(Stored("PPInsertPlacement1"), std::string(all.begin() + 24, all.end()));
}

TEST(InsertOptionsStoreTest, AStoredPageOfTheWrongSizeGivesItsDefault) {
  TemporaryRegistry registry;
  TestAppServices services;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\CorvTest\\Dialogs\\PPInsertDimensions0", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The first four bytes would read as dimensions 1, so getting 0 shows that the value was
  // rejected for its size and not read in part.
  const uint8_t eight[8] = {1, 0, 0, 0, 1, 0, 0, 0};
  RegSetValueExA(key, "Data", 0, REG_BINARY, eight, sizeof eight);
  RegCloseKey(key);
  EXPECT_EQ(LoadInsertOptions(0).dimensions, 0u);
}

}  // namespace
