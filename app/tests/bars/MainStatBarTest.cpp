/*
 * Checks how the main status bar shares its width between two progress strips on the left and the
 * status window to their right, whose first part is the message area and whose other parts are
 * information panes. The tests choose layouts and pane modes through StatusTextMan, then measure
 * the real windows. Strip widths are multiples of a digit's width in the status font, so the
 * expected values are computed from that font instead of being fixed in pixels. Cancel clicks and
 * the border flags of the texts are checked by sending messages straight to the windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/tests/helpers/BarsTestFrame.h"
#include "platform/commctrl_bars.h"
#include "platform/gdi.h"

namespace {

// Records 0 for file and 1 for tool operations, the same numbers that Strip() takes for the two
// strips.
class RecordingCancel : public ProgressCancel {
 public:
  void CancelFileOps() override { cancelled.push_back(0); }
  void CancelToolOps() override { cancelled.push_back(1); }
  std::vector<int> cancelled;
};

class MainStatBarTest : public BarsFrameTest {
 protected:
  // SB_GETPARTS is sent twice: with a count of zero it just returns the number of parts, and then
  // it fills in the right edge of each. A part's width is therefore the difference of two
  // neighbours: edges 100 and 124 make a part 24 wide.
  std::vector<int> Edges(MainStatBar& bar) {
    const HWND status = bar.GetStatusWindow();
    std::vector<int> edges(static_cast<size_t>(SendMessageA(status, SB_GETPARTS, 0, 0)));
    SendMessageA(status, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
  }
  int ClientWidth(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect.right;
  }
  // A null source window means screen coordinates. The two points are the corners of the RECT, so
  // the result is relative to the bar's client area.
  RECT ChildRect(MainStatBar& bar, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND(), bar.GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // A fresh device context does not carry the control's font, so the font is selected before
  // measuring, and the old one is put back before the context is released.
  int DigitWidth(HWND status) {
    const HDC dc = GetDC(status);
    const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(status, WM_GETFONT, 0, 0))));
    SIZE size{};
    GetTextExtentPoint32A(dc, "0", 1, &size);
    SelectObject(dc, previous);
    ReleaseDC(status, dc);
    return size.cx;
  }
};

TEST_F(MainStatBarTest, TheMessageAreaTakesWhatTheInformationPanesOfTheLayoutLeave) {
  BarsFrameRun run(app.application());
  MainStatBar& bar = *run.bars.StatusBar();
  StatusTextMan& texts = *run.bars.Texts();
  for (const uint32_t layout : {kStatusLayoutBitmap, kStatusLayoutNoDocument}) {
    SCOPED_TRACE(layout);
    texts.SetLayout(layout, true);
    PumpMessages();
    const std::vector<int> edges = Edges(bar);
    ASSERT_EQ(edges.size(), layout == kStatusLayoutBitmap ? 5u : 3u);
    // The panes end at the bar's right edge, each as wide as its rule.
    EXPECT_EQ(edges.back(), ClientWidth(bar.GetStatusWindow()));
    // Strictly rising edges mean that no part has shrunk to nothing.
    for (size_t i = 1; i < edges.size(); ++i) EXPECT_GT(edges[i], edges[i - 1]);
  }
  // The selection pane is 24 pixels wide.
  texts.SetLayout(kStatusLayoutBitmap, true);
  const std::vector<int> edges = Edges(bar);
  EXPECT_EQ(edges[1] - edges[0], 24);
}

TEST_F(MainStatBarTest, TheProgressStripsShowByPaneModeAndShareANarrowBar) {
  BarsFrameRun run(app.application());
  MainStatBar& bar = *run.bars.StatusBar();
  StatusTextMan& texts = *run.bars.Texts();
  const int digit = DigitWidth(bar.GetStatusWindow());
  struct Case {
    uint32_t mode;
    bool file;
    bool tool;
  };
  // Mode 1 comes last, straight after both strips were shown, so it proves that they are hidden
  // again.
  for (const Case& c : {Case{2, true, false}, Case{3, false, true}, Case{4, true, true}, Case{1, false, false}}) {
    SCOPED_TRACE(c.mode);
    texts.SetPaneMode(c.mode, true);
    PumpMessages();
    const HWND file = bar.Strip(0).GetHandle();
    const HWND tool = bar.Strip(1).GetHandle();
    EXPECT_EQ(IsWindowVisible(file) != FALSE, c.file);
    EXPECT_EQ(IsWindowVisible(tool) != FALSE, c.tool);
    // With digits 6 pixels wide a strip takes 300, and both take 600. The tool strip then ends at
    // 300 when alone and at 600 beside the file strip.
    const int strips = (c.file ? 50 * digit : 0) + (c.tool ? 50 * digit : 0);
    if (c.file) {
      EXPECT_EQ(ChildRect(bar, file).right - ChildRect(bar, file).left, 50 * digit);
    }
    if (c.tool) {
      EXPECT_EQ(ChildRect(bar, tool).right, strips);
    }
    // The status window starts where the strips end.
    EXPECT_EQ(ChildRect(bar, bar.GetStatusWindow()).left, strips);
  }

  // Narrower than the panes and both strips: the rest is shared, each at
  // least its minimum of 25 digits.
  texts.SetPaneMode(4, true);
  const std::vector<int> edges = Edges(bar);
  const int info = edges.back() - edges[0];
  RECT frame{};
  GetWindowRect(run.frame.GetHandle(), &frame);
  // Room for the panes, 60 digits and one odd pixel, where two full strips would need 100 digits.
  // With digits of 6 and panes of 200 that is 561: the rest is 361, shared as 180 and 181, both
  // above the minimum of 150.
  const int width = info + 60 * digit + 1;
  // MoveWindow takes the outer size, so the frame's borders, outer width less client width, are
  // added to the wanted client width.
  MoveWindow(run.frame.GetHandle(), 0, 0, width + (frame.right - frame.left - ClientWidth(run.frame.GetHandle())),
             frame.bottom - frame.top, TRUE);
  PumpMessages();
  const int barWidth = ClientWidth(bar.GetHandle());
  const RECT file = ChildRect(bar, bar.Strip(0).GetHandle());
  const RECT tool = ChildRect(bar, bar.Strip(1).GetHandle());
  const int rest = barWidth - info;
  EXPECT_EQ(file.right - file.left, std::max(25 * digit, rest / 2));
  EXPECT_EQ(tool.right - tool.left, std::max(25 * digit, rest - rest / 2));
}

TEST_F(MainStatBarTest, EachStripsCancelStopsItsOwnOperations) {
  BarsFrameRun run(app.application());
  MainStatBar& bar = *run.bars.StatusBar();
  RecordingCancel cancel;
  bar.SetCancel(&cancel);
  // The tool strip goes first, so the expected order 1, 0 differs from the strips' own order and a
  // mix-up cannot pass.
  for (const UINT id : {MainStatBar::kToolStripId, MainStatBar::kFileStripId}) {
    NMHDR header{};
    header.hwndFrom = bar.Strip(id == MainStatBar::kFileStripId ? 0 : 1).GetHandle();
    header.idFrom = id;
    header.code = ProgressCancelBar::kCancelClicked;
    SendMessageA(bar.GetHandle(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
  }
  EXPECT_EQ(cancel.cancelled, (std::vector<int>{1, 0}));
  // cancel is destroyed before run, being declared later, so the bar has to let go of it here.
  bar.SetCancel(nullptr);
}

TEST_F(MainStatBarTest, MessagesAreWrittenWithoutBordersAndPaneTextsWithThem) {
  BarsFrameRun run(app.application());
  MainStatBar& bar = *run.bars.StatusBar();
  run.bars.Texts()->SetLayout(kStatusLayoutBitmap, true);
  run.frame.SetStatusText("Hello");
  bar.SetPaneText(2, String("(1,2)"));
  char text[64] = {};
  // The answer holds the text's length in its low word and the drawing flags in its high word,
  // hence the HIWORD below.
  LRESULT answer = SendMessageA(bar.GetStatusWindow(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Hello");
  EXPECT_EQ(HIWORD(answer) & SBT_NOBORDERS, SBT_NOBORDERS);
  answer = SendMessageA(bar.GetStatusWindow(), SB_GETTEXTA, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "(1,2)");
  EXPECT_EQ(HIWORD(answer) & SBT_NOBORDERS, 0);
}

}  // namespace
