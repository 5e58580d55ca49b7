/*
 * Exercises preset groups that share one store: presets go in at chosen positions, come back from
 * the store in the same order and are found by exact name. Save hands the presets to the store
 * under the group's number and empties the group, so Load must run before they can be read again.
 */
#include "framework/controls/presets/PresetGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const PresetGroup& group) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < group.GetCount(); ++i) names.push_back(group.GetAt(i)->name.c_str());
  return names;
}

TEST(PresetGroupTest, AddingSavingAndLoadingKeepTheOrder) {
  PresetStore store;
  PresetGroup group(7, &store);
  const char bytes[] = "abc";
  struct Case {
    const char* name;
    int32_t index;
    Status answer;
  } cases[] = {{"b", 0, 0}, {"a", 0, 0}, {"c", 2, 0}, {"d", 4, kStatusBadArgument}, {"e", -1, kStatusBadArgument}};
  // Each index is judged against the count so far: "a" at 0 pushes "b" to 1, "c" at 2 appends, and
  // "d" at 4 is refused because only 3 presets are there.
  for (const Case& c : cases) EXPECT_EQ(group.Add(c.name, bytes, 3, c.index), c.answer) << c.name;
  EXPECT_EQ(Names(group), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(group.Add("empty", nullptr, 0, 3), 0u);
  EXPECT_EQ(group.GetAt(3)->data, nullptr);

  EXPECT_EQ(group.Save(), 0u);
  EXPECT_EQ(group.GetCount(), 0);
  // Group 8 sees nothing of what group 7 saved, yet its Load still answers 0.
  PresetGroup other(8, &store);
  EXPECT_EQ(other.Load(), 0u);
  EXPECT_EQ(other.GetCount(), 0);
  EXPECT_EQ(group.Load(), 0u);
  EXPECT_EQ(Names(group), (std::vector<std::string>{"a", "b", "c", "empty"}));
  EXPECT_EQ(std::memcmp(group.GetAt(0)->data, "abc", 3), 0);
}

TEST(PresetGroupTest, NamesMatchExactlyAndRemovalIgnoresBadIndexes) {
  PresetStore store;
  PresetGroup group(1, &store);
  ASSERT_EQ(group.Add("Soft", "x", 1, 0), 0u);
  // A name already taken answers the failure status, a free one 0.
  EXPECT_EQ(group.NameExists("Soft"), kStatusFailed);
  EXPECT_EQ(group.NameExists("soft"), 0u);
  EXPECT_EQ(group.SetData("soft", "yy", 2), kStatusFailed);
  EXPECT_EQ(group.SetData("Soft", "yy", 2), 0u);
  EXPECT_EQ(group.GetAt(0)->dataSize, 2u);
  EXPECT_EQ(group.RemoveAt(1), 0u);
  EXPECT_EQ(group.RemoveAt(-1), 0u);
  EXPECT_EQ(group.GetCount(), 1);
  EXPECT_EQ(group.RemoveAt(0), 0u);
  EXPECT_EQ(group.GetCount(), 0);
}

TEST(PresetGroupTest, WithoutAStoreLoadAndSaveFail) {
  PresetGroup group(1, nullptr);
  EXPECT_EQ(group.Load(), kStatusFailed);
  EXPECT_EQ(group.Save(), kStatusFailed);
}

}  // namespace
