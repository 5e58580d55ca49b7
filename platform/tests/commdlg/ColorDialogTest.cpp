/*
 * Drives ChooseColorA with scripted clicks and typing, then checks the returned colour, the first
 * custom colour and the error code. A ModalScript gets the steps and is started before the call,
 * because ChooseColorA does not return until a step closes the dialog. Click positions are written
 * in dialog units and turned into screen pixels when a step runs, using the active window as the
 * dialog. The custom colours carry over from case to case, so the order of the cases matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

HWND Dialog() { return GetActiveWindow(); }

// The middle of a cell of the basic grid (row and column from the top
// left), or of the custom colours, on the screen.
POINT Cell(int row, int column, bool custom = false) {
  // Cells are 14 by 11 dialog units, and adding 7 and 5 reaches the middle. Cell(1, 0) gives 14,
  // 32, and the first custom cell gives 14, 101. Only the left and top corner is used after
  // mapping.
  RECT rect{7 + column * 14 + 7, (custom ? 96 : 16) + row * 11 + 5, 0, 0};
  MapDialogRect(Dialog(), &rect);
  POINT point{rect.left, rect.top};
  ClientToScreen(Dialog(), &point);
  return point;
}

// The top or bottom pixel of the spectrum's left column, on the screen: hue
// 0 at full or no saturation.
POINT SpectrumLeft(bool bottom) {
  RECT rect{232, 16, 312, 86};
  MapDialogRect(Dialog(), &rect);
  // The bottom edge of a RECT lies just outside it, so the last row of the spectrum is one pixel
  // higher.
  POINT point{rect.left, bottom ? rect.bottom - 1 : rect.top};
  ClientToScreen(Dialog(), &point);
  return point;
}

void Type(int id, const char* text) {
  SetFocus(GetDlgItem(Dialog(), id));
  // Selects the whole field, so that the injected text replaces the old number instead of being
  // added to it.
  SendDlgItemMessageA(Dialog(), id, EM_SETSEL, 0, -1);
  InjectText(text);
}

TEST(ColorDialog, PicksBasicAndCustomColoursAndCancels) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  std::array<COLORREF, 16> custom{};
  custom.fill(RGB(255, 255, 255));
  COLORREF shown = 0;
  struct Case {
    const char* what;
    std::deque<ModalScript::Step> steps;
    BOOL confirmed;
    COLORREF result;
    COLORREF firstCustom;
  };
  // The second case stores 10, 20, 30 as the first custom colour, and later cases expect to find
  // it there. In the grey case pure red has a luminosity of (255 + 0) / 2, about half, so without
  // saturation each channel becomes 128.
  Case cases[] = {
      {"a click on a basic colour and OK",
       {[] { POINT at = Cell(1, 0); ClickAt(at.x, at.y, 1000); }, [] { PressKey(VK_RETURN); }}, TRUE, RGB(255, 0, 0),
       RGB(255, 255, 255)},
      {"red, green and blue typed and added to the custom colours",
       {[] { Type(kColorRedControl, "10"); }, [] { Type(kColorGreenControl, "20"); },
        [] { Type(kColorBlueControl, "30"); }, [] { SendDlgItemMessageA(Dialog(), kColorAddControl, BM_CLICK, 0, 0); },
        [&shown] {
          // Paints at once, since the pixel is read from the screen and would otherwise still show
          // the cell's earlier colour.
          RedrawWindow(Dialog(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
          POINT at = Cell(0, 0, true);
          HDC screen = GetDC(nullptr);
          shown = GetPixel(screen, at.x, at.y);
          ReleaseDC(nullptr, screen);
          std::string picture = (std::filesystem::current_path() / "color-dialog.png").string();
          SaveDesktopPng(picture.c_str());
        },
        [] { SendDlgItemMessageA(Dialog(), IDOK, BM_CLICK, 0, 0); }},
       TRUE, RGB(10, 20, 30), RGB(10, 20, 30)},
      {"a cancel keeps everything", {[] { PressKey(VK_ESCAPE); }}, FALSE, RGB(1, 2, 3), RGB(10, 20, 30)},
      {"blue turned red by the spectrum at its luminosity",
       {[] { Type(kColorRedControl, "0"); }, [] { Type(kColorGreenControl, "0"); },
        [] { Type(kColorBlueControl, "255"); },
        [] { POINT at = SpectrumLeft(false); ClickAt(at.x, at.y, 3000); }, [] { PressKey(VK_RETURN); }},
       TRUE, RGB(255, 0, 0), RGB(10, 20, 30)},
      {"red without saturation is middle grey",
       {[] { Type(kColorRedControl, "255"); }, [] { Type(kColorGreenControl, "0"); },
        [] { Type(kColorBlueControl, "0"); },
        [] { POINT at = SpectrumLeft(true); ClickAt(at.x, at.y, 5000); }, [] { PressKey(VK_RETURN); }},
       TRUE, RGB(128, 128, 128), RGB(10, 20, 30)},
      {"the top of the luminosity bar is white",
       {[] {
          RECT rect{318, 16, 326, 86};
          MapDialogRect(Dialog(), &rect);
          POINT at{rect.left + 1, rect.top};
          ClientToScreen(Dialog(), &at);
          ClickAt(at.x, at.y, 7000);
        },
        [] { PressKey(VK_RETURN); }},
       TRUE, RGB(255, 255, 255), RGB(10, 20, 30)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    // This starting colour is what the cancelled case expects to get back unchanged.
    choose.rgbResult = RGB(1, 2, 3);
    choose.lpCustColors = custom.data();
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    ModalScript script(c.steps);
    script.Start();
    EXPECT_EQ(ChooseColorA(&choose), c.confirmed);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(choose.rgbResult, c.result);
    EXPECT_EQ(custom[0], c.firstCustom);
  }
  EXPECT_EQ(shown, RGB(10, 20, 30));
  CHOOSECOLORA wrong{};
  // The size must be refused before a dialog opens, since no script is running here to close one.
  wrong.lStructSize = 36;
  EXPECT_FALSE(ChooseColorA(&wrong));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
