// The text tool's strokes: the text shown at the press and following the
// pointer, dropped at the release and replayed as outlines or as glyph
// bitmaps; a cancelled drag keeps the drop point and commits nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/tools/tests/helpers/ToolObjects.h"
#include "plugins/tools/text/TextLayout.h"
#include "plugins/tools/text/TextParam.h"
#include "plugins/tools/text/TextTool.h"

namespace {

// Plays presses, moves and releases on the text tool and checks its overlays, stored values and
// replayed strokes. The fixture stores the RTF document, alignment and vector flag first, since
// the tool lays out its text from those values. A drag draws glyph paths on the view; the release
// stores the drop point and commits, and the commit replays the document on the surface. Expected
// outlines come from BuildTextPaths on a separate surface, so the tests hold whatever shapes the
// font has.
const std::string kDocument = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs32 Hi x}";

class TextToolTest : public ToolFixture<BMPDrawFont> {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    Store(kDocument, 1, 1);
  }
  // Fills the five values in the order the tool expects: drop point x and y, RTF, alignment from 0
  // to 2 and vector flag. The drop point starts at 7, 9, which lets a test tell a kept point from
  // a new one. A failed ASSERT here leaves only this helper, not the calling test.
  void Store(const std::string& rtf, int32_t alignment, int32_t vector) {
    ParamValue values[5];
    values[0].SetType(kParamInt);
    values[0].i = {7, -4000, 4000};
    values[1].SetType(kParamInt);
    values[1].i = {9, -4000, 4000};
    ASSERT_EQ(StoreTextParam(values[2], rtf), 1);
    values[3].SetType(kParamInt);
    values[3].i = {alignment, 0, 2};
    values[4].SetType(kParamInt);
    values[4].i = {vector, 0, 1};
    ASSERT_EQ(tool_.SetParams(values, 5, FALSE), S_OK);
  }
  int32_t Value(int n) { return tool_.params()[n].i.value; }
  // The strokes a layout at that point gives.
  std::vector<std::vector<RecordedSegment>> LaidOutAt(POINT at, int32_t alignment) {
    ToolTestSurface other;
    std::vector<PathHandle> paths;
    EXPECT_EQ(BuildTextPaths(&other, at, kDocument, alignment, &paths), S_OK);
    std::vector<std::vector<RecordedSegment>> segments;
    for (PathHandle& path : paths) {
      segments.push_back(ToolTestSurface::PathOf(path).segments);
      other.DeletePath(&path);
    }
    return segments;
  }
};

TEST_F(TextToolTest, TheTextFollowsThePointerAndDropsAtTheRelease) {
  const POINT aux{0, 0};
  const POINT press{10, 20}, move{15, 22}, release{40, 30};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 1);
  // "Hi x": four glyphs, the space an empty path.
  EXPECT_EQ(surface_.pathsAlive, 4);
  ASSERT_EQ(view_.overlays.size(), 4u);
  EXPECT_EQ(view_.overlays, LaidOutAt(press, 1));
  EXPECT_EQ(surface_.statusText, "Text Tool: Release to drop text");
  // Rows are shown from the top of the 64-row picture: 63 - 20 = 43.
  EXPECT_EQ(surface_.paneText, "10,43");
  tool_.MouseMove(&surface_, &view_, &move, &aux, 1);
  // The recording view keeps earlier overlays, so four glyphs from the press and four from the
  // move make 8.
  EXPECT_EQ(view_.overlays.size(), 8u);
  tool_.MouseUp(&surface_, &view_, &release, &aux, 0);
  EXPECT_EQ(surface_.pathsAlive, 0);
  // The drop point is stored in whole pixels, not in fixed point.
  EXPECT_EQ(Value(0), 40);
  EXPECT_EQ(Value(1), 30);
  EXPECT_EQ(surface_.commits, 1);
  EXPECT_EQ(view_.clears, 5);
  EXPECT_EQ(view_.modified, 1);
  // The replay strokes every glyph at the drop point, closed and filled.
  const auto expected = LaidOutAt(release, 1);
  ASSERT_EQ(surface_.strokes.size(), expected.size());
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(surface_.strokes[n].segments, expected[n]);
    EXPECT_EQ(surface_.strokes[n].flags, 1u);
  }
  // Progress is reported once a glyph, the empty space included: 1/4, 2/4, 3/4 and 4/4.
  EXPECT_EQ(surface_.progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(surface_.statusText, "Text Tool: Click and drag to place text");
}

TEST_F(TextToolTest, ACancelledDragKeepsTheDropPointAndCommitsNothing) {
  // 0x10000 in the release flags cancels the drag. Values 0 and 1 must still be the 7 and 9 that
  // Store put there.
  Drag(&tool_, surface_, view_, {{10, 20}, {12, 20}, {40, 30}}, 1, 0x10000);
  EXPECT_EQ(surface_.pathsAlive, 0);
  EXPECT_EQ(surface_.commits, 0);
  EXPECT_EQ(Value(0), 7);
  EXPECT_EQ(Value(1), 9);
}

TEST_F(TextToolTest, WithoutTheVectorFlagTheGlyphsGoToTheFillAsPlainCoverage) {
  Store(kDocument, 0, 0);
  surface_.canvasInfo[0] = 0;
  ASSERT_EQ(tool_.Draw(&surface_, nullptr), S_OK);
  EXPECT_TRUE(surface_.strokes.empty());
  // Without this check an empty list would pass the loop below untested.
  ASSERT_FALSE(surface_.fillBlocks.empty());
  for (const RecordedBlock& block : surface_.fillBlocks) {
    // Coverage is either nothing or full; there are no levels in between for smoothed edges.
    for (uint32_t c : block.coverage) EXPECT_TRUE(c == 0 || c == 65535) << c;
  }
  EXPECT_EQ(surface_.pathsAlive, 0);
}

TEST_F(TextToolTest, AnEmptyDocumentOrAFailingProgressStopsTheReplay) {
  Store("", 0, 1);
  EXPECT_EQ(tool_.Draw(&surface_, nullptr), S_OK);
  EXPECT_TRUE(surface_.strokes.empty());
  Store(kDocument, 0, 1);
  // Fails at the first report. One stroke is expected because a glyph is stroked before its
  // progress is reported, and the error must come back from Draw with the remaining paths deleted.
  struct Cancelling : ToolTestSurface {
    HRESULT Progress(float fraction) override {
      progress.push_back(fraction);
      return E_ABORT;
    }
  } cancelling;
  EXPECT_EQ(tool_.Draw(&cancelling, nullptr), E_ABORT);
  EXPECT_EQ(cancelling.strokes.size(), 1u);
  EXPECT_EQ(cancelling.pathsAlive, 0);
}

}  // namespace
