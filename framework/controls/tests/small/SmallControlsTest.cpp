/*
 * Tests an image control, a tooltip and the processor record by what they show or report.
 * RedParent erases in red, so a red pixel inside a child means that the child painted nothing
 * there. It also records notifications and answers custom draw requests with a value the test
 * picks. The image control's window class has to be registered before a control is created, and
 * TearDown unregisters it once the windows are gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/small/StaticImageCtl.h"
#include "framework/controls/small/SystemInfo.h"
#include "framework/controls/small/ToolTipCtl.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/commctrl_bars.h"
#include "platform/notify.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A parent whose own erase paints red, under its children too.
class RedParent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        const HBRUSH red = CreateSolidBrush(kRed);
        // The parent is created without WS_CLIPCHILDREN, so this fill also covers the area of its
        // children.
        FillRect(HDC(static_cast<uint32_t>(wParam)), &client, red);
        DeleteObject(red);
        return 1;
      }
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        codes.push_back(header->code);
        if (header->code == NM_CUSTOMDRAW) {
          // The structure is copied whole because the pointer is good only while the message is
          // being handled; the test reads the copy afterwards.
          draw = *reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
          return drawAnswer;
        }
        return 0;
      }
      default:
        return Window::WindowProc(window, message, wParam, lParam);
    }
  }
  std::vector<UINT> codes;
  NMCUSTOMDRAW draw{};
  LRESULT drawAnswer = 0;
};

class SmallControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 100, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    parent.Destroy();
    // Windows refuses to unregister a class that still has windows, so the parent goes first and
    // takes its children along.
    StaticImageCtl::UnregisterClass();
  }
  // RDW_UPDATENOW makes the erasing and painting happen before the call returns, so pixels can be
  // read straight afterwards.
  void Repaint() {
    RedrawWindow(parent.GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
  }
  // Returns a 16 by 16 bitmap that the caller must delete.
  HBITMAP BlueSquare() {
    const HDC screen = GetDC(HWND());
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield one without colour.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const HBRUSH blue = CreateSolidBrush(kBlue);
    const RECT all{0, 0, 16, 16};
    FillRect(memory, &all, blue);
    DeleteObject(blue);
    // The bitmap has to leave the memory context before it is handed out, as a bitmap can be
    // selected into only one context at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    return bitmap;
  }

  TestApplication app;
  RedParent parent;
};

TEST_F(SmallControlsTest, AStaticWithStyleThreePaintsNothingAndNeverErases) {
  ASSERT_EQ(StaticImageCtl::RegisterClass(TRUE), 0u);
  struct Case {
    DWORD style;
    COLORREF shown;
  } cases[] = {{0x3, kRed}, {0x0, GetSysColor(COLOR_3DFACE)}, {0x2, GetSysColor(COLOR_3DFACE)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    StaticImageCtl control;
    ASSERT_EQ(control.Create("", WS_CHILD | WS_VISIBLE | c.style, 0, 10, 10, 40, 40, parent.GetHandle(), 3), 0u);
    Repaint();
    // Style 3 lets the parent's red show through, while styles 0 and 2 cover it with the dialog
    // face colour.
    EXPECT_EQ(ClientPixel(control.GetHandle(), 20, 20), c.shown);
  }
}

TEST_F(SmallControlsTest, TheProgramsCopyPaintsTheImageCentredAndTellsOfDoubleClicks) {
  for (BOOL showsImage : {TRUE, FALSE}) {
    SCOPED_TRACE(showsImage);
    // The choice to show images is made when the class is registered, so each pass has to drop the
    // old class first.
    StaticImageCtl::UnregisterClass();
    ASSERT_EQ(StaticImageCtl::RegisterClass(showsImage), 0u);
    StaticImageCtl control;
    ASSERT_EQ(control.Create("", WS_CHILD | WS_VISIBLE | StaticImageCtl::kPaintImage, 0, 10, 10, 40, 40,
                             parent.GetHandle(), 3),
              0u);
    const HBITMAP blue = BlueSquare();
    EXPECT_EQ(control.SetImage(blue, FALSE, 0), 0u);
    // Deleted before the repaint on purpose: the blue expected below can then come only from a
    // copy that the control made.
    DeleteObject(blue);
    Repaint();
    // A 16-pixel image centred in 40 pixels covers about 12 to 28, so (20, 20) lies on it and (2,
    // 2) outside.
    EXPECT_EQ(ClientPixel(control.GetHandle(), 20, 20), showsImage ? kBlue : GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(ClientPixel(control.GetHandle(), 2, 2), GetSysColor(COLOR_3DFACE));
    parent.codes.clear();
    SendMessageA(control.GetHandle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(parent.codes, showsImage ? std::vector<UINT>{StaticImageCtl::kDoubleClicked} : std::vector<UINT>{});
  }
}

TEST_F(SmallControlsTest, TheToolTipDeletesItsToolsAndLetsItsOwnerPaint) {
  ToolTipCtl tip;
  ASSERT_EQ(tip.Create(TTS_ALWAYSTIP, parent.GetHandle()), 0u);
  EXPECT_EQ(GetWindow(tip.GetHandle(), GW_OWNER), parent.GetHandle());
  for (UINT_PTR id = 1; id <= 3; ++id) {
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = parent.GetHandle();
    // A tool is identified by its window and id together, so three ids on one window make three
    // tools.
    tool.uId = id;
    tool.rect = RECT{0, 0, 10, 10};
    tool.lpszText = const_cast<LPSTR>("tip");
    SendMessageA(tip.GetHandle(), TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  }
  EXPECT_EQ(SendMessageA(tip.GetHandle(), TTM_GETTOOLCOUNT, 0, 0), 3);

  tip.SetCustomDraw(TRUE);
  parent.drawAnswer = 1;
  // Shows the tip directly, so the test need not hover and wait for the delay. The redraw that
  // follows paints at once and fills parent.draw.
  SetWindowPos(tip.GetHandle(), HWND(), 50, 50, 40, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  RedrawWindow(tip.GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(parent.draw.hdr.hwndFrom, tip.GetHandle());
  EXPECT_EQ(parent.draw.dwDrawStage, CDDS_ITEMPREPAINT);
  EXPECT_EQ(parent.draw.uItemState, CDIS_DEFAULT);
  RECT client{};
  GetClientRect(tip.GetHandle(), &client);
  EXPECT_EQ(parent.draw.rc.right, client.right);
  // Without this check the comparison above could pass with both widths at 0, since draw starts
  // out zeroed.
  EXPECT_GT(client.right, 0);
  EXPECT_TRUE(parent.draw.hdc);

  // The handle is taken first because the object lets go of the window below. The window itself
  // lives on, and the test has to destroy it.
  const HWND window = tip.GetHandle();
  tip.DeleteToolsAndDetach();
  EXPECT_EQ(SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(window);
}

TEST(SystemInfoTest, TheRecordIsTheMachinesAndX64HasMmx) {
  const SystemInfo& info = GetProcessSystemInfo();
  EXPECT_EQ(info.system.wProcessorArchitecture, 9);
  EXPECT_GT(info.system.dwNumberOfProcessors, 0u);
  EXPECT_EQ(info.mmx, 1);
  // Repeated calls must return the same object, not merely equal values.
  EXPECT_EQ(&GetProcessSystemInfo(), &info);
}

}  // namespace
