// The operations' view of the views' documents: one bridge a document and a
// window, and the document's progress owner listed while its bridge lives.
#include <gtest/gtest.h>

#include "app/documents/DocumentBridge.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "operations/tests/helpers/TestDocuments.h"
#include "views/canvas/DrBmpWin.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// Each test opens its documents in the fixture's frame and builds a DocumentBridges over that
// frame's document list and the one progress manager below, so bridges and progress refer to the
// same documents.
class DocumentBridgeTest : public ViewFrameFixture {
 protected:
  template <typename Kind = DocBitmap>
  RefPtr<Document> OpenPicture(uint32_t layers = 1, uint32_t frames = 1) {
    // The picture is 8 by 8 with the same opaque colour everywhere, as these tests look at
    // selections and identities and not at pixels.
    RefPtr<DocData> data =
        Content(layers, frames, 8, 8, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; });
    return Open<Kind>(data.Get(), {0, 0, 100, 100});
  }
  // What the operations take from the document's window as its selection.
  void ViewSelectionOf(Document& document, FrameLayerSelection& selection) {
    // The bridges last for this call only, and the result is left in the caller's selection. Tests
    // that compare bridge objects need a DocumentBridges of their own that lives longer.
    DocumentBridges bridges(frame.GetDocList(), progress);
    bridges.WindowOf(&WindowOf(document))->GetViewSelection(selection);
  }

  // The status bar and the questions must stand before the progress manager: members are
  // constructed in declaration order, and the manager is given both.
  TestStatusBar bar;
  TestQuestions questions;
  ProgressManager progress{bar, questions, HWND()};
};

TEST_F(DocumentBridgeTest, ADocumentAndItsWindowHaveOneBridgeEach) {
  RefPtr<Document> document = OpenPicture();
  DocumentBridges bridges(frame.GetDocList(), progress);
  RefPtr<DocumentBridge> found = bridges.FindById(document->GetId());
  ASSERT_TRUE(found);
  // Both lookups must give the same object. As found still holds its reference, equal addresses
  // cannot come from a bridge freed and made again.
  EXPECT_EQ(found.Get(), bridges.For(*document).Get());
  EXPECT_EQ(&found->Doc(), document.Get());

  ImageWin& window = WindowOf(*document);
  RefPtr<WindowBridge> first = bridges.WindowOf(&window);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Get(), bridges.WindowOf(&window).Get()) << "a window compares equal to itself";
  EXPECT_EQ(first->Document(), found.Get());
  // The window count and the window by index are read between LockWindows and UnlockWindows.
  found->LockWindows();
  ASSERT_EQ(found->WindowCount(), 1);
  EXPECT_EQ(found->Window(0), first.Get());
  found->UnlockWindows();
  // Only one document is open, so an id 1000 above its own belongs to none and the lookup gives
  // null.
  EXPECT_FALSE(bridges.FindById(document->GetId() + 1000));
  EXPECT_FALSE(bridges.WindowOf(nullptr));
}

TEST_F(DocumentBridgeTest, AnEndedTaskEndsTheBusyStateOnlyWhileTheBridgeLives) {
  RefPtr<Document> document = OpenPicture();
  DocumentBridges bridges(frame.GetDocList(), progress);
  // The returned reference is dropped at the end of this statement, so what follows relies on
  // bridges itself keeping the bridge.
  ASSERT_TRUE(bridges.For(*document));
  document->ProgressOwner::SetBusy(true);
  progress.EndOwnerTask(*document, ProgressChannels::kStatusDone);
  EXPECT_EQ(document->IsBusy(), 0u) << "the bridge lists the document with the progress manager";

  // The test's own reference keeps the document object alive after its windows close, so its id
  // and address can still be used below.
  document->CloseAllWindows(1);
  PumpMessages();
  EXPECT_FALSE(bridges.FindById(document->GetId())) << "a document that left the list has no bridge";
  // The removal is called for its result, which is the one for an owner that is not listed.
  EXPECT_EQ(progress.RemoveOwner(document.Get()), 0x30002u) << "and is no progress owner any more";
}

TEST_F(DocumentBridgeTest, AWindowWithoutAChosenSelectionWorksOnWhatItShows) {
  RefPtr<Document> document = OpenPicture();
  DocumentBridges bridges(frame.GetDocList(), progress);
  RefPtr<WindowBridge> window = bridges.WindowOf(&WindowOf(*document));
  FrameLayerSelection selection;
  window->GetViewSelection(selection);
  // The counts are asserted first, so At(0) below is not reached with an empty list.
  ASSERT_EQ(selection.Frames().Count(), 1);
  ASSERT_EQ(selection.Layers().Count(), 1);
  EXPECT_EQ(selection.Frames().At(0), 0u);
  EXPECT_EQ(selection.CurrentLayer(), 0);
}

TEST_F(DocumentBridgeTest, AnAnimationWindowWorksOnTheFramesItsReelSelects) {
  RefPtr<Document> document = OpenPicture<DocAnimation>(1, 4);
  FrameLayerSelection chosen;
  // Frames 1 and 3 leave out frame 0, the one an untouched window reports, and have a gap, so
  // neither a default nor a range from first to last would pass.
  chosen.AddFrame(1);
  chosen.AddFrame(3);
  chosen.SetCurrentFrame(3);
  WindowOf(*document).SetFrameSelection(chosen);
  FrameLayerSelection selection;
  ViewSelectionOf(*document, selection);
  EXPECT_EQ(selection.Frames().Items(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(selection.CurrentFrame(), 3);
  ASSERT_EQ(selection.Layers().Count(), 1) << "and the layer it shows";
}

TEST_F(DocumentBridgeTest, ASmallerPictureGivesTheCanvasItsNewScrollRanges) {
  const auto paint = [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; };
  RefPtr<Document> document = Open<DocBitmap>(Content(1, 1, 400, 300, paint).Get(), {0, 0, 200, 160});
  DocumentBridges bridges(frame.GetDocList(), progress);
  RefPtr<DocumentBridge> bridge = bridges.For(*document);
  DrBmpWin& canvas = *WindowOf(*document).GetCanvas();
  canvas.ScrollToX(300, TRUE);
  canvas.ScrollToY(200, TRUE);
  // Without a scrolled start the zeros expected below would prove nothing. The exact position is
  // left open, since 300 may lie beyond what a 400 pixel picture can scroll in a window about 200
  // wide.
  ASSERT_GT(canvas.GetScrollX(), 0);
  // As a crop leaves it: a picture that fits the window.
  bridge->SetContent(Content(1, 1, 60, 40, paint).Get());
  bridge->RefreshWindows();
  EXPECT_EQ(canvas.View().zoomedWidth, 60);
  EXPECT_EQ(canvas.View().zoomedHeight, 40);
  EXPECT_EQ(canvas.View().scrollX, 0);
  EXPECT_EQ(canvas.View().scrollY, 0);
  // The style is read from the native window, so the bars themselves must be gone and not just the
  // canvas's own numbers reset.
  EXPECT_EQ(GetWindowLongA(canvas.GetHandle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0) << "no scroll bars";
}

TEST_F(DocumentBridgeTest, TheActiveWindowWorksOnTheLayersItsPanelSelects) {
  RefPtr<Document> document = OpenPicture(3);
  TestLayerPanel panel;
  panel.selection.AddLayer(0);
  panel.selection.AddLayer(2);
  panel.selection.SetCurrentLayer(2);
  frame.layerList = &panel;
  FrameLayerSelection selection;
  ViewSelectionOf(*document, selection);
  // The panel already selects layers 0 and 2 here, but counts only for the active window, so this
  // one still reports layer 0.
  EXPECT_EQ(selection.Layers().Items(), (std::vector<uint32_t>{0})) << "a window not active has its own";
  frame.activeChild = &WindowOf(*document);
  ViewSelectionOf(*document, selection);
  EXPECT_EQ(selection.Layers().Items(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(selection.CurrentLayer(), 2);
  // The panel is a local that ends before the fixture does, so the frame's pointer to it must be
  // cleared here. The checks above are EXPECT, not ASSERT, so a failed one still gets this far.
  frame.activeChild = nullptr;
  frame.layerList = nullptr;
}

}  // namespace
