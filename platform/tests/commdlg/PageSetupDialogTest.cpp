// The page-setup dialog driven by mouse and keys: its own layout, a
// caller's template replacing it, the hook and the paint hook.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

// Runs the modal page-setup dialog and drives it from inside: a ModalScript holds the steps and is
// started first, and PageSetupDlgA then blocks until a step closes the dialog. The helpers act on
// whatever window is active at that moment, so the same click helper reaches the dialog, a message
// box or a second dialog. Afterwards the tests check the returned paper size, margins and handles,
// or what a hook saw. Hooks and the owner's window procedure report through global log pointers,
// which must be set before the dialog runs. Handles the dialog returns are freed by the test.
HWND Dialog() { return GetActiveWindow(); }

// GetWindowRect answers in screen coordinates, which is what ClickAt needs here.
POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The control is looked up at the moment of the click, so a step must run only once the window it
// means is the active one.
void Click(int id) {
  POINT at = CentreOf(GetDlgItem(Dialog(), id));
  ClickAt(at.x, at.y);
}

// InjectText names no window, so the focus must be on the control first. Selecting from 0 to -1
// covers the old text, and the typed text then replaces it instead of being added to it.
void Type(int id, const char* text) {
  SetFocus(GetDlgItem(Dialog(), id));
  SendDlgItemMessageA(Dialog(), id, EM_SETSEL, 0, -1);
  InjectText(text);
}

// Text longer than 63 characters is cut to fit the buffer.
std::string TextOf(int id) {
  char text[64] = {};
  GetDlgItemTextA(Dialog(), id, text, sizeof text);
  return text;
}

// Reads the desktop itself, so it sees only what has already been painted; callers run ShowNow
// first.
COLORREF ScreenAt(POINT point) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return color;
}

// Paints what is already invalid, children included, without waiting for the message loop. It
// invalidates nothing itself, so a part that must be redrawn needs InvalidateRect before.
void ShowNow() { RedrawWindow(Dialog(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// The handle must be a live device mode: the locked pointer is read without a null check, and the
// answer is taken before the unlock.
bool IsLandscape(HGLOBAL devMode) {
  auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode));
  bool landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
  GlobalUnlock(devMode);
  return landscape;
}

// Everything not set here is zero, so the record starts with no owner, no hooks and null handles.
// The size field has to be filled, or the dialog refuses the record.
PAGESETUPDLGA Record(DWORD flags) {
  PAGESETUPDLGA setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = flags;
  return setup;
}

// Frees what the record holds but leaves the fields as they are, so the record must be filled anew
// before it is used again.
void FreeHandles(PAGESETUPDLGA& setup) {
  if (setup.hDevMode) GlobalFree(setup.hDevMode);
  if (setup.hDevNames) GlobalFree(setup.hDevNames);
}

TEST(PageSetupDialog, ChoosesOrientationAndMarginsByMouseAndKeys) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  std::string seen;
  bool boxShown = false;
  // The paper and margins are in the unit that the units flag picks, and the paper is given as
  // turned: landscape letter is 11000 by 8500 thousandths of an inch.
  struct Case {
    const char* what;
    DWORD units;
    std::deque<ModalScript::Step> steps;
    BOOL confirmed;
    POINT paper;
    RECT margins;
    bool landscape;
  };
  // Margins are typed in whole inches or millimetres and come back in the record's finer unit:
  // "0.5" inches gives 500 thousandths, and "12.5" millimetres gives 1250 hundredths. Margins left
  // alone keep the default of one inch, which is 1000 or 2540. The refused "0.1" would be 100,
  // under the printer's least 250.
  Case cases[] = {
      {"landscape and a typed left margin",
       PSD_INTHOUSANDTHSOFINCHES,
       {[] { Click(kLandscapeControl); }, [] { Type(kMarginLeftControl, "0.5"); }, [] { PressKey(VK_RETURN); }},
       TRUE,
       {11000, 8500},
       {500, 1000, 1000, 1000},
       true},
      {"a margin inside the printer's least one is refused, then mended",
       PSD_INTHOUSANDTHSOFINCHES,
       {[] { Type(kMarginRightControl, "0.1"); }, [] { PressKey(VK_RETURN); },
        [&boxShown] {
          // The active window has no margin field, so it is the warning box and not the dialog.
          // The Return after it closes the box, and the next step finds the dialog active again
          // with the field still open to editing.
          boxShown = GetDlgItem(Dialog(), kMarginRightControl) == nullptr;
          PressKey(VK_RETURN);
        },
        [] { Type(kMarginRightControl, "0.333"); }, [] { PressKey(VK_RETURN); }},
       TRUE,
       {8500, 11000},
       {1000, 1000, 333, 1000},
       false},
      {"millimetres",
       PSD_INHUNDREDTHSOFMILLIMETERS,
       {[&seen] { seen = TextOf(kMarginBottomControl); }, [] { Type(kMarginTopControl, "12.5"); },
        [] { PressKey(VK_RETURN); }},
       TRUE,
       {21590, 27940},
       {2540, 1250, 2540, 2540},
       false},
      {"landscape chosen through the Printer button",
       PSD_INTHOUSANDTHSOFINCHES,
       {[] { Click(kPrinterButtonControl); }, [] { Click(kLandscapeControl); }, [] { PressKey(VK_RETURN); },
        [&seen] {
          // By now Return has closed the printer's own dialog, so this asks the page-setup dialog
          // whether it took over the orientation chosen there.
          seen = IsDlgButtonChecked(Dialog(), kLandscapeControl) == BST_CHECKED ? "landscape" : "portrait";
          Click(IDOK);
        }},
       TRUE,
       {11000, 8500},
       {1000, 1000, 1000, 1000},
       true},
      {"a cancel keeps the caller's record",
       PSD_INTHOUSANDTHSOFINCHES,
       {[] { Click(kLandscapeControl); }, [] { PressKey(VK_ESCAPE); }},
       FALSE,
       {0, 0},
       {0, 0, 0, 0},
       false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    PAGESETUPDLGA setup = Record(c.units);
    ModalScript script(c.steps);
    script.Start();
    EXPECT_EQ(PageSetupDlgA(&setup), c.confirmed);
    // A cancel also leaves no error code, so a FALSE result with code 0 tells a cancel from a
    // failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Steps left over would mean that the dialog closed before the script was through.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(setup.ptPaperSize.x, c.paper.x);
    EXPECT_EQ(setup.ptPaperSize.y, c.paper.y);
    EXPECT_EQ(setup.rtMargin.left, c.margins.left);
    EXPECT_EQ(setup.rtMargin.top, c.margins.top);
    EXPECT_EQ(setup.rtMargin.right, c.margins.right);
    EXPECT_EQ(setup.rtMargin.bottom, c.margins.bottom);
    // Handles come back only when the dialog is confirmed. A mismatch ends the test here, before
    // the handle is put to use.
    ASSERT_EQ(setup.hDevMode != nullptr, c.confirmed == TRUE);
    if (setup.hDevMode) {
      EXPECT_EQ(IsLandscape(setup.hDevMode), c.landscape);
    }
    EXPECT_EQ(setup.hDevNames != nullptr, c.confirmed == TRUE);
    FreeHandles(setup);
  }
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(seen, "landscape");
}

// The first call shows no dialog and only obtains default handles; the second hands them back in
// with margins of its own.
TEST(PageSetupDialog, KeepsTheCallersMarginsAndTurnsItsDeviceMode) {
  PAGESETUPDLGA setup = Record(PSD_RETURNDEFAULT);
  ASSERT_TRUE(PageSetupDlgA(&setup));
  HGLOBAL mode = setup.hDevMode;
  // Replacing the flags drops PSD_RETURNDEFAULT, so this time the dialog shows. PSD_MARGINS makes
  // it start from rtMargin, where 300 thousandths appear as "0.3".
  setup.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
  setup.rtMargin = RECT{300, 400, 500, 600};
  std::string left;
  ModalScript script({[&left] { left = TextOf(kMarginLeftControl); }, [] { Click(kLandscapeControl); },
                      [] { PressKey(VK_RETURN); }});
  script.Start();
  ASSERT_TRUE(PageSetupDlgA(&setup));
  EXPECT_EQ(left, "0.3");
  EXPECT_EQ(setup.rtMargin.bottom, 600);
  // The caller's own block is written in place, and prints in landscape.
  EXPECT_EQ(setup.hDevMode, mode);
  // The block stays locked until CreateDCA has read the orientation from it.
  auto* written = static_cast<const DEVMODEA*>(GlobalLock(setup.hDevMode));
  HDC dc = CreateDCA("winspool", "Corvane Printer", nullptr, written);
  GlobalUnlock(setup.hDevMode);
  // The long side of letter paper, 11 inches at 300 dots an inch, is 3300 dots; it is the width
  // only when the page lies on its side.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3300);
  DeleteDC(dc);
  FreeHandles(setup);
}

// The paint hook's log, and the red it puts where the text would be.
struct PaintLog {
  // The page-paint messages in the order they came, over all paintings of the sample.
  std::vector<UINT> messages;
  std::vector<LONG> paperWidths;  // from each WM_PSD_PAGESETUPDLG record
  std::vector<WORD> paperKinds;
  // The last text rectangle, in the sample control's client coordinates. A painting that is
  // stopped early leaves it unchanged.
  RECT text{};
  // Makes the hook answer 1 to the first message, which ends that painting before any rectangle is
  // sent.
  bool drawNothing = false;
};
// Points at a local of the running test, so it is valid only while that test runs.
PaintLog* paintLog;

// Returning 0 lets the dialog go on and draw the part itself; returning 1 tells it that the hook
// has dealt with it.
UINT_PTR CALLBACK PaintHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other messages are passed on and not logged, so the log holds only the run from the record to
  // the sample text.
  if (message < WM_PSD_PAGESETUPDLG || message > WM_PSD_GREEKTEXTRECT) return 0;
  paintLog->messages.push_back(message);
  if (message == WM_PSD_PAGESETUPDLG) {
    paintLog->paperWidths.push_back(reinterpret_cast<const PAGESETUPDLGA*>(lParam)->ptPaperSize.x);
    paintLog->paperKinds.push_back(HIWORD(wParam));
    return paintLog->drawNothing ? 1 : 0;
  }
  if (message != WM_PSD_GREEKTEXTRECT) return 0;
  // The rectangle is copied because the test measures it after this call has returned.
  paintLog->text = *reinterpret_cast<const RECT*>(lParam);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // For the rectangle messages wParam carries the device context to draw on.
  FillRect(HDC(static_cast<uint32_t>(wParam)), &paintLog->text, red);
  DeleteObject(red);
  return 1;
}

// Looks at the sample three times: in portrait, after turning to landscape, and once more with the
// hook stopping the drawing. The pixels are collected inside the script, since the dialog is gone
// when PageSetupDlgA returns.
TEST(PageSetupDialog, PaintHookDrawsTheSampleText) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  PaintLog log;
  paintLog = &log;
  PAGESETUPDLGA setup = Record(PSD_INTHOUSANDTHSOFINCHES | PSD_ENABLEPAGEPAINTHOOK);
  setup.lpfnPagePaintHook = PaintHook;
  std::string picture = (std::filesystem::current_path() / "page-setup.png").string();
  POINT textCentre{};
  POINT sampleCorner{};
  // The painting comes first because it is what fills log.text; the points are worked out from the
  // rectangle it leaves. The corner is taken one pixel inside the sample's edge.
  auto look = [&] {
    ShowNow();
    HWND sample = GetDlgItem(Dialog(), kPageSampleControl);
    textCentre = POINT{(log.text.left + log.text.right) / 2, (log.text.top + log.text.bottom) / 2};
    ClientToScreen(sample, &textCentre);
    RECT rect;
    GetWindowRect(sample, &rect);
    sampleCorner = POINT{rect.left + 1, rect.top + 1};
  };
  COLORREF text = 0, corner = 0, drawnNothing = 0;
  // The first step forces a painting in portrait, so the log starts with the unturned page.
  // Without it the click could turn the page before anything was logged.
  ModalScript script({[] { ShowNow(); }, [] { Click(kLandscapeControl); },
                      [&] {
                        look();
                        ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
                        text = ScreenAt(textCentre);
                        corner = ScreenAt(sampleCorner);
                        log.drawNothing = true;
                        // Nothing is invalid after the earlier painting, so without this the next
                        // ShowNow would paint nothing and the old red would remain.
                        InvalidateRect(GetDlgItem(Dialog(), kPageSampleControl), nullptr, TRUE);
                        ShowNow();
                        drawnNothing = ScreenAt(textCentre);
                        PressKey(VK_ESCAPE);
                      }});
  script.Start();
  EXPECT_FALSE(PageSetupDlgA(&setup));
  std::printf("The page setup dialog is in %s\n", picture.c_str());
  EXPECT_EQ(text, RGB(255, 0, 0));
  EXPECT_EQ(corner, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(drawnNothing, GetSysColor(COLOR_BTNFACE));
  // Landscape text is wider than high.
  EXPECT_GT(log.text.right - log.text.left, log.text.bottom - log.text.top);
  // Guards the copy of the first five messages below, which would otherwise run past the end.
  ASSERT_GE(log.messages.size(), 5u);
  EXPECT_EQ(std::vector<UINT>(log.messages.begin(), log.messages.begin() + 5),
            (std::vector<UINT>{WM_PSD_PAGESETUPDLG, WM_PSD_FULLPAGERECT, WM_PSD_MINMARGINRECT, WM_PSD_MARGINRECT,
                               WM_PSD_GREEKTEXTRECT}));
  EXPECT_EQ(log.paperWidths.front(), 8500);
  EXPECT_EQ(log.paperKinds.front(), kPaperPortrait);
  // The hook is given the turned size as soon as the orientation changes, although the dialog is
  // cancelled in the end.
  EXPECT_EQ(log.paperWidths.back(), 11000);
  EXPECT_EQ(log.paperKinds.back(), kPaperLandscape);
  // The last painting stopped at its first message, so no rectangle message follows it.
  EXPECT_EQ(log.messages.back(), static_cast<UINT>(WM_PSD_PAGESETUPDLG));
}

// What the page-setup hook saw of the replacing template.
struct SetupHookLog {
  // The lParam of WM_INITDIALOG, which should be the address of the caller's record.
  LPARAM initParam = 0;
  bool helpShown = false;
  bool centredAtOk = false;
  int helpMessages = 0;
};
SetupHookLog* setupLog;
// A control the dialog does not handle itself; only the hook sets and reads it.
constexpr int kCentreOption = 1015;

// Sets the template's extra option when the dialog starts and reads it back at OK, the last moment
// when the control still exists.
UINT_PTR CALLBACK SetupHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    setupLog->initParam = lParam;
    // The dialog shows after WM_INITDIALOG, so the button's own style tells.
    setupLog->helpShown = (GetWindowLongA(GetDlgItem(dialog, kHelpButtonControl), GWL_STYLE) & WS_VISIBLE) != 0;
    CheckDlgButton(dialog, kCentreOption, BST_CHECKED);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // The hook sees the command before the dialog closes, and the FALSE below lets the dialog
    // carry on with OK.
    setupLog->centredAtOk = IsDlgButtonChecked(dialog, kCentreOption) == BST_CHECKED;
  }
  return FALSE;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number of a registered message is known only at run time, but the same string gives the
  // same number throughout the session.
  if (message == RegisterWindowMessageA("commdlg_help")) ++setupLog->helpMessages;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs three calls on template ids: confirmed with help, cancelled without help, and one whose
// template does not exist.
TEST(PageSetupDialog, ReplacingTemplateIsDrivenByItsIds) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  SetupHookLog log;
  setupLog = &log;
  WNDCLASSA type{};
  type.lpfnWndProc = OwnerProc;
  type.lpszClassName = "PageSetupOwner";
  RegisterClassA(&type);
  HWND owner = CreateWindowExA(0, "PageSetupOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  PAGESETUPDLGA setup =
      Record(PSD_INTHOUSANDTHSOFINCHES | PSD_ENABLEPAGESETUPTEMPLATE | PSD_ENABLEPAGESETUPHOOK | PSD_SHOWHELP);
  // The help message goes to the owner, so the click on Help can be counted only with an owner
  // set.
  setup.hwndOwner = owner;
  setup.lpPageSetupTemplateName = MAKEINTRESOURCEA(226);
  setup.lpfnPageSetupHook = SetupHook;
  std::string caption;
  std::string picture = (std::filesystem::current_path() / "page-setup-template.png").string();
  COLORREF title = 0;
  ModalScript script({[&] {
                        char text[64] = {};
                        GetWindowTextA(Dialog(), text, sizeof text);
                        caption = text;
                        ShowNow();
                        ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
                        RECT window;
                        GetWindowRect(Dialog(), &window);
                        // A point in the title bar, which has the active caption's colour while
                        // the dialog is the active window.
                        title = ScreenAt(POINT{window.left + 40, window.top + 8});
                      },
                      [] { Click(kHelpButtonControl); }, [] { Type(kMarginTopControl, "2"); },
                      [] { Click(IDOK); }});
  script.Start();
  ASSERT_TRUE(PageSetupDlgA(&setup));
  EXPECT_EQ(caption, "Own Page Setup");
  EXPECT_EQ(title, GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&setup));
  EXPECT_TRUE(log.helpShown);
  EXPECT_EQ(log.helpMessages, 1);
  EXPECT_TRUE(log.centredAtOk);
  // The typed "2" becomes 2000 thousandths, while the untouched left margin keeps its default of
  // 1000.
  EXPECT_EQ(setup.rtMargin.top, 2000);
  EXPECT_EQ(setup.rtMargin.left, 1000);
  FreeHandles(setup);

  // Without PSD_SHOWHELP the help button hides.
  setup = Record(PSD_ENABLEPAGESETUPTEMPLATE | PSD_ENABLEPAGESETUPHOOK);
  setup.lpPageSetupTemplateName = MAKEINTRESOURCEA(226);
  setup.lpfnPageSetupHook = SetupHook;
  ModalScript cancel({[] { PressKey(VK_ESCAPE); }});
  cancel.Start();
  EXPECT_FALSE(PageSetupDlgA(&setup));
  // The flag was true after the first dialog, so false proves that the hook ran again and wrote it
  // anew.
  EXPECT_FALSE(log.helpShown);

  // The call fails before any dialog opens, so it needs no script to close one.
  setup.lpPageSetupTemplateName = MAKEINTRESOURCEA(999);
  EXPECT_FALSE(PageSetupDlgA(&setup));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
  DestroyWindow(owner);
}

}  // namespace
