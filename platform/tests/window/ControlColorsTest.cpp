/*
 * Checks which brushes and colours controls and dialogs are painted with. One test asks
 * DefWindowProcA for its default answers; the other two let a parent's window procedure or a
 * dialog procedure answer, then read pixels back from the desktop. Both procedures hand out the
 * brush held in chosenBrush, so a test creates it before its windows paint and deletes it after
 * destroying them.
 */
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {

constexpr COLORREF kChosen = RGB(200, 0, 0);
HBRUSH chosenBrush;

LRESULT CALLBACK ColourfulParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    // The control's DC arrives as a raw 32-bit handle in wParam. The text colour set on it stays
    // in force for the drawing the control does next.
    SetTextColor(HDC{static_cast<uint32_t>(wParam)}, RGB(0, 0, 200));
    return static_cast<LRESULT>(chosenBrush.raw());
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK ColourfulDialog(HWND, UINT message, WPARAM, LPARAM) {
  // FALSE leaves every other message, WM_INITDIALOG included, to the default handling.
  return message == WM_CTLCOLORDLG ? static_cast<INT_PTR>(chosenBrush.raw()) : FALSE;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST(ControlColors, DefaultAnswersAreTheSystemColoursOfEachKindOfControl) {
  struct Case {
    UINT message;
    int background;
  };
  const Case cases[] = {
      {WM_CTLCOLOREDIT, COLOR_WINDOW},   {WM_CTLCOLORLISTBOX, COLOR_WINDOW},   {WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR},
      {WM_CTLCOLORSTATIC, COLOR_3DFACE}, {WM_CTLCOLORBTN, COLOR_3DFACE},       {WM_CTLCOLORDLG, COLOR_3DFACE},
      {WM_CTLCOLORMSGBOX, COLOR_3DFACE},
  };
  HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // An odd colour is set before each message, so the text colour checked below must come from
    // this message and not from the one before.
    SetTextColor(dc, RGB(1, 2, 3));
    LRESULT brush = DefWindowProcA(window, c.message, static_cast<WPARAM>(dc.raw()), static_cast<LPARAM>(window.raw()));
    EXPECT_EQ(HBRUSH{static_cast<uint32_t>(brush)}, GetSysColorBrush(c.background));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(c.background));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  }
  DeleteDC(dc);
  DestroyWindow(window);
}

TEST(ControlColors, AStaticPaintsWithTheBrushItsParentAnswers) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ColourfulParent;
  windowClass.lpszClassName = "ColourfulParent";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  chosenBrush = CreateSolidBrush(kChosen);
  HWND parent = CreateWindowExA(0, "ColourfulParent", "", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  CreateWindowExA(0, "Static", "WWWWWWWW", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, nullptr, nullptr, nullptr);
  Pump();
  UpdateWindow(parent);
  HDC screen = GetDC(nullptr);
  // The Static fills its parent, so its point (150, 80) is (190, 120) on the screen, away from the
  // text at the top left, where the brush alone shows.
  EXPECT_EQ(GetPixel(screen, 40 + 150, 40 + 80), kChosen);
  // The text is drawn in the parent's colour, not the default black.
  bool blueText = false;
  for (int x = 40; x < 40 + 60 && !blueText; ++x) {
    for (int y = 40; y < 40 + 14 && !blueText; ++y) blueText = GetPixel(screen, x, y) == RGB(0, 0, 200);
  }
  EXPECT_TRUE(blueText);
  ReleaseDC(nullptr, screen);
  DestroyWindow(parent);
  DeleteObject(chosenBrush);
}

TEST(ControlColors, ADialogErasesWithTheBrushItsProcedureAnswers) {
  chosenBrush = CreateSolidBrush(kChosen);
  // A template of no items, no menu, class or caption.
  struct {
    DLGTEMPLATE header;
    WORD menu;
    WORD dialogClass;
    WORD caption;
  } blank{{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
  HWND dialog = CreateDialogIndirectParamA(nullptr, &blank.header, nullptr, ColourfulDialog, 0);
  ASSERT_TRUE(dialog);
  Pump();
  UpdateWindow(dialog);
  RECT rect;
  // The template's 100 by 50 are dialog units, which scale with the font, so the real rectangle is
  // read back from the window.
  GetWindowRect(dialog, &rect);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, rect.left + 10, rect.top + 10), kChosen);
  ReleaseDC(nullptr, screen);
  DestroyWindow(dialog);
  DeleteObject(chosenBrush);
}

}  // namespace
