/*
 * Checks that a CommonStrings table loaded from the running program gives the expected text for
 * each slot, and an empty string for slot numbers outside the table.
 */
#include "framework/core/base/CommonStrings.h"

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

TEST(CommonStrings, EverySlotHoldsItsText) {
  // Listed in slot order, so a new slot needs its text at the same position here.
  const char* const expected[CommonStrings::kCount] = {
      "Ready", "OK", "Yes", "No", "Cancel", "Abort", "Retry", "Ignore",
      "Harrowmere", "Opening", "Saving", "Document \"%s\" has been modified.  Save changes?",
      "Ctrl", "Alt", "Shift", "...",
      "&OK", "&Yes", "&No", "&Cancel", "&Abort", "&Retry", "&Ignore",
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
      "Default", "Unknown", "All rights reserved.", "for", "to", "Loading",
      "%", "-", "-", "http://", "mailto:", "file://",
      "Day", "Month", "Year",
  };
  CommonStrings strings;
  // A null name stands for the running program, so the strings have to be part of the test
  // executable itself.
  EXPECT_EQ(strings.Load(GetModuleHandleA(nullptr)), 0);
  for (int slot = 0; slot < CommonStrings::kCount; ++slot) {
    EXPECT_EQ(strings.Get(slot), expected[slot]) << "slot " << slot;
  }
  EXPECT_EQ(strings.Get(CommonStrings::kEllipsis), "...");
}

TEST(CommonStrings, SlotsOutsideTheTableAreEmpty) {
  CommonStrings strings;
  strings.Load(GetModuleHandleA(nullptr));
  for (int slot : {-1, CommonStrings::kCount, 1000}) {
    EXPECT_TRUE(strings.Get(slot).IsEmpty()) << slot;
  }
}

}  // namespace
