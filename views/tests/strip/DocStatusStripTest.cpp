/*
 * Opens bitmap and animation documents in real windows and asks the Windows controls themselves
 * what the status strip shows: pane texts, button count, pixels, focus and rectangles. The fixture
 * builds the content and opens the document, WindowOf leads to its image window, and that window
 * to its strip. Zoom is checked on both sides, because the field holds a percentage and the view a
 * factor. A test that needs a setting or host service puts it in place before opening.
 */
#include "views/strip/DocStatusStrip.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/commctrl_bars.h"
#include "platform/gdi.h"
#include "pluginhost/host/FrameBitmaps.h"
#include "pluginhost/host/HostServicesBase.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class DocStatusStripTest : public ViewFrameFixture {
 protected:
  RefPtr<Document> OpenBitmap(int32_t width = 1200, int32_t height = 80) {
    content = Content(1, 1, width, height, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; });
    return Open<DocBitmap>(content.Get(), RECT{0, 0, 500, 300});
  }
  RefPtr<Document> OpenAnimation(int64_t frames) {
    content = Content(1, static_cast<uint32_t>(frames), 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF0000FFu; });
    return Open<DocAnimation>(content.Get(), RECT{0, 0, 500, 300});
  }
  // Reads a pane back from the status control itself. SB_GETTEXTA is given no buffer size, so this
  // holds for texts of up to 255 characters; the zeroed buffer makes a pane without text come back
  // as an empty string.
  static std::string PaneText(DocStatusStrip& strip, int pane) {
    char text[256] = {};
    SendMessageA(strip.StatusBar().GetStatusWindow(), SB_GETTEXTA, static_cast<WPARAM>(pane),
                 reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Puts text in the edit control, then applies it as the field would: steps of 0 takes the typed
  // value as it is, 1 or -1 moves on from it to the next value up or down.
  static void Type(ZoomEdit& field, const char* text, int steps) {
    SetWindowTextA(field.GetEditWindow(), text);
    field.ApplyText(steps);
  }

  RefPtr<DocData> content;
  // Outlives the document windows, which the fixture closes.
  FrameBitmaps bitmaps;
};

}  // namespace

TEST_F(DocStatusStripTest, ABitmapStripShowsSizeAndDepthWithoutButtons) {
  RefPtr<Document> document = OpenBitmap();
  DocStatusStrip* strip = WindowOf(*document).GetStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Kind(), DocStatusStrip::kBitmapStrip);
  EXPECT_FALSE(GetDlgItem(strip->GetHandle(), kStripToolbar));
  EXPECT_TRUE(GetDlgItem(strip->GetHandle(), kStripZoomField));
  EXPECT_EQ(SendMessageA(strip->StatusBar().GetStatusWindow(), SB_GETPARTS, 0, 0), 2);
  EXPECT_EQ(PaneText(*strip, 0), "1,200x80");
  EXPECT_EQ(PaneText(*strip, 1), "32-bit");
  EXPECT_GE(DocStatusStrip::Height(), 25);
}

// The strip's corner shows the first of the frame's button bitmaps: its
// arrow, black on the button face.
TEST_F(DocStatusStripTest, TheCornerShowsTheFramesButtonBitmap) {
  ASSERT_EQ(bitmaps.Load(GetModuleHandleA(nullptr)), 0u);
  // The bitmaps are installed just for the opening and withdrawn before the corner is painted, so
  // the strip has to pick up its picture while the window is created.
  HostServicesBase::Install({nullptr, nullptr, &bitmaps});
  RefPtr<Document> document = OpenBitmap();
  HostServicesBase::Install({});
  DocStatusStrip* strip = WindowOf(*document).GetStrip();
  ASSERT_NE(strip, nullptr);
  const HWND corner = GetDlgItem(strip->GetHandle(), kStripBusyIcon);
  ASSERT_TRUE(corner);
  // Paints the corner at once, so that GetPixel reads the finished icon and not what was there
  // before.
  RedrawWindow(corner, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(corner);
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), GetSysColor(COLOR_3DFACE));
  ReleaseDC(corner, dc);
}

TEST_F(DocStatusStripTest, AnAnimationStripShowsTheFramePositionAndTransportButtons) {
  settings.Time_Length_Display_Format = 4;
  RefPtr<Document> document = OpenAnimation(10);
  ImageWin& window = WindowOf(*document);
  DocStatusStrip* strip = window.GetStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(SendMessageA(strip->StatusBar().GetStatusWindow(), SB_GETPARTS, 0, 0), 5);
  HWND toolbar = strip->Toolbar().GetToolbarControl();
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 15);
  EXPECT_EQ(PaneText(*strip, 1), "1/10");
  EXPECT_EQ(PaneText(*strip, 3), "40x30");
  // Frames count from 0 here and from 1 in the pane, so frame 6 reads 7/10.
  window.GoToFrame(6, 4, TRUE, FALSE);
  EXPECT_EQ(PaneText(*strip, 1), "7/10");
}

TEST_F(DocStatusStripTest, TheZoomFieldClampsStepsAndZoomsItsWindow) {
  RefPtr<Document> document = OpenBitmap(40, 30);
  ImageWin& window = WindowOf(*document);
  ZoomEdit& field = window.GetStrip()->ZoomField();
  struct Case {
    const char* typed;
    int steps;
    double percent;
  };
  // Typed 0 gives 100, while 3 is raised to 5 and 10000 lowered to 6400. From 100, one step up is
  // 200 and one step down 75. Without a step, a value between the stops stays: 250 remains 250.
  const Case cases[] = {
      {"0", 0, 100}, {"10000", 0, 6400}, {"3", 0, 5}, {"100", 1, 200}, {"100", -1, 75}, {"250", 0, 250},
  };
  for (const Case& c : cases) {
    Type(field, c.typed, c.steps);
    EXPECT_DOUBLE_EQ(field.GetValue(), c.percent) << c.typed << " " << c.steps;
    EXPECT_FLOAT_EQ(window.GetImageView()->zoom, static_cast<float>(c.percent / 100)) << c.typed << " " << c.steps;
  }
}

TEST_F(DocStatusStripTest, TheWindowsZoomShowsInTheFieldClamped) {
  RefPtr<Document> document = OpenBitmap(40, 30);
  ImageWin& window = WindowOf(*document);
  // SetZoom takes a factor: 100.0 would be 10000 percent, so the field stops at 6400 and the view
  // at 64.
  EXPECT_TRUE(window.SetZoom(100.0f, nullptr, TRUE, FALSE, FALSE, TRUE));
  EXPECT_DOUBLE_EQ(window.GetStrip()->ZoomField().GetValue(), 6400);
  EXPECT_FLOAT_EQ(window.GetImageView()->zoom, 64.0f);
  // Asking again for what the field already holds changes nothing.
  EXPECT_FALSE(window.SetZoom(64.0f, nullptr, TRUE, FALSE, FALSE, TRUE));
}

TEST_F(DocStatusStripTest, EnterAndTabInTheFieldGiveTheFocusBackToTheCanvas) {
  RefPtr<Document> document = OpenBitmap(40, 30);
  ImageWin& window = WindowOf(*document);
  ZoomEdit& field = window.GetStrip()->ZoomField();
  for (UINT key : {VK_RETURN, VK_TAB, VK_ESCAPE}) {
    // Each key moves the focus to the canvas, so every round has to put it back in the field
    // first.
    SetFocus(field.GetEditWindow());
    ASSERT_EQ(GetFocus(), field.GetEditWindow());
    InjectKey(key, true);
    InjectKey(key, false);
    PumpMessages();
    EXPECT_EQ(GetFocus(), window.GetCanvas()->GetHandle()) << key;
  }
}

TEST_F(DocStatusStripTest, TheProgressStripTakesTheLeftOfTheRowWhileTheDocumentWorks) {
  RefPtr<Document> document = OpenBitmap(40, 30);
  ImageWin& window = WindowOf(*document);
  HWND progress = window.ProgressStrip().GetHandle();
  EXPECT_FALSE(IsWindowVisible(progress));
  document->SetActive(true);
  EXPECT_TRUE(IsWindowVisible(progress));
  RECT bar{}, strip{};
  GetWindowRect(progress, &bar);
  GetWindowRect(window.GetStrip()->GetHandle(), &strip);
  // The progress strip ends exactly where the status strip begins and shares its top, so the two
  // form one row without overlapping.
  EXPECT_EQ(bar.right, strip.left);
  EXPECT_EQ(bar.top, strip.top);
  document->SetActive(false);
  EXPECT_FALSE(IsWindowVisible(progress));
}
