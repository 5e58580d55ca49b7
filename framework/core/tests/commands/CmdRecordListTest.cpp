/*
 * Drives an undo history through pattern records, in which the code names the operation and the
 * first key names one document or all of them. A step record opens a group, and the ordinary
 * records that follow it in the same document belong to that group. The derived list logs the
 * virtual calls; Run returns the calls of a single operation, and State shows which records are
 * left and which of them are undone.
 */
#include "framework/core/commands/CmdRecordList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kStep = 316;
constexpr int32_t kOrdinary = 10;
constexpr int32_t kAllDocuments = kCmdAnyKey;

// Records are told apart by their parameter field; every call of a virtual
// operation is logged as its letter and that id.
class LoggingList : public CmdRecordList {
 public:
  std::string log;
  // The first member lifts the limit when it is 1; otherwise the second is the number of groups
  // that a trim keeps.
  UndoLimits limits{1, 0};

  int DescribeUndo(CmdRecord& r) override { return Note('d', r); }
  int DescribeRedo(CmdRecord& r) override { return Note('e', r); }
  int Undo(CmdRecord& r) override { return Note('U', r); }
  int Redo(CmdRecord& r) override { return Note('R', r); }
  int SyncRecord(CmdRecord& r) override { return Note('S', r); }
  int DiscardRecord(CmdRecord& r) override { return Note('D', r); }
  void GetUndoLimits(UndoLimits& out) override { out = limits; }

  void Add(int32_t code, int32_t document, uint32_t id) {
    CmdRecord record{};
    record.code = code;
    record.key[0] = document;
    // Only the first key tells the documents apart. The other three are wildcards here and in
    // Pattern, so they never prevent a match.
    record.key[1] = record.key[2] = record.key[3] = kCmdAnyKey;
    record.flags = code == kStep ? kCmdUndoStepMarks | 5 : 5;
    record.parameter = id;
    ASSERT_EQ(AddRecord(record), 0);
  }

  std::string Run(int32_t code, int32_t document) {
    log.clear();
    EXPECT_EQ(Execute(Pattern(code, document), 0, nullptr), 0);
    return log;
  }

  uint32_t Count(int32_t code, int32_t document) {
    // No test expects 99, so it shows up if Execute leaves the count unwritten.
    uint32_t count = 99;
    Execute(Pattern(code, document), 0, &count);
    return count;
  }

  // Ids of the records left, with a '~' before the undone ones.
  std::string State() const {
    std::string s;
    for (int32_t i = 0; i < GetRecordCount(); ++i) {
      const CmdRecord& r = GetRecord(i);
      s += (s.empty() ? "" : " ") + std::string((r.flags & kCmdUndone) ? "~" : "") + std::to_string(r.parameter);
    }
    return s;
  }

 private:
  static CmdRecord Pattern(int32_t code, int32_t document) {
    CmdRecord pattern{};
    pattern.code = code;
    pattern.key[0] = document;
    pattern.key[1] = pattern.key[2] = pattern.key[3] = kCmdAnyKey;
    return pattern;
  }
  int Note(char what, const CmdRecord& r) {
    log += (log.empty() ? "" : " ") + std::string(1, what) + std::to_string(r.parameter);
    return 0;
  }
};

TEST(CmdRecordListTest, UndoAndRedoWorkOnWholeGroupsOfTheirScope) {
  LoggingList list;
  list.Add(kStep, 1, 1);      // step A of document 1
  list.Add(kOrdinary, 1, 2);  // belongs to A's group
  list.Add(kStep, 2, 3);      // step B of document 2
  list.Add(kStep, 1, 4);      // step C of document 1
  list.Add(kOrdinary, 1, 5);
  list.Add(kOrdinary, 2, 6);
  struct Step {
    int32_t code;
    int32_t document;
    const char* log;
    const char* state;
  };
  // Undo walks from the newest record back to the nearest step of its scope: for document 1 it
  // passes over 6, undoes 5 and stops after 4. Redo walks forward and stops before the next step.
  // With all documents in scope, groups follow position and not the earlier undo: 6 was undone
  // together with 3, yet it comes back with 4 and 5, because no step stands between them.
  const Step steps[] = {
      {kCmdDescribeUndo, 1, "d5 d4", "1 2 3 4 5 6"},
      {kCmdUndo, 1, "U5 U4", "1 2 3 ~4 ~5 6"},
      {kCmdUndo, 1, "U2 U1", "~1 ~2 3 ~4 ~5 6"},
      {kCmdUndo, 1, "", "~1 ~2 3 ~4 ~5 6"},
      {kCmdDescribeRedo, 1, "e1 e2", "~1 ~2 3 ~4 ~5 6"},
      {kCmdRedo, 1, "R1 R2", "1 2 3 ~4 ~5 6"},
      {kCmdUndo, kAllDocuments, "U6 U3", "1 2 ~3 ~4 ~5 ~6"},
      {kCmdUndo, kAllDocuments, "U2 U1", "~1 ~2 ~3 ~4 ~5 ~6"},
      {kCmdRedo, kAllDocuments, "R1 R2", "1 2 ~3 ~4 ~5 ~6"},
      {kCmdRedo, kAllDocuments, "R3", "1 2 3 ~4 ~5 ~6"},
      {kCmdRedo, kAllDocuments, "R4 R5 R6", "1 2 3 4 5 6"},
      {kCmdRedo, kAllDocuments, "", "1 2 3 4 5 6"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.code) + " on " + std::to_string(step.document));
    EXPECT_EQ(list.Run(step.code, step.document), step.log);
    EXPECT_EQ(list.State(), step.state);
  }
}

TEST(CmdRecordListTest, UndoWithoutAGroupIsRolledBack) {
  LoggingList list;
  list.Add(kOrdinary, 1, 1);
  list.Add(kOrdinary, 1, 2);
  list.Add(kStep, 2, 3);
  // Document 1 has no step, so the walk undoes 2 and 1, reaches the start without closing a group,
  // and redoes both in forward order. Describing the same records changes nothing and needs no way
  // back.
  EXPECT_EQ(list.Run(kCmdUndo, 1), "U2 U1 R1 R2");
  EXPECT_EQ(list.State(), "1 2 3");
  EXPECT_EQ(list.Run(kCmdDescribeUndo, 1), "d2 d1");
}

TEST(CmdRecordListTest, CountsUndoAndRedoGroups) {
  LoggingList list;
  EXPECT_EQ(list.Count(kCmdCountUndo, kAllDocuments), 0u);
  EXPECT_EQ(list.Count(kCmdCountRedo, kAllDocuments), 0u);
  list.Add(kStep, 1, 1);
  list.Add(kOrdinary, 1, 2);
  list.Add(kStep, 1, 3);
  list.Add(kStep, 2, 4);
  list.Run(kCmdUndo, 1);
  // The undo took back step 3 only. Document 1 keeps the group of 1 and 2 for undo and has 3 for
  // redo, and step 4 of document 2 brings the total for all documents to two.
  EXPECT_EQ(list.Count(kCmdCountUndo, 1), 1u);
  EXPECT_EQ(list.Count(kCmdCountRedo, 1), 1u);
  EXPECT_EQ(list.Count(kCmdCountUndo, kAllDocuments), 2u);
  EXPECT_EQ(list.Count(kCmdCountUndo, 2), 1u);
}

TEST(CmdRecordListTest, TrimKeepsTheNewestGroupsOfTheScope) {
  struct Case {
    const char* name;
    UndoLimits limits;
    bool orphanFirst;
    const char* log;
    const char* state;
  };
  // Document 1 has the groups 1-2, 3-4, 5, 6-8 and 9-10. With three levels the last three stay and
  // 1 to 4 are discarded, oldest first. Records 90 and 91 belong to document 2 and survive even
  // when no levels are allowed.
  const Case cases[] = {
      {"unlimited", {1, 3}, false, "", "1 2 3 90 4 5 91 6 7 8 9 10"},
      {"within the levels", {0, 5}, false, "", "1 2 3 90 4 5 91 6 7 8 9 10"},
      {"three levels", {0, 3}, false, "D1 D2 D3 D4", "90 5 91 6 7 8 9 10"},
      {"no levels", {0, 0}, false, "D1 D2 D3 D4 D5 D6 D7 D8 D9 D10", "90 91"},
      {"command before the first group", {0, 3}, true, "D0 D1 D2 D3 D4", "90 5 91 6 7 8 9 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggingList list;
    list.limits = c.limits;
    // Record 0 comes before any step and so belongs to no group; it has to go along with the older
    // groups.
    if (c.orphanFirst) {
      list.Add(kOrdinary, 1, 0);
    }
    // Five groups of document 1 with document 2's commands between them.
    list.Add(kStep, 1, 1);
    list.Add(kOrdinary, 1, 2);
    list.Add(kStep, 1, 3);
    list.Add(kStep, 2, 90);
    list.Add(kOrdinary, 1, 4);
    list.Add(kStep, 1, 5);
    list.Add(kOrdinary, 2, 91);
    list.Add(kStep, 1, 6);
    list.Add(kOrdinary, 1, 7);
    list.Add(kOrdinary, 1, 8);
    list.Add(kStep, 1, 9);
    list.Add(kOrdinary, 1, 10);
    EXPECT_EQ(list.Run(kCmdTrim, 1), c.log);
    EXPECT_EQ(list.State(), c.state);
  }
}

TEST(CmdRecordListTest, DiscardSyncAndDiscardRedo) {
  LoggingList list;
  list.Add(kStep, 1, 1);
  list.Add(kStep, 2, 2);
  list.Add(kStep, 1, 3);
  list.Add(kOrdinary, 1, 4);
  list.Run(kCmdUndo, 1);
  // Syncing reaches undone records as well as active ones, whereas discarding the redo part takes
  // only the undone 3 and 4.
  EXPECT_EQ(list.Run(kCmdSyncAll, 1), "S1 S3 S4");
  EXPECT_EQ(list.Run(kCmdDiscardRedo, 1), "D3 D4");
  EXPECT_EQ(list.State(), "1 2");
  EXPECT_EQ(list.Run(kCmdDiscardAll, 2), "D2");
  EXPECT_EQ(list.State(), "1");
  // An unknown code calls nothing, and Run still expects Execute to answer 0.
  EXPECT_EQ(list.Run(42, 1), "");
}

TEST(CmdRecordListTest, StorageGrowsAndShrinksByOneStep) {
  LoggingList list;
  for (uint32_t i = 0; i < 250; ++i) {
    list.Add(kStep, static_cast<int32_t>(i % 2), i);
  }
  EXPECT_EQ(list.GetRecordCount(), 250);
  // Even ids belong to document 0 and odd ones to document 1. Key 0 is an ordinary key and not the
  // wildcard, so 125 records stay, closed up in their old order from 1 to 249.
  list.Run(kCmdDiscardAll, 0);
  EXPECT_EQ(list.GetRecordCount(), 125);
  EXPECT_EQ(list.GetRecord(0).parameter, 1u);
  EXPECT_EQ(list.GetRecord(124).parameter, 249u);
  list.Run(kCmdDiscardAll, 1);
  EXPECT_EQ(list.GetRecordCount(), 0);
}

}  // namespace
