// Frames and layers dropped on the workspace: what the workspace takes and
// which command a drop runs, and the new-document operation it submits on
// the source document.
#include "app/workspace/WorkspaceDrops.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/preferences/FrameSettings.h"
#include "app/workspace/WorkspaceWindow.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/mdi/MDIFrame.h"
#include "operations/executors/DropPrintExecutors.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "views/dragdrop/DropTargets.h"

namespace {

std::vector<uint32_t> Items(const SortedIndexArray& indices) {
  std::vector<uint32_t> items;
  for (int32_t i = 0; i < indices.Count(); ++i) items.push_back(indices.At(i));
  return items;
}

class NewDocFromDropRequestTest : public OperationsFixture {};

TEST_F(NewDocFromDropRequestTest, EachCommandGivesItsKindMergingStepsAndSelection) {
  // The source has three layers, which is why a frame drop below ends with layers 0, 1 and 2
  // selected.
  TestDocument* source = frame.Open(manager, 4, 3, 5);
  struct Case {
    bool layers;
    UINT command;
    // The field merged is 1 for 17334 and 17335, but steps is 2 only when frames are dropped as
    // well: the last row merges layers in one step.
    uint32_t kind, merged, steps;
    std::vector<uint32_t> frames, layersSelected;
  };
  // Frames go with all of the source's layers; layers with the frames the drag carried.
  const Case cases[] = {
      {false, 17333, 2, 0, 1, {1, 3}, {0, 1, 2}}, {false, 17332, 1, 0, 1, {1, 3}, {0, 1, 2}},
      {false, 17334, 1, 1, 2, {1, 3}, {0, 1, 2}}, {false, 17335, 2, 1, 2, {1, 3}, {0, 1, 2}},
      {true, 17332, 1, 0, 1, {1, 3}, {1}},        {true, 17335, 2, 1, 1, {1, 3}, {1}},
  };
  for (const Case& c : cases) {
    WorkspaceDrop drop;
    drop.layers = c.layers;
    drop.command = c.command;
    drop.point = POINT{120, 80};
    // Both sorts of drop get the same selection, frames 1 and 3 with layer 1. A frame drop has to
    // replace layer 1 by all of the source's layers, a layer drop has to keep it.
    drop.selection.AddFrame(1);
    drop.selection.AddFrame(3);
    drop.selection.AddLayer(1);
    drop.selection.SetCurrentFrame(3);
    // Filled by the call next to the request it returns: the record holds the kind, the merging
    // and the point, the request the selection, the steps and the texts.
    RefPtr<NewDocFromDropParams> record;
    const std::unique_ptr<DocOpRequest> request = NewDocFromDropRequest(*source, drop, record);
    ASSERT_TRUE(request && record) << c.command;
    EXPECT_EQ(request->code, kDocOpNewDocFromDrop);
    EXPECT_EQ(request->document.Get(), source);
    EXPECT_EQ(request->progressText, "Creating new document");
    EXPECT_EQ(request->undoName, "New document");
    EXPECT_EQ(request->steps, c.steps) << c.command << c.layers;
    EXPECT_EQ(record->kind, c.kind) << c.command;
    EXPECT_EQ(record->merged, c.merged) << c.command;
    EXPECT_EQ(record->point.x, 120);
    EXPECT_EQ(record->point.y, 80);
    EXPECT_EQ(Items(request->selection.Frames()), c.frames);
    EXPECT_EQ(Items(request->selection.Layers()), c.layersSelected) << c.command << c.layers;
    EXPECT_EQ(request->selection.CurrentFrame(), 3);
  }
  // Cancel, or anything else, makes nothing.
  for (const UINT command : {2u, 17336u}) {
    WorkspaceDrop drop;
    drop.command = command;
    RefPtr<NewDocFromDropParams> record;
    EXPECT_FALSE(NewDocFromDropRequest(*source, drop, record)) << command;
  }
}

// A reel of a document, dragging frames.
class ReelSource : public DropFrameSource {
 public:
  // The workspace reaches the source document only through this call, so a null document plays a
  // reel that shows none.
  Doc* FramesDocument() override { return document; }
  Doc* document = nullptr;
};

// Puts a real workspace window into a main frame and gives it a handler that records each drop
// instead of making a document. A reel source and a payload with frame 2 stand ready for every
// test.
class WorkspaceDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.Load("CorvTest");
    ASSERT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 640, 480, HWND(),
                           nullptr, 0),
              0u);
    app.application().SetMainFrame(&frame);
    ASSERT_EQ(workspace.Create(0xFF00), 0u);
    frame.SetClient(&workspace);
    // The status 0 returned here is what makes the workspace answer 1; any other status would make
    // it answer 0.
    workspace.SetDropHandler([this](const WorkspaceDrop& drop) {
      drops.push_back({drop.sourceId, drop.layers, drop.command, drop.point, Items(drop.selection.Frames())});
      return Status{0};
    });
    source.document = &document;
    frames->selection.AddFrame(2);
    // The list holds plain pointers, so the frames member has to keep the payload alive for as
    // long as the list is used.
    payloads.push_back(frames.Get());
  }
  void TearDown() override {
    // The handler captures the fixture, so it is removed before the windows are taken down.
    workspace.SetDropHandler(nullptr);
    frame.CloseFrame();
    app.application().SetMainFrame(nullptr);
    // Handles the messages still queued after the close while the fixture's members exist.
    PumpMessages();
  }
  // Builds the keys word of a reel drag: the workspace finds the drag source in its high 16 bits.
  // The tests use button 1 for a left drop and 2 for a right one.
  static UINT FromReel(int button) { return static_cast<UINT>(DragWord(button, kDragSourceReel)); }

  TestApplication app;
  // The workspace reads its default commands through Preferences(), and a value set on this object
  // after Load is expected to show there.
  FrameSettings settings;
  MDIFrame frame;
  WorkspaceWindow workspace;
  ReelSource source;
  Doc document;
  RefPtr<FrameDragPayload> frames{new FrameDragPayload};
  DragPayloads payloads;
  // Holds copies, because the WorkspaceDrop handed to the handler is a local of the workspace's
  // method and is gone when the test looks.
  struct Seen {
    uint32_t sourceId;
    bool layers;
    UINT command;
    POINT point;
    std::vector<uint32_t> frames;
  };
  std::vector<Seen> drops;
};

}  // namespace

TEST_F(WorkspaceDropTest, ALeftDropOfFramesRunsThePreferredCommandAtThePoint) {
  // Create marks the window as a target for frames and for layers, with a value that must not make
  // it pass for a reel or a layer list.
  EXPECT_TRUE(AcceptsFrames(workspace.GetHandle()) && !IsReelTarget(workspace.GetHandle()));
  EXPECT_TRUE(AcceptsLayers(workspace.GetHandle()) && !IsLayerListTarget(workspace.GetHandle()));
  // Differs from 17333, the default found in the right-drop test, so the drop can only pass by
  // reading this setting.
  settings.Drop_FrameToClient_Default = 17332;
  EXPECT_EQ(workspace.Drop(&source, 30, 40, FromReel(1), DragSource::kModeDrop, payloads), 1);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].command, 17332u);
  EXPECT_EQ(drops[0].sourceId, document.GetId());
  EXPECT_FALSE(drops[0].layers);
  EXPECT_EQ(drops[0].point.x, 30);
  EXPECT_EQ(drops[0].point.y, 40);
  EXPECT_EQ(drops[0].frames, std::vector<uint32_t>{2});
}

TEST_F(WorkspaceDropTest, ARightDropOffersTheMenuWithNewAnimationAsItsDefault) {
  const HMENU menu = CreatePopupMenu();
  // No menu is shown: the test calls the two halves of a right drop itself, first filling the menu
  // and then passing the command a user would pick.
  workspace.BuildDropMenu(&source, 30, 40, FromReel(2), DragSource::kModeMenu, payloads, menu);
  EXPECT_NE(GetMenuState(menu, 17333, MF_BYCOMMAND) & MFS_DEFAULT, 0u);
  EXPECT_EQ(GetMenuState(menu, 17332, MF_BYCOMMAND) & MFS_DEFAULT, 0u);
  std::vector<UINT> commands;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    // GetMenuItemID gives 0 for a separator, which is left out of the list.
    if (const UINT id = GetMenuItemID(menu, position)) commands.push_back(id);
  }
  EXPECT_EQ(commands, (std::vector<UINT>{17333, 17332, 17334, 17335, 2}));
  // The picked command wins over the preferred one: 17334 arrives although 17333 is the menu's
  // default.
  EXPECT_EQ(workspace.DropMenuCommand(&source, 30, 40, FromReel(2), DragSource::kModeMenu, payloads, menu, 17334), 1);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].command, 17334u);
  // Cancel drops nothing.
  EXPECT_EQ(workspace.DropMenuCommand(&source, 30, 40, FromReel(2), DragSource::kModeMenu, payloads, menu, 2), 0);
  EXPECT_EQ(drops.size(), 1u);
  DestroyMenu(menu);
}

TEST_F(WorkspaceDropTest, ColoursAndFramesWithoutADocumentAreRefused) {
  RefPtr<ColorDragPayload> colour(new ColorDragPayload);
  const DragPayloads colours{colour.Get()};
  EXPECT_EQ(workspace.Drop(&source, 30, 40, static_cast<UINT>(DragWord(1, kDragSourceSwatch)), DragSource::kModeDrop,
                           colours),
            0);
  // A reel's word with a colour's payload is no frame drop either.
  EXPECT_EQ(workspace.Drop(&source, 30, 40, FromReel(1), DragSource::kModeDrop, colours), 0);
  const HMENU menu = CreatePopupMenu();
  // The swatch word matches neither kind of source the workspace reads, so the method returns
  // before it copies an item into the menu.
  workspace.BuildDropMenu(&source, 30, 40, static_cast<UINT>(DragWord(2, kDragSourceSwatch)), DragSource::kModeMenu,
                          colours, menu);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);
  // Source, word and payload are all right this time; the drop fails only because the reel has no
  // document.
  source.document = nullptr;
  EXPECT_EQ(workspace.Drop(&source, 30, 40, FromReel(1), DragSource::kModeDrop, payloads), 0);
  EXPECT_TRUE(drops.empty());
}
