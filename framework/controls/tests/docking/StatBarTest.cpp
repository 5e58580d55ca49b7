/*
 * Checks how a status bar docks, sizes its panes and restores a saved placement inside a docking
 * test frame. Tests build their bar through MakeBar, which creates it and lets pending messages
 * run, then compare window rectangles, pane texts and pane widths. Expected widths come from
 * TextWidth, which measures in whatever font the status window uses at that moment, so the same
 * formula holds after a font change.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/controls/docking/DockPlacementStore.h"
#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/docking/StatBar.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "platform/commctrl_bars.h"
#include "platform/gdi.h"

namespace {

constexpr UINT kSampleString = 911;

class StatBarTest : public DockingFrameTest {
 protected:
  // The defaults, a count of 0 and no table, give the bar with the single "Ready" pane.
  StatBar* MakeBar(int32_t count = 0, StatBarPane* table = nullptr) {
    auto* bar = new StatBar(FALSE, 0);
    windows.push_back(bar);
    EXPECT_EQ(bar->Create(count, table, HWND(), 0), 0u);
    PumpMessages();
    return bar;
  }
  // The previous object goes back into the DC before its release, so the font is not left selected
  // there.
  int TextWidth(HWND status, const char* text) {
    const HDC dc = GetDC(status);
    const HGDIOBJ previous = SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(status, WM_GETFONT, 0, 0))));
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, previous);
    ReleaseDC(status, dc);
    return size.cx;
  }
};

TEST_F(StatBarTest, AOnePaneBarShowsReadyWithoutBordersInTheBottomStation) {
  StatBar* bar = MakeBar();
  EXPECT_EQ(bar->GetSiteKind(), kSiteBottom);
  char text[64] = {};
  const LRESULT answer = SendMessageA(bar->GetStatusWindow(), SB_GETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Ready");
  // The high word of the answer holds the drawing style, the low word the text length.
  EXPECT_EQ(HIWORD(answer) & SBT_NOBORDERS, SBT_NOBORDERS);
  // It spans the frame along the bottom, below the workspace.
  const RECT rect = WindowRect(bar->GetHandle());
  RECT frameClient{};
  GetClientRect(frame.GetHandle(), &frameClient);
  EXPECT_EQ(rect.right - rect.left, frameClient.right);
  EXPECT_EQ(Workspace().bottom, rect.top);
}

TEST_F(StatBarTest, DigitAndSamplePanesFitTheirSamplesInEveryFont) {
  StatBarPane panes[3];
  panes[0].kind = kPaneStretch;
  panes[0].value = -1;
  panes[1].kind = kPaneDigits;
  panes[1].value = 4;
  panes[2].kind = kPaneSample;
  panes[2].value = kSampleString;
  panes[2].extraWidth = 3;
  StatBar* bar = MakeBar(3, panes);
  const HWND status = bar->GetStatusWindow();
  EXPECT_EQ(panes[0].width, -1);
  // Room for four digits plus 8 pixels: a digit 6 pixels wide gives 6 * 4 + 8 = 32.
  EXPECT_EQ(panes[1].width, TextWidth(status, "0") * 4 + 8);
  EXPECT_EQ(panes[2].width, TextWidth(status, "Open") + 3 + 8);

  LOGFONTA large{};
  large.lfHeight = -24;
  std::strcpy(large.lfFaceName, "Arial");
  const HFONT font = CreateFontIndirectA(&large);
  SendMessageA(status, WM_SETFONT, static_cast<WPARAM>(font.value), 0);
  // Widths are written back into the caller's table, so the second call must replace those
  // measured in the first font.
  bar->SetPanes(3, panes, kPaneWidths);
  EXPECT_EQ(panes[1].width, TextWidth(status, "0") * 4 + 8);
  EXPECT_EQ(panes[2].width, TextWidth(status, "Open") + 3 + 8);
  // Another count changes nothing.
  panes[1].width = 0;
  bar->SetPanes(2, panes, kPaneWidths);
  // The bar has three panes, so a count of 2 is refused and the zeroed width stays 0.
  EXPECT_EQ(panes[1].width, 0);
  // Takes the font off the window before it is deleted.
  SendMessageA(status, WM_SETFONT, 0, 0);
  DeleteObject(font);
}

TEST_F(StatBarTest, TheOldStyleBringsAFloatingBarBackToTheBottom) {
  DockPlacement floating = DockPlacement::Make(PlacementKind::Float);
  floating.winRect = RECT{200, 200, 500, 230};
  floating.allowedSites = kSiteTop | kSiteBottom;
  // Must be saved before MakeBar, since the placement is taken up while the bar is created.
  DockPlacementStore::Save(AppModule::Get()->GetRegistryKey().c_str(), "Status Bar", 0,
                           DockWinState{TRUE, RECT{0, 0, 300, 20}}, floating);
  StatBar* bar = MakeBar();
  EXPECT_EQ(bar->GetSiteKind(), kSiteBottom);
  EXPECT_EQ(bar->GetPlacement(0)->dockFlags, kSiteBottom);
}

}  // namespace
