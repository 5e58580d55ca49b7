/*
 * Checks how the command processor answers, records and replays commands, and how undo steps own
 * their saved state. Most tests execute a record and then compare the status, the record count and
 * what a watching handler saw. Replay tests take a stored record back out and execute the copy.
 * The undo tests go through RecordStep or a raw record, then undo, redo or discard, and look at
 * the document's pixels or the remaining records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/history/UndoState.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/tests/helpers/TestOperations.h"

namespace {

// The fields describe the latest watched call, except calls, which adds up over the whole test.
class DocCommandProcessorTest : public OperationsFixture {
 protected:
  // A handler that notes the arguments it was given and answers `answer`.
  void Watch(int32_t code, Status answer = kStatusOk) {
    // The handler captures the fixture, so it must not be called after the test object is gone;
    // seen is cleared on entry and never mixes two calls.
    processor.SetHandler(code, [this, answer](CmdContext& context) {
      ++calls;
      seen.clear();
      for (int32_t i = 0; i < context.args.Count(); ++i) {
        const CmdArg& arg = context.args[i];
        // Integers are widened to double so that one vector can hold mixed arguments, such as 640
        // beside 72.5.
        seen.push_back(arg.type == kCmdArgDouble ? arg.real : static_cast<double>(arg.integer));
      }
      sawDocument = static_cast<bool>(context.document);
      return answer;
    });
  }

  int calls = 0;
  std::vector<double> seen;
  bool sawDocument = false;
};

TEST_F(DocCommandProcessorTest, CodesOutsideTheTableAnswerFailed) {
  for (int32_t code : {-1, 331, 100000}) {
    EXPECT_EQ(ExecuteCommand(processor, code, kCmdAnyKey), kStatusFailed) << code;
  }
  // A record prepared by the caller takes the direct route into Execute, and has to be refused
  // like the codes above without leaving a record.
  CmdRecord prepared = MakeCommand(-1);
  EXPECT_EQ(processor.Execute(&prepared, 0), kStatusFailed);
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

TEST_F(DocCommandProcessorTest, RunMenuCommandAnswersWithTheWindow) {
  CmdRecord record = MakeCommand(CmdCode::RunMenuCommand);
  record.parameter = 57643;
  EXPECT_EQ(processor.Execute(&record, 0), kStatusOk);
  // The same record is run again with only the window's answer changed, so the differing status
  // can come from nothing else. The list below shows that the refused command reached the window
  // too.
  frame.menuAnswer = 0;
  EXPECT_EQ(processor.Execute(&record, 0), kStatusFailed);
  EXPECT_EQ(frame.menuCommands, (std::vector<uint32_t>{57643, 57643}));
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

TEST_F(DocCommandProcessorTest, RowsDecideWhatIsStoredAndWhatIsPassedOn) {
  // Where watch is false no handler is installed and handlerAnswer is not used. Comparing
  // handlerAnswer with expected shows which rows hide a failure: 210 turns kStatusFailed into 0,
  // while 273 passes it on.
  const struct {
    int32_t code;
    bool watch;
    Status handlerAnswer;
    Status expected;
    int32_t expectedRecords;
  } cases[] = {
      {CmdCode::NoOp, false, 0, 0, 1},
      {CmdCode::Reserved165, false, 0, 0, 0},
      {189, true, 0, 0, 1},                            // zoom in: stored
      {170, true, 0, 0, 0},                            // new window: not stored
      {210, true, kStatusFailed, 0, 0},                // failed: answers 0, not stored
      {273, true, kStatusFailed, kStatusFailed, 0},    // result row passes its failure
      {193, true, kStatusFailed, kStatusFailed, 0},    // a view row tells that it found no window
      {212, true, kStatusFailed, 0, 0},                // the transport answers 0 without an animation
      {273, true, kStatusPending, kStatusPending, 0},  // waiting for its turn: not stored yet
      {229, false, 0, kStatusNotHandled, 0},           // a handler not built yet
      {CmdCode::SizeReserved203, false, 0, kStatusNotHandled, 0},
      {CmdCode::Reserved209, false, 0, kStatusNotHandled, 0},
      // Undo and redo of the active document would unmark steps without running them: not offered.
      {328, false, 0, kStatusNotHandled, 0},
      {329, false, 0, kStatusNotHandled, 0},
      {320, false, 0, 0, 0},  // no handler: the history answers
  };
  for (const auto& c : cases) {
    // A new processor for each case starts with no records and no handlers, so expectedRecords is
    // the count left by that one command.
    DocCommandProcessor local(frame);
    if (c.watch) {
      local.SetHandler(c.code, [answer = c.handlerAnswer](CmdContext&) { return answer; });
    }
    CmdRecord record = MakeCommand(c.code);
    EXPECT_EQ(local.Execute(&record, 0), c.expected) << c.code;
    EXPECT_EQ(local.GetRecordCount(), c.expectedRecords) << c.code;
  }
}

TEST_F(DocCommandProcessorTest, ArgumentsTravelWithTheCallAndComeBackFromTheText) {
  Watch(202);
  CmdRecord record = MakeCommand(202, 3);
  ASSERT_EQ(processor.Execute(&record, 5, uint32_t{640}, uint32_t{480}, 72.5, 96.0, uint32_t{0x101}), kStatusOk);
  // Running the same record twice must store two entries, which shows that the first run did not
  // turn the caller's record into a stored copy.
  ASSERT_EQ(processor.Execute(&record, 5, uint32_t{640}, uint32_t{480}, 72.5, 96.0, uint32_t{0x101}), kStatusOk);
  ASSERT_EQ(processor.GetRecordCount(), 2);
  const CmdRecord stored = processor.GetRecord(0);
  // Of the two bits in the mask 0xC, only 0x8 may be set in the stored record.
  EXPECT_EQ(stored.flags & 0xC, 0x8u);
  // The text is the only carrier of the values on replay: reals are written with six decimals, and
  // 0x101 appears as decimal 257.
  EXPECT_STREQ(stored.args, "640, 480, 72.500000, 96.000000, 257");

  // Cleared so that the values compared below can only come from the replay, which passes no
  // arguments of its own.
  seen.clear();
  CmdRecord again = stored;
  ASSERT_EQ(processor.Execute(&again, 0), kStatusOk);
  EXPECT_EQ(seen, (std::vector<double>{640, 480, 72.5, 96, 257}));
  EXPECT_EQ(processor.GetRecordCount(), 2);  // a stored copy is never stored again
  // Two live calls and one replay make three, while the record count stays at two.
  EXPECT_EQ(calls, 3);
}

TEST_F(DocCommandProcessorTest, AStoredCopyOfCallOnlyArgumentsIsRefused) {
  Watch(219);  // looped playback: its flag exists only in the call
  CmdRecord record = MakeCommand(219, 1);
  ASSERT_EQ(processor.Execute(&record, 1, uintptr_t{1}), kStatusOk);
  ASSERT_EQ(processor.GetRecordCount(), 1);
  CmdRecord again = processor.GetRecord(0);
  // The stored record cannot supply the flag, so the replay has to stop before the handler; calls
  // staying at 1 proves that it did.
  EXPECT_EQ(processor.Execute(&again, 0), kStatusInvalidArgument);
  EXPECT_EQ(calls, 1);
}

TEST_F(DocCommandProcessorTest, AHandlerGetsTheDocumentOfTheRecord) {
  frame.Open(manager, 4);
  Watch(189);
  ExecuteCommand(processor, 189, 4);
  EXPECT_TRUE(sawDocument);
  // Document 5 was never opened. The handler must still run, since only a second call can turn
  // sawDocument back to false.
  ExecuteCommand(processor, 189, 5);
  EXPECT_FALSE(sawDocument);
}

TEST_F(DocCommandProcessorTest, RecordingAStepDropsRedoWhileTheListMoves) {
  // Many undone records of the document: dropping them inside the step's own
  // Execute shrinks the list under the outer call.
  int32_t id = 0;
  for (int32_t code : {CmdCode::UndoDraw, CmdCode::UndoOperation})
    for (int32_t fill : {100, 200}) {
      SCOPED_TRACE(fill);
      DocCommandProcessor local(frame);
      // The id rises with each of the four combinations, so no case meets a document opened by an
      // earlier one.
      TestDocument* document = frame.Open(manager, static_cast<uint32_t>(++id));
      auto* first = new UndoState;
      first->content.Set(new DocData(manager));
      ASSERT_EQ(document->Content()->CopyTo(*first->content, false), kStatusOk);
      ASSERT_EQ(RecordStep(local, code, id, first), kStatusOk);
      // One step plus fill - 1 plain commands gives fill records: for 100, 1 + 99.
      for (int32_t i = 1; i < fill; ++i) {
        ASSERT_EQ(ExecuteCommand(local, CmdCode::NoOp, id), kStatusOk);
      }
      ExecuteCommand(local, kCmdUndo, id);
      // Undo keeps the records in the list, so the count is unchanged; only one of them counts as
      // a redo step, because the NoOp records are not steps.
      ASSERT_EQ(local.GetRecordCount(), fill);
      ASSERT_EQ(CountSteps(local, kCmdCountRedo), 1u);
      auto* state = new UndoState;
      state->content = document->Content();
      ASSERT_EQ(RecordStep(local, code, id, state), kStatusOk);
      // All the undone records go and the new step alone is left, so the list shrinks from 100 or
      // 200 to 1.
      ASSERT_EQ(local.GetRecordCount(), 1);
      EXPECT_EQ(local.GetRecord(0).flags & kCmdUndoStepMarks, kCmdUndoStepMarks);
      // The matching address proves that the survivor is the new step and not a leftover of the
      // old ones.
      EXPECT_EQ(DocCommandProcessor::StateOf(local.GetRecord(0)), state);
    }
}

TEST_F(DocCommandProcessorTest, AStepKeepsItsStateAddressAtFullWidth) {
  TestDocument* document = frame.Open(manager, 1);
  auto* state = new UndoState;
  // The test proves something only if the address needs more than 32 bits, so a lower one fails
  // here rather than passing without meaning.
  ASSERT_GT(reinterpret_cast<uintptr_t>(state), uintptr_t{0xFFFFFFFF});
  RefPtr<DocData> before(new DocData(manager));
  ASSERT_EQ(document->Content()->CopyTo(*before, true), kStatusOk);
  // Painting the copy makes the saved content differ from the document's, so the pixel tells which
  // of the two is current.
  Paint(*before, 0, 0, 0x42);
  state->content = before;
  state->undoName = "Far";
  ASSERT_EQ(RecordStep(processor, CmdCode::UndoOperation, 1, state), kStatusOk);
  ASSERT_EQ(processor.GetRecordCount(), 1);
  // The state travels as decimal text in the arguments; a shortened address would give a different
  // number.
  EXPECT_EQ(std::string(processor.GetRecord(0).args), std::to_string(reinterpret_cast<uintptr_t>(state)));

  ExecuteCommand(processor, kCmdDescribeUndo, 1);
  EXPECT_EQ(frame.undoText, "Far");
  ExecuteCommand(processor, kCmdUndo, 1);
  // Undo brings in the painted content, so the pixel reads 0x42; redo has to bring back the
  // document's own, where it does not.
  EXPECT_EQ(PixelOf(*document->Content(), 0, 0), 0x42u);
  ExecuteCommand(processor, kCmdRedo, 1);
  EXPECT_NE(PixelOf(*document->Content(), 0, 0), 0x42u);
  // Dropping the record frees the state; the leak check sees it.
  ExecuteCommand(processor, kCmdDiscardAll, 1);
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

TEST_F(DocCommandProcessorTest, AStepWithoutAStateFreesNothing) {
  frame.Open(manager, 1);
  CmdRecord record = MakeCommand(CmdCode::UndoOperation, 1);
  // A zero address stands for a step with no state. The record is still stored, and undo and
  // discard must both get past it with nothing to restore or free.
  ASSERT_EQ(processor.Execute(&record, 1, uintptr_t{0}), kStatusOk);
  EXPECT_EQ(DocCommandProcessor::StateOf(processor.GetRecord(0)), nullptr);
  ExecuteCommand(processor, kCmdUndo, 1);
  ExecuteCommand(processor, kCmdDiscardAll, 1);
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

}  // namespace
