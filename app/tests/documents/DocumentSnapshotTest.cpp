/*
 * Checks that the command state taken from a document and its window agrees with what they hold at
 * that moment. The layer lists are built from bare content without a window. The other tests open
 * a document in the frame fixture, change its window, view, selection or the preferences directly,
 * and read the result back. SnapshotOf fills a new CommandContext at each call, so a change shows
 * only in snapshots taken after it. The settings a drawing uses come through a separate call,
 * FillWindowDrawPrefs, which joins the window's channels with the frame's preferences.
 */
#include "app/documents/DocumentSnapshot.h"

#include <gtest/gtest.h>

#include <tuple>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/canvas/DrBmpWin.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// The row owns a copy of the name, and the defaulted comparison lets whole lists be compared at
// once, order included.
struct Row {
  uint32_t index;
  std::string name;
  bool checked;
  bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const std::vector<LayerMenuItem>& items) {
  std::vector<Row> rows;
  for (const LayerMenuItem& item : items) rows.push_back({item.index, std::string(item.name), item.checked});
  return rows;
}

// Three layers: the bottom one shown, the middle one hidden, the top one
// exclusive; each list runs from the top layer down.
TEST(DocumentSnapshotTest, LayerListsCheckTheCurrentShownAndExclusiveLayers) {
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ASSERT_EQ(content->Create(SmallImage(3, 1, 4, 4)), kStatusOk);
  const char* names[] = {"Paper", "Sketch", "Ink"};
  for (int32_t i = 0; i < 3; ++i) content->Layer(i).SetName(names[i]);
  // The flags are assigned whole, so nothing Create may have set remains in them.
  content->Layer(0).flags = kLayerVisible;
  content->Layer(1).flags = 0;
  content->Layer(2).flags = kLayerExclusive;

  // The mark follows the current layer passed in, 1, and not the flags: Sketch is checked although
  // its flags are 0.
  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kLayerListMenu)),
            (std::vector<Row>{{2, "Ink", false}, {1, "Sketch", true}, {0, "Paper", false}}));
  // Ink has only the exclusive flag, without kLayerVisible, and still counts as shown.
  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kShownListMenu)),
            (std::vector<Row>{{2, "Ink", true}, {1, "Sketch", false}, {0, "Paper", true}}));
  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kExclusiveListMenu)),
            (std::vector<Row>{{2, "Ink", true}, {1, "Sketch", false}, {0, "Paper", false}}));
  // Null content gives an empty list for a frame without a document.
  EXPECT_TRUE(LayerMenuItemsOf(nullptr, 0, kLayerListMenu).empty());
}

class WindowSnapshotTest : public ViewFrameFixture {
 protected:
  // The context is returned by value, so a snapshot keeps its state when the window changes
  // afterwards.
  CommandContext SnapshotOf(Document& document) {
    CommandContext context;
    FillDocumentSnapshot(&document, &WindowOf(document), frame.GetDocList(), context);
    return context;
  }
};

TEST_F(WindowSnapshotTest, AZoomedImageBeyondTheCanvasShowsOnlyInPart) {
  RefPtr<Document> document = Open<DocBitmap>(
      Content(1, 1, 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; }).Get(), {0, 0, 300, 240});
  ImageWin& window = WindowOf(*document);
  // The picture is 40 by 30 in a window of 300 by 240. At zoom 1 and at zoom 2, which makes it 80
  // by 60, it fits; at zoom 16 it is 640 by 480 and does not. Zoom 2 comes last to show that the
  // state also goes back to false.
  for (const auto& [zoom, part] : {std::pair{1.0f, false}, std::pair{16.0f, true}, std::pair{2.0f, false}}) {
    window.SetZoom(zoom, nullptr, TRUE, TRUE, TRUE, TRUE);
    PumpMessages();
    EXPECT_EQ(SnapshotOf(*document).window.showsPartOfImage, part) << zoom;
  }
}

TEST_F(WindowSnapshotTest, TheWindowsOwnStateIsWhatItsCommandsToggle) {
  RefPtr<Document> document = Open<DocAnimation>(
      Content(1, 3, 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; }).Get(), {0, 0, 300, 240});
  ImageWin& window = WindowOf(*document);
  RefPtr<ImageView> view = window.GetImageView();
  // Both rounds set some switches to on and others to its opposite, so a field filled from the
  // wrong switch is likely to differ: in the first round the horizontal ruler shows and the
  // vertical one does not.
  for (bool on : {true, false}) {
    window.ShowPixelCaret(on);
    window.ShowHorzRuler(on, TRUE);
    window.ShowVertRuler(!on, TRUE);
    window.SetLoop(on);
    window.ShowSelection(!on);
    window.GetCanvas()->Handles().SetMode(on ? 1 : 0, window.GetCanvas()->GetHandle(), *view);
    view->editChannels[1] = on ? 0 : 1;
    view->onionSkin.enabled = on ? 1 : 0;
    // The window state is copied out, because the context it belongs to is a temporary that ends
    // with this statement.
    const WindowState state = SnapshotOf(*document).window;
    EXPECT_EQ(state.caretShown, on);
    EXPECT_EQ(state.horzRuler, on);
    EXPECT_EQ(state.vertRuler, !on);
    EXPECT_EQ(state.loop, on);
    EXPECT_EQ(state.selectionOutlineShown, !on);
    EXPECT_EQ(state.handleMode, on ? 1u : 0u);
    EXPECT_EQ(state.editChannels[1], on ? 0u : 1u);
    EXPECT_EQ(state.onionSkinning, on);
    // The whole onion skin record must match, not only its enabled field.
    EXPECT_EQ(state.onionSkin, view->onionSkin);
  }
}

TEST_F(WindowSnapshotTest, ADrawingEditsTheChannelsItsWindowEdits) {
  RefPtr<Document> document = Open<DocBitmap>(
      Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; }).Get(), {0, 0, 200, 200});
  ImageWin& window = WindowOf(*document);
  WindowDrawPrefs prefs;
  // Without a window there is nothing to fill from, and the call says so by returning false.
  EXPECT_FALSE(FillWindowDrawPrefs(nullptr, prefs));
  // The alternating pattern shows a shifted or reversed copy. Channel 2 is edited but not viewed,
  // so the two channel arrays cannot be swapped unnoticed either.
  const uint32_t edited[4] = {1, 0, 1, 0};
  std::copy(std::begin(edited), std::end(edited), window.GetImageView()->editChannels);
  window.GetImageView()->viewChannels[2] = 0;
  settings.View_EraserMode = 1;
  ASSERT_TRUE(FillWindowDrawPrefs(&window, prefs));
  EXPECT_TRUE(std::equal(std::begin(edited), std::end(edited), prefs.editChannels));
  EXPECT_EQ(prefs.viewChannels[2], 0u);
  EXPECT_EQ(prefs.eraserMode, 1u);
  EXPECT_EQ(prefs.antialias, settings.View_Antialias);
}

// The drawing switches of the Edit menu are marked as the preferences hold them.
TEST_F(WindowSnapshotTest, TheDrawingSwitchesAreThePreferences) {
  // Each entry pairs a preference with the context field that must follow it, both as member
  // pointers, so one loop serves all the switches.
  struct Switch {
    uint32_t FrameSettings::*preference;
    bool CommandContext::*state;
  };
  const Switch switches[] = {
      {&FrameSettings::View_Antialias, &CommandContext::antialias},
      {&FrameSettings::View_SelectionAntialias, &CommandContext::selectionAntialias},
      {&FrameSettings::View_EraserMode, &CommandContext::eraserMode},
      {&FrameSettings::View_AutoSelectLastDrawn, &CommandContext::autoSelectLastDrawn},
      {&FrameSettings::View_UseSelectionBrush, &CommandContext::useSelectionBrush},
  };
  RefPtr<Document> document = Open<DocBitmap>(
      Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; }).Get(), {0, 0, 200, 200});
  for (const Switch& s : switches) {
    // All preferences are cleared before one is set, so exactly one state may be true in each
    // round. With five switches that makes 25 checks, and a field wired to another preference
    // fails in two rounds.
    for (const Switch& other : switches) settings.*other.preference = 0;
    settings.*s.preference = 1;
    const CommandContext context = SnapshotOf(*document);
    // Both references point into the same array, so equal addresses mean the same switch, the only
    // one expected to be on.
    for (const Switch& other : switches) EXPECT_EQ(context.*other.state, &other == &s);
  }
}

// A selection, then floating, then with a rendered transform; and the
// window's handles as the canvas shows them.
TEST_F(WindowSnapshotTest, TheSelectionsStateIsWhatFloatAndItsTransformsLeave) {
  // The test keeps its own reference to the content it opens, so changes made to the selection
  // here are what the document's snapshot reads.
  RefPtr<DocData> content = Content(1, 1, 16, 16, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; });
  RefPtr<Document> document = Open<DocBitmap>(content.Get(), {0, 0, 200, 200});
  // Each call takes a new snapshot, so the same lambda reads the state after every step.
  const auto state = [&] {
    const CommandContext context = SnapshotOf(*document);
    return std::tuple{context.hasSelection, context.selectionHasMask, context.selectionTransformPending};
  };
  EXPECT_EQ(state(), std::tuple(false, false, false));
  BitmapSurface& selection = content->Selection();
  // Selecting everything sets an outline only; the mask appears once pixels are captured from the
  // cell below.
  ASSERT_EQ(selection.SelectAll(), kStatusOk);
  EXPECT_EQ(state(), std::tuple(true, false, false));
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(content->LockCell(cell, 0, 0), kStatusOk);
  ASSERT_EQ(selection.CapturePixels(*cell, false, ColorValue()), kStatusOk);
  EXPECT_EQ(state(), std::tuple(true, true, false));
  Matrix2D shift;
  shift.SetTranslation(2, 1);
  // Setting the shift of 2 and 1 is followed by rendering it, and the state is read only after
  // both steps.
  selection.Transform(shift);
  ASSERT_EQ(selection.TransformPixels(true), kStatusOk);
  EXPECT_EQ(state(), std::tuple(true, true, true));

  ImageWin& window = WindowOf(*document);
  // Hidden is tried before shown, so the flag has to follow the window both ways.
  for (bool shown : {false, true}) {
    window.ShowSelectionGrab(shown);
    EXPECT_EQ(SnapshotOf(*document).selectionGrabShown, shown);
  }
}

}  // namespace
