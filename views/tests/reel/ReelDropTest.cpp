/*
 * Checks what the reel asks of the documents when frames are dropped on it. The fixture replaces
 * four command handlers with recorders, so a drop ends as a list of codes, document ids and
 * arguments, and no document changes. Each test selects frames in a source reel, wraps them in a
 * drag payload, aims at a cell of the target reel and compares the recorded list, order included.
 * Insert Special also goes through the drop menu and an options sheet whose answer the test sets
 * beforehand.
 */
#include <gtest/gtest.h>

#include <cstdarg>

#include <string>
#include <vector>

#include "framework/core/base/Array.h"
#include "operations/params/FileList.h"
#include "views/reel/CtlReel.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr int32_t kCopyFrames = 268;
constexpr int32_t kDeleteSelectedFrames = 269;
constexpr int32_t kMoveFrames = 272;
constexpr int32_t kInsertSpecialFrames = 169;
// A menu command id, unlike the codes above, which are those the command processor handles.
constexpr UINT kCmdInsertSpecial = 17000;

struct Submitted {
  int32_t code;
  uint32_t document;
  std::vector<int64_t> args;
  // Compares code, document and arguments, so whole lists of calls can be checked in one
  // expectation.
  bool operator==(const Submitted&) const = default;
};

// Two animations, six and four frames, side by side; the commands the reels
// submit are written down instead of run, so each drop shows what it asks
// of the documents.
class ReelDropTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    auto plain = [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; };
    first = Open<DocAnimation>(Content(1, 6, 32, 32, plain).Get(), {0, 0, 380, 400});
    second = Open<DocAnimation>(Content(1, 4, 32, 32, plain).Get(), {390, 0, 770, 400});
    for (int32_t code : {kCopyFrames, kDeleteSelectedFrames, kMoveFrames, kInsertSpecialFrames}) {
      processor.SetHandler(code, [this, code](CmdContext& context) {
        // The arguments start empty and stay so for kDeleteSelectedFrames, which has no branch
        // below.
        Submitted call{code, static_cast<uint32_t>(context.record.key[0]), {}};
        // These commands take their arguments straight from the call.
        if (code == kMoveFrames) {
          // Arguments are fetched in the order they were passed, each as a uintptr_t, pointers
          // included; a change in a command's argument list must be matched here. Frames 0 and 1
          // moved to position 3 are written down as {0, 1, 3}.
          const auto* frames = reinterpret_cast<const U32Array*>(va_arg(*context.call, uintptr_t));
          for (int32_t i = 0; i < frames->GetCount(); ++i) call.args.push_back(frames->GetAt(i));
          call.args.push_back(static_cast<int64_t>(va_arg(*context.call, uintptr_t)));
        } else if (code == kInsertSpecialFrames) {
          auto* files = reinterpret_cast<FileList*>(va_arg(*context.call, uintptr_t));
          const auto position = static_cast<int64_t>(va_arg(*context.call, uintptr_t));
          const auto layer = static_cast<int64_t>(va_arg(*context.call, uintptr_t));
          // Records the frame count of the single image in the list, or -1 when the list does not
          // hold exactly one file. Only numbers are kept, so no pointer outlives the call.
          const int64_t frames = files->Count() == 1 ? files->Entry(0).image->FrameCount() : -1;
          call.args = {position, layer, files->Options().method, frames};
        } else if (code == kCopyFrames) {
          const auto position = static_cast<int64_t>(va_arg(*context.call, uintptr_t));
          const auto layer = static_cast<int64_t>(va_arg(*context.call, uintptr_t));
          call.args = {position, layer};
        }
        submitted.push_back(call);
        // Reports success, so that a drop made of several commands goes on to its next one.
        return Status{0};
      });
    }
  }
  void TearDown() override {
    // The test's references go before the base fixture takes the frame down.
    first.Set(nullptr);
    second.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  static CtlReel& ReelOf(Document& document) { return *WindowOf(document).GetReel(); }
  // The frames selected in the source reel, dragged as its drag would carry them.
  static RefPtr<FrameDragPayload> Dragged(CtlReel& source, std::vector<uint32_t> frames) {
    FrameLayerSelection selection;
    for (uint32_t frame : frames) selection.AddFrame(frame);
    // The first frame listed becomes the current one, so the list must not be empty.
    selection.SetCurrentFrame(static_cast<int32_t>(frames.front()));
    source.SetFrameSelection(selection);
    RefPtr<FrameDragPayload> payload(new FrameDragPayload);
    payload->data = RefPtr<DocData>(new DocData(manager()));
    // Read back from the reel, so the payload carries the selection as the reel holds it.
    source.GetFrameSelection(payload->selection);
    return payload;
  }
  static BufferManager& manager() {
    // Built on first use and kept until the program ends, so it outlives the payload data made
    // with it.
    static BufferManager shared;
    return shared;
  }
  // Drops onto the middle of the target's item.
  static void DropOnto(CtlReel& target, CtlReel& source, FrameDragPayload* payload, int item) {
    RECT rect{};
    target.GetItemRectInClient(target.Item(item), &rect);
    // The payload list is built from a plain pointer; the caller's RefPtr keeps the payload alive
    // during the drop.
    DragPayloads payloads{payload};
    target.Drop(&source, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0, 0, payloads);
  }
  uint32_t IdOf(Document& document) { return document.GetId(); }

  RefPtr<Document> first;
  RefPtr<Document> second;
  std::vector<Submitted> submitted;
};

}  // namespace

TEST_F(ReelDropTest, FramesDroppedOnTheirOwnReelMoveOnceThroughOneCommand) {
  CtlReel& reel = ReelOf(*first);
  RefPtr<FrameDragPayload> payload = Dragged(reel, {0, 1});
  DropOnto(reel, reel, payload.Get(), 3);
  EXPECT_EQ(submitted, (std::vector<Submitted>{{kMoveFrames, IdOf(*first), {0, 1, 3}}}));
  // The cells wait for the document's update: the drop moved none of them.
  EXPECT_EQ(reel.Item(0)->frame, 0u);
  EXPECT_EQ(reel.Items().Count(), 6);
}

TEST_F(ReelDropTest, FramesFromAnotherDocumentAreCopiedOrMovedAsThePreferenceSays) {
  struct Case {
    const char* name;
    uint32_t copyBetweenReels;
    bool deletesFirst;
  };
  const Case cases[] = {
      {"copied by default", 1, false},
      {"moved when the preference is off: deleted there first", 0, true},
  };
  for (const Case& c : cases) {
    submitted.clear();
    settings.CtlReel_CopyBetweenDifferentReels = c.copyBetweenReels;
    CtlReel& source = ReelOf(*second);
    CtlReel& target = ReelOf(*first);
    RefPtr<FrameDragPayload> payload = Dragged(source, {1});
    DropOnto(target, source, payload.Get(), 2);
    std::vector<Submitted> expected;
    // The order is part of the check: the delete goes to the source document before the copy goes
    // to the target.
    if (c.deletesFirst) expected.push_back({kDeleteSelectedFrames, IdOf(*second), {}});
    // The arguments are position 2, the cell dropped on, and layer 0.
    expected.push_back({kCopyFrames, IdOf(*first), {2, 0}});
    EXPECT_EQ(submitted, expected) << c.name;
  }
}

TEST_F(ReelDropTest, ReplaceIsOfferedForASingleDraggedFrameOnly) {
  CtlReel& reel = ReelOf(*first);
  // Pairs of dragged frames and expected state: {2} gives 1, while {2, 3} gives 0.
  for (const auto& [frames, state] : std::vector<std::pair<std::vector<uint32_t>, int32_t>>{{{2}, 1}, {{2, 3}, 0}}) {
    RefPtr<FrameDragPayload> payload = Dragged(reel, frames);
    RECT rect{};
    reel.GetItemRectInClient(reel.Item(4), &rect);
    DragPayloads payloads{payload.Get()};
    EXPECT_EQ(reel.GetDropCommandState(GridCtl::kCmdDropReplace, &reel, rect.left + 5, rect.top + 5, 0, 0, payloads),
              state)
        << frames.size();
  }
}

TEST_F(ReelDropTest, InsertSpecialInsertsTheDraggedFramesWithTheChosenOptions) {
  CtlReel& source = ReelOf(*second);
  CtlReel& target = ReelOf(*first);
  InsertOptions onto{};
  // Differs from the default 0, so the recorded call shows that the chosen options were passed on.
  onto.method = 1;
  struct Case {
    const char* name;
    int item;  // -1: past the last cell
    std::optional<InsertOptions> chosen;
    std::vector<Submitted> expected;
  };
  // The arguments read position, layer, method, frame count. Onto cell 2 gives {2, 0, 1, 2}; free
  // space gives position 6, just after the target's six frames.
  const std::vector<Case> cases = {
      {"onto a cell: before it", 2, onto, {{kInsertSpecialFrames, IdOf(*first), {2, 0, 1, 2}}}},
      {"on free space: at the end", -1, InsertOptions{}, {{kInsertSpecialFrames, IdOf(*first), {6, 0, 0, 2}}}},
      {"the sheet cancelled", 2, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    submitted.clear();
    frame.insertOptionOwners.clear();
    frame.insertOptionsChosen = c.chosen;
    RefPtr<FrameDragPayload> payload = Dragged(source, {1, 2});
    // Two frames of content, which is where the final 2 in the expected arguments comes from.
    payload->data = Content(1, 2, 32, 32, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF102030u; });
    DragPayloads payloads{payload.Get()};
    RECT rect{};
    // For free space the last cell, 5, is the reference, and the point lies 20 pixels to its
    // right.
    target.GetItemRectInClient(target.Item(c.item < 0 ? 5 : c.item), &rect);
    const POINT at = c.item < 0 ? POINT{rect.right + 20, (rect.top + rect.bottom) / 2}
                                : POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HMENU menu = CreatePopupMenu();
    target.BuildDropMenu(&source, at.x, at.y, 0, 0, payloads, menu);
    // Only the menu of a drop onto a cell offers it.
    EXPECT_EQ(GetMenuState(menu, kCmdInsertSpecial, MF_BYCOMMAND), c.item < 0 ? static_cast<UINT>(-1) : MF_ENABLED)
        << c.name;
    // Sent even for free space, whose menu lacks the item, because the command itself must still
    // insert at the end there.
    target.DropMenuCommand(&source, at.x, at.y, 0, 0, payloads, menu, kCmdInsertSpecial);
    DestroyMenu(menu);
    // The sheet is asked for exactly once, with the target reel as its owner, even when it is then
    // cancelled.
    EXPECT_EQ(frame.insertOptionOwners, std::vector<HWND>{target.GetHandle()}) << c.name;
    EXPECT_EQ(submitted, c.expected) << c.name;
  }
}
