// The user's choices of digit grouping and the inch mark in number texts,
// one pair per kind of number: the Edit member for edit fields, the Display
// member for shown text. The settings section that reads them from the
// registry hands them over at start-up; until then the defaults hold.
#pragma once

struct NumberGrouping {
  bool editCommas = false;
  bool displayCommas = true;
  bool color16EditCommas = false;
  bool color16DisplayCommas = false;
  bool inchesEditQuotes = true;
  bool inchesDisplayQuotes = true;
  bool memoryEditCommas = false;
  bool memoryDisplayCommas = true;
};

// Written only while the program starts, read from any thread afterwards.
const NumberGrouping& GetNumberGrouping();
void SetNumberGrouping(const NumberGrouping& grouping);
