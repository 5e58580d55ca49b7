// The server's tools dragged on a document through the real draw surface:
// the committed pixels, the texts they show, and the same pixels on every
// replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "pluginhost/tests/helpers/CorvMainDrawFixture.h"

namespace {

constexpr int32_t kCropTop = 15;
constexpr int32_t kCropRows = 12;
constexpr size_t kCropWidth = 24;

class CorvMainToolDragTest : public CorvMainDrawTest {
 protected:
  // Display rows 15 to 26, 24 columns; everything else must have stayed white.
  std::vector<std::string> Crop() {
    const std::vector<std::string> rows = Picture();
    std::vector<std::string> crop;
    for (int32_t r = 0; r < kHeight; ++r) {
      const bool kept = r >= kCropTop && r < kCropTop + kCropRows;
      if (kept) crop.push_back(rows[size_t(r)].substr(0, kCropWidth));
      const std::string outside = kept ? rows[size_t(r)].substr(kCropWidth) : rows[size_t(r)];
      EXPECT_EQ(outside.find_first_not_of('.'), std::string::npos) << "row " << r << ": " << rows[size_t(r)];
    }
    return crop;
  }
  std::vector<uint32_t> RawPixels() {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content_->LockCell(cell, 0, 0), kStatusOk);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) pixels.push_back(Pixel32(*cell, x, y));
    return pixels;
  }
  // The status text while dragging, from the first move.
  std::string DragStatus() const {
    for (const FakeHostFrame::Call& call : frame_.calls) {
      if (call.what.rfind("message:", 0) == 0) return call.what.substr(8);
    }
    return {};
  }
  // The text tool's page open, as the tool panel keeps it, holding the
  // document, left aligned, as outlines; the tool reads its values there.
  void OpenTextPage(const std::string& rtf) {
    pageHolder_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, HWND(), HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(pageHolder_);
    ITool* tool = toolHost_.choice.toolInstance.get();
    ASSERT_EQ(tool->CreatePage(nullptr, pageHolder_), S_OK);
    ParamValue values[5];
    const int32_t highs[5] = {4000, 4000, 0, 2, 1};
    for (int n = 0; n < 5; ++n) {
      values[n].SetType(kParamInt);
      values[n].i = {n == 4 ? 1 : 0, n < 2 ? -4000 : 0, highs[n]};
    }
    const std::u16string wide(rtf.begin(), rtf.end());
    ASSERT_EQ(values[2].SetWideString(wide.c_str(), uint32_t((wide.size() + 1) * sizeof(char16_t))), 1);
    ASSERT_EQ(tool->SetParams(values, 5, TRUE), S_OK);
  }
  void ClosePage() {
    if (!pageHolder_) return;
    toolHost_.choice.toolInstance->DestroyPage();
    DestroyWindow(pageHolder_);
    pageHolder_ = HWND();
  }
  HWND pageHolder_{};
  // The last text of the status pane.
  std::string LastPane() const {
    std::string pane;
    for (const FakeHostFrame::Call& call : frame_.calls) {
      if (call.what.rfind("pane:", 0) == 0) pane = call.what.substr(5);
    }
    return pane;
  }
};

constexpr uint32_t kLeft = 1, kShift = 4, kCtrl = 8, kCancelled = 0x10000;

// Rows of the user's view, top first: the drag from (4, 5) to (20, 12) in
// image rows counted from the bottom is drawn from display row 24 up to 17.
TEST_F(CorvMainToolDragTest, DragsCommitTheirShapes) {
  const std::vector<POINT> across = {{4, 5}, {12, 9}, {20, 12}};
  const std::vector<POINT> aroundCentre = {{10, 8}, {13, 9}, {16, 11}};
  const std::vector<POINT> triangle = {{4, 5}, {12, 5}, {12, 12}, {4, 12}};
  const struct Case {
    const char* tool;
    std::vector<POINT> points;
    uint32_t keys, upFlags;
    const char* status;
    // The pane's text at the last move: the press and the pointer as shown.
    const char* pane;
    std::vector<std::string> rows;
    // The text tool's document, drawn as outlines.
    const char* rtf = nullptr;
  } cases[] = {
      {"PAVIX.BMPDrawLine", across, 0, 0, "Line Tool: Alt to move, Ctrl to restrict rotation, Shift from center",
       "(4,24), (12,20), 26.6\xB0 -> 9x5",
       {"........................", "........................", "...................oo...",
        ".................oo.....", "...............oo.......", "............ooo.........",
        "..........oo............", "........oo..............", "......oo................",
        "....oo..................", "........................", "........................"}},
      // Ctrl cuts the angle down to a whole step of 15 degrees.
      {"PAVIX.BMPDrawLine", across, kCtrl, kCtrl,
       "Line Tool: Alt to move, Ctrl to restrict rotation, Shift from center", "(4,24), (12,20), 26.6\xB0 -> 9x5",
       {"........................", "........................", "........................",
        "........................", ".....................o..", "..................ooo...",
        "..............oooo......", "..........oooo..........", "......oooo..............",
        "....oo..................", "........................", "........................"}},
      {"PAVIX.BMPDrawRectangle", across, 0, 0, "Rectangle Tool: Alt to move, Ctrl to rotate, Shift from center",
       "(4,24), (12,20), 0.0\xB0 -> 9x5, [1.800]",
       {"........................", "........................", "....ooooooooooooooooo...",
        "....offfffffffffffffo...", "....offfffffffffffffo...", "....offfffffffffffffo...",
        "....offfffffffffffffo...", "....offfffffffffffffo...", "....offfffffffffffffo...",
        "....ooooooooooooooooo...", "........................", "........................"}},
      // Shift: the press is the centre.
      {"PAVIX.BMPDrawRectangle", aroundCentre, kShift, kShift,
       "Rectangle Tool: Alt to move, Ctrl to rotate, Shift from center",
       "(7,22), (13,20), 0.0\xB0 -> 7x3, [2.333]",
       {"........................", "........................", "........................",
        "....ooooooooooooo.......", "....offfffffffffo.......", "....offfffffffffo.......",
        "....offfffffffffo.......", "....offfffffffffo.......", "....offfffffffffo.......",
        "....ooooooooooooo.......", "........................", "........................"}},
      {"PAVIX.BMPDrawRectangle", across, 0, kCancelled,
       "Rectangle Tool: Alt to move, Ctrl to rotate, Shift from center", "(4,24), (12,20), 0.0\xB0 -> 9x5, [1.800]",
       std::vector<std::string>(kCropRows, std::string(kCropWidth, '.'))},
      {"PAVIX.BMPDrawEllipse", across, 0, 0, "Ellipse Tool: Alt to move, Ctrl to rotate, Shift from center",
       "(4,24), (12,20), 0.0\xB0 -> 9x5, [1.800]",
       {"........................", "........................", "........ooooooooo.......",
        "......oofffffffffoo.....", "....oofffffffffffffoo...", "....offfffffffffffffo...",
        "....offfffffffffffffo...", "....oofffffffffffffoo...", "......oofffffffffoo.....",
        "........ooooooooo.......", "........................", "........................"}},
      {"PAVIX.BMPPolygonTool", across, 0, 0, "Polygon Tool: Alt to move, Ctrl to rotate, Shift from center",
       "(4,24), (12,20), 0.0\xB0 -> 9x5, [1.800]",
       {"........................", "........................", "........................",
        ".......ooooooooooo......", ".......offfffffffo......", "......offfffffffffo.....",
        ".....offfffffffffffo....", "....oooofffffffffoooo...", "........ooofffooo.......",
        "...........ooo..........", "........................", "........................"}},
      // The freehand tools keep the points of the press and the moves.
      {"PAVIX.BMPClosedShapeTool", triangle, 0, 0, "Closed Shape Tool: Alt to lift pen", "12,17",
       {"........................", "........................", "............o...........",
        "...........oo...........", "..........ofo...........", "........ooffo...........",
        ".......offffo...........", "......offfffo...........", ".....offffffo...........",
        "....ooooooooo...........", "........................", "........................"}},
      {"PAVIX.BMPDrawPixel", triangle, 0, 0, "Paintbrush Tool", "12,17",
       {"........................", "........................", "............o...........",
        "............o...........", "............o...........", "............o...........",
        "............o...........", "............o...........", "............o...........",
        "....ooooooooo...........", "........................", "........................"}},
      // "HI" in Arial of 8 points, dropped at the release.
      {"PAVIX.BMPDrawFont", {{10, 8}, {6, 5}, {2, 3}}, 0, 0, "Text Tool: Release to drop text", "6,24",
       {"........................", "........................", "........................",
        "...oo...oo.oo...........", "...oo...oo.oo...........", "...oo...oo.oo...........",
        "...ooooooo.oo...........", "...ooooooo.oo...........", "...oo...oo.oo...........",
        "...oo...oo.oo...........", "...oo...oo.oo...........", "...oo...oo.oo..........."},
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs16 HI}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " keys " + std::to_string(c.keys));
    Clear();
    frame_.calls.clear();
    Choose(c.tool);
    if (c.rtf) OpenTextPage(c.rtf);
    Drag(c.points, kLeft | c.keys, c.upFlags);
    ClosePage();
    EXPECT_EQ(Crop(), c.rows);
    EXPECT_EQ(DragStatus(), c.status);
    EXPECT_EQ(LastPane(), c.pane);
    // The display state the stroke switched off is back.
    EXPECT_EQ(view_.feedback, 1u);
  }
}

// The draw operation replays the tool's Draw on each frame: with the
// antialiased pen and brush, every replay gives the pixels of the first.
TEST_F(CorvMainToolDragTest, EveryReplayDrawsTheSamePixels) {
  toolHost_.window.antialias = 1;
  for (const char* tool : {"PAVIX.BMPDrawLine", "PAVIX.BMPDrawEllipse", "PAVIX.BMPPolygonTool"}) {
    SCOPED_TRACE(tool);
    Clear();
    Choose(tool);
    Drag({{4, 5}, {12, 9}, {20, 12}}, kLeft, 0);
    const std::vector<uint32_t> drawn = RawPixels();
    ASSERT_NE(drawn, std::vector<uint32_t>(drawn.size(), kWhite));
    for (int replay = 0; replay < 2; ++replay) {
      Clear();
      ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditKeepCell), kStatusOk);
      EXPECT_EQ(surface_.CommitToolDrawing(nullptr), S_OK);
      surface_.FreeBackup();
      EXPECT_EQ(RawPixels(), drawn) << "replay " << replay;
    }
  }
}

// A click of the paint tool fills the region through the fill filter; the
// eye dropper and the zoom tool act through the host's actions and leave the
// pixels alone.
TEST_F(CorvMainToolDragTest, PaintPickAndZoomActThroughTheSurface) {
  const struct Case {
    const char* tool;
    POINT click;
    const char* action;
    const char* pane;
    char right;
  } cases[] = {
      {"PAVIX.BMPDrawPaint", {20, 12}, "", "20,17", 'f'},
      {"PAVIX.BMPEyeDropper", {5, 12}, "pick:0,0,0", "5,17, [R: 0, G: 0, B: 255, A: 255]", '.'},
      {"PAVIX.BMPZoom", {20, 12}, "zoom:0,0,20", "20,17, [100%]", '.'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Clear();
    // The left quarter of the lower half blue, the rest white: the clicks
    // count rows from the bottom, so they land in the lower half.
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, 0, 0), kStatusOk);
    for (int32_t y = kHeight / 2; y < kHeight; ++y)
      for (int32_t x = 0; x < 10; ++x) SetPixel32(*cell, x, y, kOutline);
    content_->MarkCellModified(0, 0);
    frame_.calls.clear();
    Choose(c.tool);
    Drag({c.click, c.click}, kLeft, 0);
    std::vector<std::string> expected(kHeight / 2, std::string(kWidth, c.right));
    expected.resize(kHeight, std::string(10, 'o') + std::string(kWidth - 10, c.right));
    EXPECT_EQ(Picture(), expected);
    std::string action;
    for (const FakeHostFrame::Call& call : frame_.calls) {
      if (call.what.rfind("pick:", 0) == 0 || call.what.rfind("zoom:", 0) == 0) action = call.what;
    }
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(LastPane(), c.pane);
  }
}

// The kept instances serve the role of their entry as soon as the catalogue
// is loaded: the hover text names the variant.
TEST_F(CorvMainToolDragTest, KeptToolsKnowTheirRoleFromTheLoad) {
  const struct {
    const char* tool;
    uint32_t category;
    const char* status;
  } cases[] = {
      {"PAVIX.BMPDrawLine", kCategoryTool, "Line Tool: Alt to use last drawn object"},
      // The test host gives no selection hint.
      {"PAVIX.BMPDrawLine", kCategorySelection, "Line Selection Tool: Alt to use last drawn object, "},
      {"PAVIX.BMPDrawRectangle", kCategorySelection, "Rectangular Selection Tool: Alt to use last drawn object, "},
      {"PAVIX.BMPClosedShapeTool", kCategorySelection, "Lasso Selection Tool: Click to draw freehand shapes, "},
  };
  for (const auto& c : cases) {
    PluginRef<ITool> tool;
    Keep(tool, IndexOf(c.tool, c.category), IID_ITool);
    frame_.calls.clear();
    const POINT at{6, 7};
    HCURSOR cursor{};
    ASSERT_EQ(tool->GetCursor(&surface_, &view_, &at, &at, 0, c.category, &cursor), S_OK) << c.tool;
    EXPECT_EQ(DragStatus(), c.status) << c.tool << " " << c.category;
  }
}

}  // namespace
