/*
 * Checks a table that gives shared objects 32-bit handles, looks them up by kind and counts
 * upwards from a given start value.
 */
#include "core/HandleTable.h"

#include <gtest/gtest.h>

namespace {

struct Thing : platform::PlatformObject {
  int tag = 0;
};
struct OtherThing : platform::PlatformObject {};

TEST(HandleTable, HandlesAreDistinctNonZeroAndFoundByKind) {
  platform::HandleTable table(0x1000);
  auto thing = std::make_shared<Thing>();
  uint32_t first = table.Insert(thing);
  uint32_t second = table.Insert(std::make_shared<OtherThing>());
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(table.FindAs<Thing>(first), thing);
  // The handle is valid but names another kind, so the lookup gives null, not a wrongly typed
  // object.
  EXPECT_EQ(table.FindAs<Thing>(second), nullptr);
  EXPECT_NE(table.FindAs<OtherThing>(second), nullptr);
}

TEST(HandleTable, RemovedHandleIsGoneAndNotReused) {
  platform::HandleTable table(0x1000);
  uint32_t first = table.Insert(std::make_shared<Thing>());
  EXPECT_NE(table.Remove(first), nullptr);
  EXPECT_EQ(table.Find(first), nullptr);
  // Removing the same handle twice is harmless: the second call finds nothing.
  EXPECT_EQ(table.Remove(first), nullptr);
  EXPECT_NE(table.Insert(std::make_shared<Thing>()), first);
}

TEST(HandleTable, WrapSkipsValuesStillTaken) {
  // Starting at 0xFFFFFFF8 in steps of 4, the third value would wrap to 0, which is not a valid
  // handle and must be passed over.
  platform::HandleTable table(0xFFFFFFF8u);
  uint32_t a = table.Insert(std::make_shared<Thing>());
  uint32_t b = table.Insert(std::make_shared<Thing>());
  uint32_t c = table.Insert(std::make_shared<Thing>());
  EXPECT_EQ(a, 0xFFFFFFF8u);
  EXPECT_EQ(b, 0xFFFFFFFCu);
  EXPECT_NE(c, 0u);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

}  // namespace
