/*
 * Checks the order, the length limit and the stored fields of the recent filter history. Entries
 * are read back by index, with 0 the newest.
 */
#include "views/actions/RecentFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const RecentFilters& history) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < history.Count(); ++i) names.push_back(history.Entry(i)->name.c_str());
  return names;
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void AddNamed(RecentFilters& history, const char* name, uint32_t limit) {
  ParameterSet none;
  ASSERT_EQ(history.Add(name, none, none, nullptr, 0, limit), kStatusOk);
}

}  // namespace

TEST(RecentFilters, NewestFirstAndEachAddDropsOnlyTheOldest) {
  RecentFilters history;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) AddNamed(history, name, 4);
  EXPECT_EQ(Names(history), (std::vector<std::string>{"f", "e", "d", "c"}));
  // A limit lowered below the count takes one entry a time.
  AddNamed(history, "g", 2);
  // Four entries lose "c" and gain "g", so four remain although the limit is 2.
  EXPECT_EQ(Names(history), (std::vector<std::string>{"g", "f", "e", "d"}));
  // An index just past the end or below 0 gives null instead of an entry.
  EXPECT_EQ(history.Entry(4), nullptr);
  EXPECT_EQ(history.Entry(-1), nullptr);
}

TEST(RecentFilters, ALimitOfZeroNeverDeletesFromAnEmptyHistory) {
  RecentFilters history;
  AddNamed(history, "a", 0);
  // With limit 0 the new entry still goes in: "a" stays, and adding "b" then replaces it.
  EXPECT_EQ(Names(history), (std::vector<std::string>{"a"}));
  AddNamed(history, "b", 0);
  EXPECT_EQ(Names(history), (std::vector<std::string>{"b"}));
}

TEST(RecentFilters, EntriesKeepTheirToolSetAndVaryFlag) {
  RecentFilters history;
  RefPtr<ToolSet> tools(new ToolSet);
  ParameterSet none;
  ASSERT_EQ(history.Add("Blur", none, none, tools.Get(), 1, 4), kStatusOk);
  ASSERT_NE(history.Entry(0), nullptr);
  EXPECT_EQ(history.Entry(0)->tools.Get(), tools.Get());
  EXPECT_EQ(history.Entry(0)->vary, 1u);
  EXPECT_STREQ(history.Entry(0)->name.c_str(), "Blur");
}
