/*
 * Builds one dialog holding many kinds of control, puts each into a known state, and judges the
 * drawing by reading pixels back from the screen. The suite makes the dialog once, lets
 * GalleryProc call Fill, paints it and saves a picture before the first test. All tests share that
 * dialog and only look at it or repaint it, so a test that changed a control's state would upset
 * the others. At reads single pixels, and Snapshot copies a whole area for comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/commctrl_bars.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/listcontrols.h"

namespace {

constexpr WORD kGallery = 100;
constexpr int kUpDownBuddy = 12, kUpDown = 13, kCheck = 14, kRadioOne = 15, kList = 17, kLines = 18;
constexpr int kCombo = 20, kScroll = 21, kTrackbar = 22, kTabs = 23, kListView = 24, kComboEx = 25;
constexpr int kAnimation = 26;
constexpr int kCheckBoxSide = 13;
constexpr UINT kToolbarId = 30, kStatusId = 31;
// Without CCS_NOPARENTALIGN and CCS_NORESIZE the toolbar would place and size itself along the
// parent's edge, and the MoveWindow in Fill would not hold.
constexpr DWORD kToolbarStyle =
    WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;

void Fill(HWND dialog) {
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
  CheckDlgButton(dialog, kRadioOne, BST_CHECKED);
  for (const char* name : {"Apple", "Banana", "Cherry"}) {
    SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageA(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, 1, 0);
  SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(dialog, kUpDown, UDM_SETBUDDY, static_cast<WPARAM>(GetDlgItem(dialog, kUpDownBuddy).raw()), 0);
  // An up-down takes its upper limit in the low word and its lower limit in the high word, so this
  // is 0 to 10. The trackbar below has them the other way round.
  SendDlgItemMessageA(dialog, kUpDown, UDM_SETRANGE, 0, MAKELONG(10, 0));
  SendDlgItemMessageA(dialog, kUpDown, UDM_SETPOS, 0, 5);
  // Range 0 to 100, page 20, position 30. The page shortens the reach: the highest position is 100
  // - 20 + 1 = 81.
  SCROLLINFO scroll{sizeof scroll, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30, 0};
  SetScrollInfo(GetDlgItem(dialog, kScroll), SB_CTL, &scroll, TRUE);
  SendDlgItemMessageA(dialog, kTrackbar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
  SendDlgItemMessageA(dialog, kTrackbar, TBM_SETPOS, TRUE, 7);
  for (const char* name : {"General", "Colours"}) {
    TCITEMA tab{TCIF_TEXT, 0, 0, const_cast<LPSTR>(name), 0, -1, 0};
    // An index past the end appends, so the tabs keep this order; the list view items below rely
    // on the same. The first tab inserted becomes the selected one, and the pixel test counts on
    // that.
    SendDlgItemMessageA(dialog, kTabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&tab));
  }
  SendDlgItemMessageA(dialog, kListView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 150, const_cast<LPSTR>("Layer"), 0, 0};
  SendDlgItemMessageA(dialog, kListView, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (const char* name : {"Background", "Sketch"}) {
    LVITEMA item{LVIF_TEXT, 9, 0, 0, 0, const_cast<LPSTR>(name), 0, 0, 0, 0};
    SendDlgItemMessageA(dialog, kListView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  LVITEMA selected{};
  // The mask names the bits to change; with it at 0 the message would change nothing.
  selected.state = selected.stateMask = LVIS_SELECTED;
  SendDlgItemMessageA(dialog, kListView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  COMBOBOXEXITEMA choice{CBEIF_TEXT, -1, const_cast<LPSTR>("Brush"), 0, 0, 0, 0, 0, 0};
  SendDlgItemMessageA(dialog, kComboEx, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&choice));
  SendDlgItemMessageA(dialog, kComboEx, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(dialog, kAnimation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(1)));
  SetDlgItemTextA(dialog, kLines, "First line\r\nSecond line");
  // The toolbar takes its buttons and images as it is made, and sits where it
  // is put, the way the program places its own; the status bar takes the
  // bottom edge.
  const TBBUTTON buttons[] = {{0, 301, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, {}, 0, 0},
                              {1, 302, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0}};
  HWND toolbar = CreateToolbarEx(dialog, kToolbarStyle, kToolbarId, 2, GetModuleHandleA(nullptr), 156, buttons, 2, 16,
                                 16, 16, 16, sizeof(TBBUTTON));
  MoveWindow(toolbar, 0, 0, 200, 28, TRUE);
  CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Ready", dialog, kStatusId);
}

INT_PTR CALLBACK GalleryProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  // FALSE leaves other messages to the dialog manager. TRUE after filling lets it give the first
  // focus itself.
  if (message != WM_INITDIALOG) return FALSE;
  Fill(dialog);
  return TRUE;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class ControlGallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The order matters: the classes must exist before the dialog template asks for them, and the
    // desktop needs its size before anything is drawn on it. Messages are handled and pending
    // painting is forced before the picture is saved, so the file and the tests see finished
    // controls.
    InitCommonControls();
    ASSERT_TRUE(SetDesktopSize(640, 480));
    dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, GalleryProc, 0);
    ASSERT_TRUE(dialog);
    Pump();
    UpdateWindow(dialog);
    Pump();
    std::filesystem::path picture = std::filesystem::current_path() / "control-gallery.png";
    ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
    std::printf("The gallery of controls is in %s\n", picture.c_str());
  }
  static void TearDownTestSuite() { DestroyWindow(dialog); }

  // What the screen shows at a point of a control's client area.
  static COLORREF At(int id, int x, int y) {
    // The point may lie outside the control, since the pixel comes from the screen and not from
    // the control's own surface.
    POINT point{x, y};
    ClientToScreen(Item(id), &point);
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return color;
  }
  static HWND Item(int id) { return GetDlgItem(dialog, id); }
  static RECT Client(int id) {
    RECT rect;
    GetClientRect(Item(id), &rect);
    return rect;
  }
  // A rectangle the control answers for one of its parts.
  static RECT PartRect(int id, UINT message, WPARAM index = 0) {
    RECT rect{};
    SendDlgItemMessageA(dialog, id, message, index, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // What the screen shows over the dialog's window rectangle, a row at a time
  // from the top.
  static std::vector<uint32_t> Snapshot(RECT area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO info{};
    // A negative height stores the top row first. At 32 bits a pixel the rows need no padding, so
    // the pixels can be read as one run of width * height values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HDC screen = GetDC(nullptr);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // The pixels belong to the bitmap and are copied out before it is deleted.
    std::vector<uint32_t> shown(pixels, pixels + static_cast<size_t>(width) * height);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return shown;
  }
  static inline HWND dialog{};
};

TEST_F(ControlGallery, KeyPixelsShowEachControlsState) {
  RECT button = Client(IDOK);
  RECT edit = Client(11);
  RECT selected = PartRect(kList, LB_GETITEMRECT, 1);
  RECT unselected = PartRect(kList, LB_GETITEMRECT, 2);
  RECT thumb = PartRect(kTrackbar, TBM_GETTHUMBRECT);
  RECT firstTab = PartRect(kTabs, TCM_GETITEMRECT, 0);
  RECT secondTab = PartRect(kTabs, TCM_GETITEMRECT, 1);
  LONG thumbMiddle = (thumb.top + thumb.bottom) / 2;
  struct Case {
    const char* what;
    int id;
    POINT at;
    int color;
  };
  // Points sit near edges, clear of any text. A rectangle's right and bottom lie just outside it,
  // so right - 1 is the last column. The tab cases come in pairs: the selected tab is lit above
  // and open to the panel below, while the other has plain face colour above and the panel's lit
  // edge below.
  const Case cases[] = {
      {"the default button's dark frame", IDOK, {0, button.bottom / 2}, COLOR_WINDOWFRAME},
      {"a plain button's light edge", IDCANCEL, {0, button.bottom / 2}, COLOR_3DLIGHT},
      {"the edit's field", 11, {edit.right - 3, edit.bottom - 2}, COLOR_WINDOW},
      {"the selected list item", kList, {selected.right - 3, selected.top + 1}, COLOR_HIGHLIGHT},
      {"an unselected list item", kList, {unselected.right - 3, unselected.top + 1}, COLOR_WINDOW},
      {"the trackbar thumb's lit edge", kTrackbar, {thumb.left + 1, thumbMiddle}, COLOR_3DHILIGHT},
      {"the trackbar thumb's face over the channel", kTrackbar, {(thumb.left + thumb.right) / 2, thumbMiddle},
       COLOR_3DFACE},
      {"the trackbar thumb's dark edge", kTrackbar, {thumb.right - 1, thumbMiddle}, COLOR_3DDKSHADOW},
      {"the selected tab's raised top", kTabs, {(firstTab.left + firstTab.right) / 2, firstTab.top - 1},
       COLOR_3DHILIGHT},
      {"above the other tab", kTabs, {(secondTab.left + secondTab.right) / 2, secondTab.top - 1}, COLOR_3DFACE},
      {"the selected tab opening into the panel", kTabs, {(firstTab.left + firstTab.right) / 2, firstTab.bottom + 1},
       COLOR_3DFACE},
      {"the panel's edge under the other tab", kTabs, {(secondTab.left + secondTab.right) / 2, secondTab.bottom + 1},
       COLOR_3DHILIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(At(c.id, c.at.x, c.at.y), GetSysColor(c.color));
  }
}

TEST_F(ControlGallery, TheCheckBoxShowsItsMark) {
  // The mark is drawn in the text colour somewhere inside the white box.
  RECT client = Client(kCheck);
  // The box is centred in the height: a client area 20 high gives (20 - 13) / 2 = 3. Leaving out 2
  // pixels of frame on each side, the loops search rows 5 to 13 and columns 2 to 10.
  int boxTop = (client.bottom - kCheckBoxSide) / 2;
  bool marked = false;
  for (int y = boxTop + 2; y < boxTop + kCheckBoxSide - 2; ++y) {
    for (int x = 2; x < kCheckBoxSide - 2; ++x) marked = marked || At(kCheck, x, y) == GetSysColor(COLOR_WINDOWTEXT);
  }
  EXPECT_TRUE(marked);
  // A corner inside the frame stays white, so a box filled with the text colour would not pass as
  // a mark.
  EXPECT_EQ(At(kCheck, 3, boxTop + 3), GetSysColor(COLOR_WINDOW));
}


// A repaint of any one control, done again, shows what was there: nothing it
// draws spills onto its neighbours or wipes what lies beneath it.
TEST_F(ControlGallery, RepaintingAnyControlLeavesThePictureAsItWas) {
  RECT area;
  GetWindowRect(dialog, &area);
  // Every repaint is compared with this one picture, so damage done by one control keeps showing
  // in the cases after it.
  const std::vector<uint32_t> picture = Snapshot(area);
  for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    SCOPED_TRACE(GetDlgCtrlID(control));
    // RDW_UPDATENOW paints before the call returns, so the snapshot already shows the result.
    // RDW_ALLCHILDREN takes in windows inside a control, such as the combo box within the
    // ComboBoxEx, which this walk over direct children does not reach.
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<uint32_t> after = Snapshot(area);
    size_t changed = 0;
    for (size_t i = 0; i < picture.size(); ++i) changed += after[i] != picture[i] ? 1 : 0;
    EXPECT_EQ(changed, 0u);
  }
}

}  // namespace
