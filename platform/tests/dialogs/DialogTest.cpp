/*
 * Exercises dialogs built from templates, both modeless and modal, along with keyboard navigation,
 * the item helpers and the template reader and writer. Probe windows stand in for controls: style
 * bits choose their WM_GETDLGCODE answer, and they record the keys that get past the dialog.
 * Recorder collects the dialog's commands. Press only queues input; Pump then runs it through
 * IsDialogMessageA, so results are valid only after a Pump. These records are globals, and SetUp
 * clears the command, key and character lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/DialogTemplate.h"
#include "dialogs/TemplateWriter.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/resources.h"

namespace {

// These bits lie in the low word of the window style, which is left to each window class, so they
// do not clash with the WS_ flags. ProbeProc tests them in order and the first match wins.
constexpr DWORD kPushButtonProbe = 0x1;
constexpr DWORD kAllKeysProbe = 0x2;
constexpr DWORD kLabelProbe = 0x4;
constexpr DWORD kCharsProbe = 0x8;
// ModalProc also uses the value after this one, so keep kAskResult + 1 free.
constexpr UINT kAskResult = WM_USER + 5;

// Whole wParam values: the control id in the low word and the notification code in the high word.
// A plain press has code 0 and so compares equal to the id.
std::vector<WPARAM> commands;
std::vector<std::pair<HWND, WPARAM>> probeKeys;
std::string probeChars;
LPARAM initParam;
HWND initFocus;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog code is how a control tells IsDialogMessageA which keys to leave to it. A probe
  // with no bit set claims nothing.
  if (message == WM_GETDLGCODE) {
    auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    if (style & kPushButtonProbe) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (style & kAllKeysProbe) return DLGC_WANTALLKEYS;
    if (style & kLabelProbe) return DLGC_STATIC;
    if (style & kCharsProbe) return DLGC_WANTCHARS;
    return 0;
  }
  if (message == WM_KEYDOWN) probeKeys.emplace_back(window, wParam);
  if (message == WM_CHAR) probeChars.push_back(static_cast<char>(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK Recorder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initParam = lParam;
      // For WM_INITDIALOG, wParam is the control about to get the focus. Returning TRUE lets the
      // dialog set it there.
      initFocus = HWND{static_cast<uint32_t>(wParam)};
      return TRUE;
    case WM_COMMAND:
      commands.push_back(wParam);
      return TRUE;
    case kAskResult:
      // A dialog procedure's return value only says whether the message was handled. The result
      // for the sender has to go through DWLP_MSGRESULT.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 42);
      return TRUE;
    default:
      return FALSE;
  }
}

void Pump(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A message the dialog has taken is already dealt with; dispatching it again would deliver the
    // key twice.
    if (IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Press(UINT key, bool shift = false) {
  // Shift goes down before the key and up after it, so the dialog sees it held when the key
  // arrives.
  if (shift) InjectKey(VK_SHIFT, true);
  InjectKey(key, true);
  InjectKey(key, false);
  if (shift) InjectKey(VK_SHIFT, false);
}

class Dialogs : public ::testing::Test {
 protected:
  // Registered once for the suite, since registering the same class name again would fail. The
  // modal test also uses this class for its owner window.
  static void SetUpTestSuite() {
    WNDCLASSA probe{};
    probe.lpfnWndProc = ProbeProc;
    probe.lpszClassName = "DlgProbe";
    ASSERT_NE(RegisterClassA(&probe), 0);
  }
  void SetUp() override {
    commands.clear();
    probeKeys.clear();
    probeChars.clear();
  }
  // Draining the queue after the dialog is gone keeps leftover input from reaching the next test.
  // A test that destroys the dialog itself must also null `dialog`.
  void TearDown() override {
    if (dialog) DestroyWindow(dialog);
    Pump(nullptr);
  }
  void Open(WORD id, LPARAM param = 0) {
    dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), nullptr, Recorder, param);
    ASSERT_TRUE(dialog);
    Pump(dialog);
  }
  HWND Item(int id) const { return GetDlgItem(dialog, id); }
  HWND dialog{};
};

TEST_F(Dialogs, ModelessFromATemplate) {
  Open(200, 77);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(initParam, 77);
  char caption[32];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Tab order");
  // The unknown class leaves its item out; the others are there.
  for (int id : {101, 102, 103, 105, 1}) EXPECT_TRUE(Item(id)) << id;
  // One unknown control class must not stop the dialog from being created.
  EXPECT_FALSE(Item(104));
  EXPECT_EQ(GetDlgCtrlID(Item(105)), 105);
  // WM_INITDIALOG names the first tab stop, and TRUE puts the focus there.
  EXPECT_EQ(initFocus, Item(101));
  EXPECT_EQ(GetFocus(), Item(101));
  EXPECT_EQ(SendMessageA(dialog, kAskResult, 0, 0), 42);
}

TEST_F(Dialogs, ItemsSitInDialogUnitsOfTheTemplateFont) {
  Open(200);
  // Item 105 in dialog units: 50 wide and 14 high at (60, 5). MapDialogRect scales it by the
  // dialog's font, which must give the item's real place in pixels.
  RECT expected{60, 5, 110, 19};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  RECT actual;
  GetWindowRect(Item(105), &actual);
  // GetWindowRect answers in screen coordinates; mapping both corners brings them into the
  // dialog's client area for the comparison.
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<LPPOINT>(&actual), 2);
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
  // Four x units and eight y units are one average character.
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  EXPECT_GT(unit.right, 0);
  EXPECT_GT(unit.bottom, unit.right);
  LONG system = GetDialogBaseUnits();
  EXPECT_GT(LOWORD(static_cast<DWORD>(system)), 0);
  EXPECT_GT(HIWORD(static_cast<DWORD>(system)), 0);
  // The desktop is not a dialog and has no template font to measure by, so the call fails.
  EXPECT_FALSE(MapDialogRect(HWND_DESKTOP, &unit));
}

TEST_F(Dialogs, TabSkipsControlsWithoutStopsAndDisabledOnes) {
  Open(200);
  struct Case {
    int from;
    bool shift;
    int to;
  };
  // The stops are 101, 105 and 1 in that order. Going forward from 1 wraps to 101, and going back
  // from 101 wraps to 1.
  const Case cases[] = {{101, false, 105}, {1, false, 101}, {101, true, 1}, {1, true, 105}};
  for (const Case& c : cases) {
    SetFocus(Item(c.from));
    Press(VK_TAB, c.shift);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), Item(c.to)) << c.from << (c.shift ? " shift" : "");
  }
  // With no starting control, the search gives the first stop going forward and the last going
  // back.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), Item(101));
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), Item(1));
  // Keys a dialog answers never reach the control; Shift itself does.
  for (const auto& [window, key] : probeKeys) EXPECT_EQ(key, VK_SHIFT);
}

TEST_F(Dialogs, EnterAndEscapeBecomeCommands) {
  Open(200);
  SetFocus(Item(101));
  Press(VK_RETURN);
  Pump(dialog);
  SendMessageA(dialog, DM_SETDEFID, 105, 0);
  // The answer packs the id in the low word and DC_HASDEFID in the high word, which tells a real
  // default from none.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(105, DC_HASDEFID));
  Press(VK_RETURN);
  Press(VK_ESCAPE);
  Pump(dialog);
  // The focused push button answers Enter itself.
  SetFocus(Item(1));
  Press(VK_RETURN);
  Pump(dialog);
  // In order: Enter with the template's default, Enter after the default became 105, Escape, and
  // Enter on the focused button 1, which wins over the default 105.
  EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, 105, IDCANCEL, IDOK}));
  // A control that wants every key gets Enter and Tab.
  commands.clear();
  SetFocus(Item(105));
  Press(VK_RETURN);
  Press(VK_TAB);
  Pump(dialog);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(GetFocus(), Item(105));
  // The probe itself received both keys, so the dialog neither pressed its default button nor
  // moved the focus.
  EXPECT_EQ(probeKeys, (std::vector<std::pair<HWND, WPARAM>>{{Item(105), VK_RETURN}, {Item(105), VK_TAB}}));
}

TEST_F(Dialogs, ADroppedComboBoxTakesEnterAndEscape) {
  Open(205);
  // The combo boxes send notifications of their own through WM_COMMAND, so only OK and Cancel are
  // kept.
  auto buttonPresses = [] {
    std::vector<WPARAM> pressed;
    for (WPARAM command : commands) {
      if (LOWORD(command) == IDOK || LOWORD(command) == IDCANCEL) pressed.push_back(command);
    }
    return pressed;
  };
  for (int id : {501, 502}) {
    SCOPED_TRACE(id);
    HWND combo = Item(id);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("second"));
    SetFocus(combo);
    // F4 drops the list, Down picks the first entry, Enter closes it, then F4 and Escape open and
    // close it again. Pumping after each key matters, because what Enter or Escape means depends
    // on whether the list is open.
    for (UINT key : {VK_F4, VK_DOWN, VK_RETURN, VK_F4, VK_ESCAPE}) {
      Press(key);
      Pump(dialog);
    }
    EXPECT_TRUE(buttonPresses().empty());
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // Closed, Enter and Escape are the dialog's again.
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    Pump(dialog);
    EXPECT_EQ(buttonPresses(), (std::vector<WPARAM>{IDOK, IDCANCEL}));
    commands.clear();
  }
  // Tab leaves a dropped list for the next control, closing the list.
  SetFocus(Item(501));
  Press(VK_F4);
  Press(VK_TAB);
  Pump(dialog);
  // The focus lands on a child window inside combo box 502, not on the combo box itself, hence
  // IsChild.
  EXPECT_TRUE(IsChild(Item(502), GetFocus()));
  EXPECT_FALSE(SendMessageA(Item(501), CB_GETDROPPEDSTATE, 0, 0));
  // Tab leaves the edit field of the combo box for the next control.
  SetFocus(Item(502));
  Press(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(1));
}

TEST_F(Dialogs, ArrowsStayInTheGroup) {
  Open(201);
  struct Case {
    int from;
    UINT key;
    int to;
  };
  // The hidden control is passed over; the last of a group wraps to its first.
  const Case cases[] = {{201, VK_DOWN, 202}, {202, VK_RIGHT, 204}, {204, VK_DOWN, 201},
                        {201, VK_UP, 204},   {205, VK_DOWN, 205}};
  // The visible members are 201, 202 and 204, so Right from 202 skips to 204 and Down from 204
  // returns to 201. 205 is alone in its group and keeps the focus.
  for (const Case& c : cases) {
    SetFocus(Item(c.from));
    Press(c.key);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), Item(c.to)) << c.from << " key " << c.key;
  }
  EXPECT_EQ(GetNextDlgGroupItem(dialog, Item(201), TRUE), Item(204));
}

TEST_F(Dialogs, MnemonicsPressFocusOrPassTheLabel) {
  Open(203);
  struct Case {
    int from;
    const char* typed;
    int focus;
    std::vector<WPARAM> commands;
  };
  // Each row sets its own starting focus. Pressing a button by its letter sends the command but
  // leaves the focus at 402, while a label has no command and passes the focus on.
  const Case cases[] = {
      {403, "n", 402, {}},                // a label hands the focus on
      {402, "A", 402, {403}},             // a push button is pressed, either case
      {402, "q", 404, {}},                // "&&" is a plain ampersand
      {402, "s", 402, {}},                // no control is named by s
      {405, "a", 405, {}},                // a control that wants characters keeps them
  };
  for (const Case& c : cases) {
    commands.clear();
    SetFocus(Item(c.from));
    InjectText(c.typed);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), Item(c.focus)) << c.typed;
    EXPECT_EQ(commands, c.commands) << c.typed;
  }
  // Characters that name nothing, and those of a control that wants them, reach it.
  EXPECT_EQ(probeChars, "sa");
  // Alt names the control even where characters are wanted.
  commands.clear();
  InjectKey(VK_MENU, true);
  // The focus is still on 405 from the last row, the control that kept a plain "a". Holding Alt
  // makes the same letter press 403.
  Press('A');
  InjectKey(VK_MENU, false);
  Pump(dialog);
  EXPECT_EQ(commands, std::vector<WPARAM>{403});
}

TEST_F(Dialogs, StandardButtonsFollowTheDefaultIdAndTheirMnemonics) {
  Open(204);
  // The button kind is a value in the low style bits, not a flag, so it has to be masked out
  // before comparing.
  auto kind = [&](int id) { return static_cast<DWORD>(GetWindowLongPtrA(Item(id), GWL_STYLE)) & BS_TYPEMASK; };
  // Moving the default id also restyles the buttons: the old default goes back to a plain push
  // button and the new one gets the default frame.
  SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(kind(IDOK), BS_PUSHBUTTON);
  EXPECT_EQ(kind(IDCANCEL), BS_DEFPUSHBUTTON);
  SetFocus(Item(IDOK));
  Press(VK_RETURN);
  // "c" names the check box with id 3, which is both focused and toggled by it.
  InjectText("c");
  Pump(dialog);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 3, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(GetFocus(), Item(3));
  // Enter on a push button presses that one, not the default.
  ASSERT_FALSE(commands.empty());
  // Only the first and last commands are checked, so notifications between the two do not matter.
  EXPECT_EQ(LOWORD(commands.front()), IDOK);
  EXPECT_EQ(LOWORD(commands.back()), 3);
}

TEST_F(Dialogs, TheDarkFrameFollowsTheFocusedPushButton) {
  Open(204);
  auto framed = [&](int id) {
    return (static_cast<DWORD>(GetWindowLongPtrA(Item(id), GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and get the dialog as an argument
    // instead.
    void (*move)(HWND dialog);
    bool okFramed;
    bool cancelFramed;
  };
  // The rows form one walk, each starting where the last left the focus. On the check box, which
  // is no push button, the frame goes back to OK as the default button.
  const Case cases[] = {
      {"Tab onto Cancel", [](HWND) { Press(VK_TAB); }, false, true},
      {"Tab onto the check box", [](HWND) { Press(VK_TAB); }, true, false},
      {"the message naming Cancel",
       [](HWND d) { SendMessageA(d, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(d, IDCANCEL).raw()), TRUE); }, false,
       true},
      {"Shift+Tab back onto OK", [](HWND) { Press(VK_TAB, true); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move(dialog);
    Pump(dialog);
    EXPECT_EQ(framed(IDOK), c.okFramed);
    EXPECT_EQ(framed(IDCANCEL), c.cancelFramed);
    // The default id stays what the dialog set.
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDOK);
  }
}

TEST_F(Dialogs, FieldsReachedFromTheKeyboardHaveAllTheirTextChosen) {
  Open(206);
  auto chosen = [&](int id) {
    DWORD start = 0, end = 0;
    // EM_GETSEL writes through both pointers as 32-bit values, which avoids the 16-bit limit of
    // its packed return value.
    SendDlgItemMessageA(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::pair<DWORD, DWORD>{start, end};
  };
  using Selection = std::pair<DWORD, DWORD>;
  // The dialog's first focus counts as reaching the field.
  EXPECT_EQ(GetFocus(), Item(601));
  // The text of 601 is five characters long and that of 602 six, so (0, 5) and (0, 6) mean
  // everything is selected.
  EXPECT_EQ(chosen(601), Selection(0, 5));
  struct Case {
    const char* what;
    void (*move)(HWND dialog);
    int focus;
    Selection selection;
  };
  const Case cases[] = {
      {"Tab", [](HWND) { Press(VK_TAB); }, 602, {0, 6}},
      {"Shift+Tab", [](HWND) { Press(VK_TAB, true); }, 601, {0, 5}},
      {"the next control message", [](HWND d) { SendMessageA(d, WM_NEXTDLGCTL, 0, FALSE); }, 602, {0, 6}},
      {"the message naming a control",
       [](HWND d) { SendMessageA(d, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(d, 601).raw()), TRUE); }, 601,
       {0, 5}},
      // Focus given directly, as a click gives it, keeps the caret where it was.
      {"SetFocus", [](HWND d) { SetFocus(GetDlgItem(d, 602)); }, 602, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the caret after the first character in both fields, so a full selection afterwards can
    // only come from the move under test.
    for (int id : {601, 602}) SendDlgItemMessageA(dialog, id, EM_SETSEL, 1, 1);
    c.move(dialog);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), Item(c.focus));
    EXPECT_EQ(chosen(c.focus), c.selection);
  }
}

TEST_F(Dialogs, ButtonChecksById) {
  Open(204);
  EXPECT_TRUE(CheckDlgButton(dialog, 3, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 3), BST_CHECKED);
  // An id without a control is reported as a failure, and reading its state gives 0, not an error.
  EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 99), 0u);
  ASSERT_TRUE(CheckRadioButton(dialog, 10, 12, 11));
  // Checking 12 has to clear 11, which the call before had checked.
  ASSERT_TRUE(CheckRadioButton(dialog, 10, 12, 12));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 10), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_CHECKED);
  // 13 lies outside 10 to 12, so the call clears the whole group and checks none of it, yet still
  // succeeds.
  EXPECT_TRUE(CheckRadioButton(dialog, 10, 12, 13));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_UNCHECKED);
}

TEST_F(Dialogs, NextDialogControlMessage) {
  Open(200);
  // With TRUE in lParam, wParam is the handle of the control to focus. With FALSE it is a
  // direction: 0 for the next stop and non-zero for the previous one.
  SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(Item(1).value), TRUE);
  EXPECT_EQ(GetFocus(), Item(1));
  SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetFocus(), Item(101));
  SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetFocus(), Item(1));
}

TEST_F(Dialogs, ChildDialogJoinsTheTabOrderOfItsParent) {
  Open(201);
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(202), RT_DIALOG);
  auto* inner = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(nullptr, found)));
  // Passing `dialog` as the parent makes this a child window, so TearDown destroys it along with
  // its parent.
  HWND child = CreateDialogIndirectParamA(nullptr, inner, dialog, Recorder, 0);
  ASSERT_TRUE(child);
  EXPECT_EQ(GetParent(child), dialog);
  // This style makes the tab search go into the child's controls and not treat the child as a
  // single stop.
  EXPECT_TRUE(GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  // The child dialog comes after the parent's own controls.
  SetFocus(Item(205));
  Press(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(child, 301));
  Press(VK_TAB);
  Press(VK_TAB);
  Pump(dialog);
  // Two more Tabs lead out of the child dialog and wrap round to the parent's first control.
  EXPECT_EQ(GetFocus(), Item(201));
}

TEST_F(Dialogs, ItemTextAndNumbers) {
  Open(200);
  EXPECT_TRUE(SetDlgItemTextA(dialog, 102, "Hello"));
  char text[16];
  EXPECT_EQ(GetDlgItemTextA(dialog, 102, text, sizeof text), 5u);
  EXPECT_STREQ(text, "Hello");
  // A missing item must also empty the buffer, which still holds "Hello" from the call before.
  EXPECT_EQ(GetDlgItemTextA(dialog, 999, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "x"));
  EXPECT_EQ(SendDlgItemMessageA(dialog, 102, WM_GETTEXTLENGTH, 0, 0), 5);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);

  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  // Spaces around the number are accepted, but trailing letters, an empty text or a minus sign
  // without the signed flag fail with 0. The limits are exact: 4294967295 is the largest unsigned
  // value and one more fails; signed, -2147483648 fits while 2147483648 does not.
  const Case cases[] = {
      {"123", FALSE, TRUE, 123},
      {" 7 ", FALSE, TRUE, 7},
      {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},
      {"12x", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},
      {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0},
      {"2147483648", TRUE, FALSE, 0},
      {"-2147483648", TRUE, TRUE, 0x80000000u},
  };
  for (const Case& c : cases) {
    SetDlgItemTextA(dialog, 102, c.text);
    // Starts as the opposite of the expected answer, so the test fails if the call leaves it
    // unwritten.
    BOOL translated = !c.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, 102, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  SetDlgItemInt(dialog, 102, static_cast<UINT>(-42), TRUE);
  GetDlgItemTextA(dialog, 102, text, sizeof text);
  EXPECT_STREQ(text, "-42");
  SetDlgItemInt(dialog, 102, 4000000000u, FALSE);
  GetDlgItemTextA(dialog, 102, text, sizeof text);
  EXPECT_STREQ(text, "4000000000");
}

// A modal dialog runs its own loop; keys typed once it shows drive it.
struct ModalScript {
  // Each pair is a key and whether Shift is held, in the form Press takes.
  std::vector<std::pair<UINT, bool>> keys;
  bool endAtOnce = false;
  HWND owner;
  bool destroyInstead = false;
  bool ownerEnabledInside = true;
  std::vector<int> focusAtCommand;
};
// Points at the script of the running case. ModalProc reads it from WM_INITDIALOG on, so set it
// before opening the dialog.
ModalScript* script;

INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    script->ownerEnabledInside = IsWindowEnabled(script->owner);
    // The dialog is ended before its loop has started. The result 9 must still come back, and the
    // dialog must not wait for input.
    if (script->endAtOnce) EndDialog(dialog, 9);
    // Posted, not typed here, so that the keys are injected only when the dialog's own loop
    // handles messages and the first focus is in place.
    PostMessageA(dialog, kAskResult + 1, 0, 0);
    return TRUE;
  }
  if (message == kAskResult + 1) {
    for (auto [key, shift] : script->keys) Press(key, shift);
    return TRUE;
  }
  if (message == WM_COMMAND && script->destroyInstead) {
    // Skips EndDialog on purpose. The modal call must notice that its window is gone and return -1
    // instead of waiting for ever.
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    script->focusAtCommand.push_back(GetDlgCtrlID(GetFocus()));
    // Cancel becomes -2 so that it differs both from a button id and from the -1 that stands for
    // failure.
    EndDialog(dialog, LOWORD(wParam) == IDCANCEL ? -2 : static_cast<INT_PTR>(LOWORD(wParam)));
    return TRUE;
  }
  return FALSE;
}

TEST_F(Dialogs, ModalDialogDisablesItsOwnerUntilItEnds) {
  HWND owner = CreateWindowExA(0, "DlgProbe", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, bool>> keys;
    bool endAtOnce;
    bool destroyInstead;
    INT_PTR result;
    std::vector<int> focusAtCommand;
  };
  // Shift+Tab from the first stop, 101, wraps back to button 1, and Escape there gives -2 with
  // focus 1 recorded. The destroyed dialog records no focus because ModalProc returns before that
  // step.
  const Case cases[] = {
      {"tab then enter on the push button",
       {{VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}},
       false,
       false,
       IDOK,
       {1}},
      {"shift tab then escape", {{VK_TAB, true}, {VK_ESCAPE, false}}, false, false, -2, {1}},
      {"ended during WM_INITDIALOG", {}, true, false, 9, {}},
      {"destroyed instead of ended", {{VK_ESCAPE, false}}, false, true, -1, {}},
  };
  for (const Case& c : cases) {
    ModalScript run{c.keys, c.endAtOnce, owner, c.destroyInstead, true, {}};
    script = &run;
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(200), owner, ModalProc, 0), c.result) << c.what;
    EXPECT_FALSE(run.ownerEnabledInside) << c.what;
    // The owner must be enabled again however the dialog ended, or the program would no longer
    // take input.
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
    EXPECT_EQ(run.focusAtCommand, c.focusAtCommand) << c.what;
  }
  // A template that cannot be found gives -1 and must not leave the owner disabled.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), owner, ModalProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The owner is an ordinary window, so there is no dialog to end.
  EXPECT_FALSE(EndDialog(owner, 1));
  DestroyWindow(owner);
}

INT_PTR CALLBACK QuitProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) PostQuitMessage(3);
  return message == WM_INITDIALOG;
}

TEST_F(Dialogs, QuitDuringAModalDialogIsLeftForTheProgramLoop) {
  // WM_QUIT ends the dialog's loop, which must post it again; otherwise the program's own loop
  // would never learn that it should stop.
  DialogBoxParamA(nullptr, MAKEINTRESOURCEA(201), nullptr, QuitProc, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  // The exit code given to PostQuitMessage has to survive the reposting.
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Dialogs, CloseAsksForCancel) {
  Open(200);
  // The system menu's close and Escape thus take the same path, and a dialog procedure needs to
  // handle only IDCANCEL.
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  Pump(dialog);
  EXPECT_EQ(commands, std::vector<WPARAM>{IDCANCEL});
}

TEST(DialogTemplates, EveryCutShortResourceIsRefused) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(200), RT_DIALOG);
  ASSERT_TRUE(found);
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  // The reader gets the exact resource size, because a template holds no total length of its own
  // to check against.
  DWORD size = SizeofResource(nullptr, found);
  platform::DialogTemplate parsed;
  ASSERT_TRUE(platform::DialogTemplate::Read(data, size, &parsed));
  EXPECT_EQ(parsed.caption, "Tab order");
  EXPECT_EQ(parsed.fontPoints, 8);
  EXPECT_EQ(parsed.fontFace, "MS Sans Serif");
  ASSERT_EQ(parsed.items.size(), 6u);
  // Reading keeps the unknown class name as it is; the item is dropped only when the dialog is
  // created.
  EXPECT_EQ(parsed.items[3].className, "NoSuchClass");
  EXPECT_EQ(parsed.items[5].text, "OK");
  // Tries every shorter length, so each field and string of the template is cut off at some point
  // and the reader must stop at the end of the data each time.
  for (DWORD cut = 1; cut < size; ++cut) {
    platform::DialogTemplate partial;
    EXPECT_FALSE(platform::DialogTemplate::Read(data, cut, &partial)) << cut;
  }
}

// The font words follow the caption only with DS_SETFONT; the items come
// right after them either way.
TEST_F(Dialogs, WrittenTemplatesCarryTheFontOnlyWhenTheStyleSaysSo) {
  for (DWORD style : {DWORD{WS_POPUP}, DWORD{WS_POPUP | DS_SETFONT}}) {
    SCOPED_TRACE(style);
    platform::TemplateWriter writer;
    // The 1 is the item count and must match the number of Item calls that follow.
    writer.Header(style, 1, 100, 50, "Written");
    writer.Item(WS_CHILD | WS_VISIBLE, RECT{5, 5, 60, 15}, 77, platform::kStaticAtom, "Label");
    dialog = CreateDialogIndirectParamA(nullptr, writer.Data(), nullptr, Recorder, 0);
    ASSERT_TRUE(dialog);
    char text[16] = {};
    // Reading the label back shows that creation found the item where the writer put it. Font
    // words written or expected wrongly would shift the item's offset.
    EXPECT_EQ(GetDlgItemTextA(dialog, 77, text, sizeof text), 5u);
    EXPECT_STREQ(text, "Label");
    DestroyWindow(dialog);
    // The dialog is already destroyed, so TearDown must not see the old handle.
    dialog = nullptr;
  }
}

TEST_F(Dialogs, BrokenTemplatesAreRefused) {
  // The modeless call reports failure with a null handle and the modal one with -1, since 0 can be
  // a dialog's own result.
  EXPECT_FALSE(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, Recorder, 0));
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, Recorder, 0), -1);
  EXPECT_FALSE(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, Recorder, 0));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
