/*
 * Drives injected mouse and keyboard input through real windows and checks the messages, focus,
 * capture, activation, hooks and cursor that result. Watcher logs input messages in seen and
 * cursor and menu questions in asked, then lets DefWindowProcA act. A test usually injects input,
 * calls Pump to have it delivered, and compares the logs, which it clears after any setup steps
 * that leave messages of their own. Key, capture and class state outlive a single message, so
 * tests put back what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <cstring>
#include <vector>

#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "window/HostTyping.h"
#include "window/InputState.h"
#include "window/WindowTree.h"

namespace {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Equality covers all four fields, so comparing whole logs checks the order, the receiver and
  // the data at once.
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;

// Keeps painting, sizing and other traffic out of the log, so tests can compare exact sequences.
bool Watched(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_CAPTURECHANGED ||
         message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE ||
         message == WM_MOUSELEAVE || message == WM_NCLBUTTONDOWN || message == WM_NCMOUSEMOVE ||
         message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE || message == WM_SIZING;
}

// What the windows are asked on the mouse's behalf, kept apart from the input.
std::vector<Seen> asked;

LRESULT CALLBACK Watcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is logged before its default handling. When that handling passes it to the parent,
  // the child's entry therefore comes before the parent's.
  if (Watched(message)) seen.push_back(Seen{window, message, wParam, lParam});
  if (message == WM_SETCURSOR || message == WM_CONTEXTMENU) asked.push_back(Seen{window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // This step turns key presses into WM_CHAR or WM_SYSCHAR; a loop without it retrieves the key
    // messages alone.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A null window selects the messages of all windows, in the order they arrived.
std::vector<UINT> Messages(HWND window = nullptr) {
  std::vector<UINT> out;
  for (const Seen& s : seen) {
    if (!window || s.window == window) out.push_back(s.message);
  }
  return out;
}

class WindowInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The two classes differ in CS_DBLCLKS alone, so the left child can receive double clicks
    // while the right child and the frame cannot.
    for (const auto& [name, style] : {std::pair{"Plain", 0u}, std::pair{"Doubles", CS_DBLCLKS}}) {
      WNDCLASSA windowClass{};
      windowClass.style = style;
      windowClass.lpfnWndProc = Watcher;
      windowClass.lpszClassName = name;
      ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
  }
  void SetUp() override {
    // A frame at (100, 100) whose client area starts at (104, 123).
    frame = CreateWindowExA(0, "Plain", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    // On the screen the left child covers (104, 123) to (204, 223) and the right one (304, 123) to
    // (404, 223), with bare frame between them.
    left = CreateWindowExA(0, "Doubles", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame, HMENU(1u), nullptr,
                           nullptr);
    right = CreateWindowExA(0, "Plain", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 100, frame, HMENU(2u), nullptr,
                            nullptr);
    Pump();
    // Creation and activation have logged messages of their own, which tests should not see.
    seen.clear();
  }
  void TearDown() override {
    // Key state is not tied to a window, so a modifier left down would change the keys of the next
    // test.
    for (UINT key : {VK_SHIFT, VK_CONTROL, VK_MENU}) InjectKey(key, false);
    DestroyWindow(frame);
    Pump();
  }
  HWND frame;
  HWND left;
  HWND right;
};

TEST_F(WindowInput, MouseMessagesCarryClientCoordinatesAndKeyFlags) {
  InjectMouseMove(104 + 10, 123 + 20);
  InjectKey(VK_SHIFT, true);
  InjectMouseButton(MouseButton::Left, true);
  Pump();
  ASSERT_FALSE(seen.empty());
  // The move was injected before Shift went down, so it carries no flags, while the press at the
  // end of the log carries both.
  Seen move = seen.front();
  EXPECT_EQ(move, (Seen{left, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}));
  Seen down = seen.back();
  EXPECT_EQ(down.window, left);
  EXPECT_EQ(down.message, WM_LBUTTONDOWN);
  EXPECT_EQ(down.wParam, MK_LBUTTON | MK_SHIFT);

  // While captured, the mouse outside the window gives negative coordinates.
  SetCapture(left);
  seen.clear();
  // This point is (99, 116) on the screen, left of the frame and above the child.
  InjectMouseMove(104 - 5, 123 - 7);
  Pump();
  ASSERT_EQ(seen.size(), 1u);
  // The macro reads the word as signed. LOWORD would give 65531 in place of -5.
  EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), -5);
  EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), -7);
  InjectMouseButton(MouseButton::Left, false);
  ReleaseCapture();
}

TEST_F(WindowInput, CaptureChangesAreAnnounced) {
  // SetCapture returns the previous holder, and at first there is none.
  EXPECT_FALSE(SetCapture(left));
  EXPECT_EQ(SetCapture(right), left);
  EXPECT_EQ(GetCapture(), right);
  ReleaseCapture();
  EXPECT_FALSE(GetCapture());
  // The loser is told who gains the capture, or 0 when it is simply released. The messages are
  // there without Pump because they are sent directly, not queued.
  EXPECT_EQ(seen, (std::vector<Seen>{{left, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(right.raw())},
                                     {right, WM_CAPTURECHANGED, 0, 0}}));
  SetCapture(left);
  DestroyWindow(left);
  // Destroying the holder also gives up the capture.
  EXPECT_FALSE(GetCapture());
}

TEST_F(WindowInput, DoubleClicksNeedTheClassStyleTheTimeAndThePlace) {
  // A case gives the window, the milliseconds between two presses, how far the mouse moves
  // sideways between them, and the message expected for the second press.
  struct Case {
    HWND* window;
    DWORD gap;
    int dx;
    UINT second;
  };
  const Case cases[] = {
      {&left, 100, 0, WM_LBUTTONDBLCLK},
      {&left, 100, 1, WM_LBUTTONDBLCLK},
      {&left, GetDoubleClickTime() + 1, 0, WM_LBUTTONDOWN},
      {&left, 100, 10, WM_LBUTTONDOWN},
      {&right, 100, 0, WM_LBUTTONDOWN},
  };
  // The input carries made-up times, so the result does not depend on how fast the test runs.
  DWORD time = 1000000;
  for (const Case& c : cases) {
    RECT rect;
    GetWindowRect(*c.window, &rect);
    InjectMouseMove(rect.left + 20, rect.top + 20, time);
    InjectMouseButton(MouseButton::Left, true, time);
    InjectMouseButton(MouseButton::Left, false, time);
    time += c.gap;
    InjectMouseMove(rect.left + 20 + c.dx, rect.top + 20, time);
    Pump();
    // With the first click and the move dropped, the next entry logged is the second press.
    seen.clear();
    InjectMouseButton(MouseButton::Left, true, time);
    InjectMouseButton(MouseButton::Left, false, time);
    Pump();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().message, c.second) << "gap " << c.gap << " dx " << c.dx;
    // Ten seconds between cases keep the last click of one from pairing with the first click of
    // the next.
    time += 10000;
  }
}

TEST_F(WindowInput, TheWheelGoesToTheFocusInSteps) {
  SetFocus(right);
  seen.clear();
  // One notch towards the user gives -120, carried in the high word of wParam. The mouse is not
  // placed over the right child; the focus decides.
  InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  ASSERT_EQ(Messages(right), (std::vector<UINT>{WM_MOUSEWHEEL}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[0].wParam), -120);
  // A child passes the wheel on to its parent.
  EXPECT_EQ(Messages(frame), (std::vector<UINT>{WM_MOUSEWHEEL}));
}

TEST_F(WindowInput, FrameHitTestsAndNonClientMessages) {
  struct Case {
    POINT at;
    LRESULT hit;
  };
  // The frame spans 100 to 500 across and 100 to 400 down, so 498 and 398 fall on its far borders
  // and (99, 99) lies outside. The question goes straight to the frame, so (200, 200) is its
  // client area although the left child lies there.
  const Case cases[] = {
      {{150, 110}, HTCAPTION}, {{101, 200}, HTLEFT},        {{498, 200}, HTRIGHT},     {{300, 101}, HTTOP},
      {{300, 398}, HTBOTTOM},  {{101, 101}, HTTOPLEFT},     {{498, 398}, HTBOTTOMRIGHT}, {{490, 112}, HTCLOSE},
      {{200, 200}, HTCLIENT},  {{99, 99}, HTNOWHERE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit) << c.at.x << "," << c.at.y;
  }
  InjectMouseMove(150, 110);
  Pump();
  ASSERT_EQ(seen.size(), 1u);
  // Non-client messages carry the hit code in wParam and screen coordinates in lParam, unlike
  // WM_MOUSEMOVE with its key flags and client coordinates.
  EXPECT_EQ(seen[0], (Seen{frame, WM_NCMOUSEMOVE, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(150, 110)}));
}

TEST_F(WindowInput, DraggingTheCaptionMovesTheWindow) {
  // The whole drag is injected before Pump, so press, moves and release are already waiting when
  // the first message is dispatched.
  InjectMouseMove(150, 110);
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseMove(170, 140);
  InjectMouseMove(180, 150);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  RECT rect;
  GetWindowRect(frame, &rect);
  // The mouse went from (150, 110) to (180, 150), so the frame moves by 30 and 40 from (100, 100).
  EXPECT_EQ(rect.left, 130);
  EXPECT_EQ(rect.top, 140);
  std::vector<UINT> order = Messages(frame);
  auto enter = std::find(order.begin(), order.end(), WM_ENTERSIZEMOVE);
  auto exit = std::find(order.begin(), order.end(), WM_EXITSIZEMOVE);
  EXPECT_TRUE(enter != order.end() && exit != order.end() && enter < exit);
  EXPECT_FALSE(GetCapture());

  // The bottom-right corner sizes it, no smaller than the minimum.
  InjectMouseMove(rect.right - 1, rect.bottom - 1);
  InjectMouseButton(MouseButton::Left, true);
  // Followed exactly, this would leave the frame 6 pixels wide, so the minimum tracking width
  // takes over; the height is free to grow.
  InjectMouseMove(rect.left + 5, rect.bottom + 20);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  RECT sized;
  GetWindowRect(frame, &sized);
  EXPECT_EQ(sized.right - sized.left, GetSystemMetrics(SM_CXMINTRACK));
  // The corner was grabbed one pixel inside the bottom edge and dropped 20 below it, a move of 21.
  EXPECT_EQ(sized.bottom, rect.bottom + 21);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{frame, WM_SIZING, WMSZ_BOTTOMRIGHT, 0}) == seen.end(), false);
}

TEST_F(WindowInput, FocusAndActivationTransitions) {
  HWND other = CreateWindowExA(0, "Plain", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 200, 200, nullptr,
                               nullptr, nullptr, nullptr);
  // Showing a new top-level window activates it, so the frame starts out inactive here.
  EXPECT_EQ(GetActiveWindow(), other);
  seen.clear();
  // Focusing a child first activates its top-level window, which is why the frame changes state
  // before the child gets the focus.
  SetFocus(left);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), left);
  std::vector<UINT> expected{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS};
  EXPECT_EQ(Messages(other), expected);
  // The frame takes the focus on activation, and the child takes it from the frame.
  EXPECT_EQ(Messages(frame), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}));
  EXPECT_EQ(Messages(left), (std::vector<UINT>{WM_SETFOCUS}));

  seen.clear();
  SetFocus(right);
  // Each side learns of the other: the loser's wParam names the window gaining the focus, and the
  // winner's names the one that lost it.
  EXPECT_EQ(seen, (std::vector<Seen>{{left, WM_KILLFOCUS, static_cast<WPARAM>(right.raw()), 0},
                                     {right, WM_SETFOCUS, static_cast<WPARAM>(left.raw()), 0}}));

  // A click in the other window activates it; destroying it hands activation back.
  RECT rect;
  GetWindowRect(other, &rect);
  InjectMouseMove(rect.left + 50, rect.top + 60);
  seen.clear();
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
  auto activate = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
    return s.window == other && s.message == WM_ACTIVATE;
  });
  ASSERT_NE(activate, seen.end());
  // The low word tells activation by a click from activation by a call such as SetFocus.
  EXPECT_EQ(LOWORD(activate->wParam), WA_CLICKACTIVE);
  DestroyWindow(other);
  EXPECT_EQ(GetActiveWindow(), frame);
}

// While a modal box has disabled the frame, nothing inside the frame takes
// the focus away from the box, nor activates the frame.
TEST_F(WindowInput, ADisabledWindowAndItsChildrenTakeNoFocus) {
  // As a popup, the box is owned by the frame and is not its child, so disabling the frame leaves
  // the box usable.
  HWND box = CreateWindowExA(0, "Plain", "Box", WS_POPUP | WS_VISIBLE, 600, 100, 200, 100, frame, nullptr, nullptr,
                             nullptr);
  SetFocus(box);
  EnableWindow(frame, FALSE);
  for (HWND target : {frame, left}) {
    // The left child is itself enabled; its disabled parent is what makes the call fail.
    EXPECT_FALSE(SetFocus(target));
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(GetActiveWindow(), box);
  }
  EnableWindow(frame, TRUE);
  SetFocus(left);
  EXPECT_EQ(GetFocus(), left);
  EXPECT_EQ(GetActiveWindow(), frame);
  DestroyWindow(box);
}

// Presses on a frame under its modal box, on the client area, on a child or
// on the caption, reach none of the frame's windows: the box the frame owns
// comes back to the front and keeps the activation.
TEST_F(WindowInput, PressesOnADisabledFrameBringItsBoxBack) {
  HWND box = CreateWindowExA(0, "Plain", "Box", WS_POPUP | WS_VISIBLE, 600, 100, 200, 100, frame, nullptr, nullptr,
                             nullptr);
  HWND other = CreateWindowExA(0, "Plain", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 200, nullptr,
                               nullptr, nullptr, nullptr);
  EnableWindow(frame, FALSE);
  // These are client point (150, 150) between and below the children, client point (20, 20) inside
  // the left child, and a caption point above the client top at 123.
  const POINT presses[] = {{104 + 150, 123 + 150}, {104 + 20, 123 + 20}, {200, 108}};
  for (const POINT at : presses) {
    // With another window active first, the box can only become active again through the press
    // being tested.
    SetActiveWindow(other);
    InjectMouseMove(at.x, at.y);
    Pump();
    seen.clear();
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    Pump();
    EXPECT_EQ(GetActiveWindow(), box) << at.x << "," << at.y;
    for (HWND window : {frame, left, right}) {
      for (UINT message : Messages(window)) {
        EXPECT_FALSE(message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) << at.x << "," << at.y;
        EXPECT_NE(message, UINT(WM_NCLBUTTONDOWN)) << at.x << "," << at.y;
        EXPECT_NE(message, UINT(WM_ACTIVATE)) << at.x << "," << at.y;
      }
    }
  }
  EnableWindow(frame, TRUE);
  DestroyWindow(other);
  DestroyWindow(box);
}

TEST_F(WindowInput, KeysCarryTheirDataAndTranslateToCharacters) {
  SetFocus(left);
  seen.clear();
  InjectKey('A', true);
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey(VK_SHIFT, true);
  InjectKey('2', true);
  InjectKey('2', false);
  InjectKey(VK_SHIFT, false);
  Pump();
  std::vector<Seen> keys;
  for (const Seen& s : seen) {
    // Eight entries remain: A down, 'a', the repeated A down, 'a', A up, 2 down, '@' and 2 up. The
    // Shift messages are left out.
    if (s.wParam == 'A' || s.message == WM_CHAR || s.wParam == '2') keys.push_back(s);
  }
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys[0].message, WM_KEYDOWN);
  EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);
  // The low word of lParam counts repeats, bits 16 to 23 hold the scan code, bit 30 tells whether
  // the key was already down, and bit 31 is set on release.
  EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, 0x1E);
  EXPECT_EQ(keys[0].lParam & (LPARAM{1} << 30), 0);
  // The character takes over the data of the key press it was translated from.
  EXPECT_EQ(keys[1], (Seen{left, WM_CHAR, 'a', keys[0].lParam}));
  EXPECT_NE(keys[2].lParam & (LPARAM{1} << 30), 0);  // the repeat was down before
  EXPECT_EQ(keys[3].message, WM_CHAR);
  EXPECT_EQ(keys[4].message, WM_KEYUP);
  EXPECT_NE(keys[4].lParam & (LPARAM{1} << 31), 0);
  EXPECT_EQ(keys[6].message, WM_CHAR);
  // The keys follow the US layout, where Shift+2 gives '@'.
  EXPECT_EQ(keys[6].wParam, static_cast<WPARAM>('@'));
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// The data a key message carries names the key, so a key read from a
// message and one written as text can be compared.
TEST_F(WindowInput, EveryKeyCarriesItsScanCodeAndItsDataNamesIt) {
  // The scan code alone does not identify a key: 0x35 is "/" and, when extended, "Num /"; 0x53 is
  // "Num Del" and, when extended, "Delete".
  struct Case {
    UINT key;
    LPARAM scan;
    bool extended;
    const char* name;
  } cases[] = {
      {'A', 0x1E, false, "A"},          {'5', 0x06, false, "5"},
      {VK_F1, 0x3B, false, "F1"},       {VK_F1 + 4, 0x3F, false, "F5"},
      {VK_F1 + 10, 0x57, false, "F11"}, {VK_F24, 0x76, false, "F24"},
      {VK_ESCAPE, 0x01, false, "Esc"},  {VK_RETURN, 0x1C, false, "Enter"},
      {VK_SPACE, 0x39, false, "Space"}, {VK_DELETE, 0x53, true, "Delete"},
      {VK_PRIOR, 0x49, true, "Page Up"}, {VK_UP, 0x48, true, "Up"},
      {VK_NUMPAD0 + 7, 0x47, false, "Num 7"}, {VK_DECIMAL, 0x53, false, "Num Del"},
      {VK_DIVIDE, 0x35, true, "Num /"}, {VK_OEM_COMMA, 0x33, false, ","},
      {VK_OEM_2, 0x35, false, "/"},     {VK_OEM_4, 0x1A, false, "["},
      {VK_RCONTROL, 0x1D, true, "Right Ctrl"},
  };
  SetFocus(left);
  for (const Case& c : cases) {
    seen.clear();
    InjectKey(c.key, true);
    InjectKey(c.key, false);
    Pump();
    LPARAM data = 0;
    for (const Seen& s : seen) {
      if (s.message == WM_KEYDOWN || s.message == WM_SYSKEYDOWN) data = s.lParam;
    }
    EXPECT_EQ((data >> 16) & 0xFF, c.scan) << c.name;
    // Bit 24 marks an extended key.
    EXPECT_EQ((data >> 24) & 1, c.extended ? 1 : 0) << c.name;
    char name[32] = {};
    EXPECT_EQ(GetKeyNameTextA(static_cast<LONG>(data), name, sizeof(name)), static_cast<int>(std::strlen(c.name)));
    EXPECT_STREQ(name, c.name);
  }
}

TEST(KeyNames, NumEnterShortBuffersAndKeysWithoutAName) {
  char name[32] = {};
  // Scan code 0x1C with the extended bit is the keypad's Enter; without that bit it is the main
  // one.
  const LONG numEnter = (0x1C << 16) | (1 << 24);
  EXPECT_EQ(GetKeyNameTextA(numEnter, name, sizeof(name)), 9);
  EXPECT_STREQ(name, "Num Enter");
  // Bit 25: the right-hand keys go by the plain names.
  EXPECT_EQ(GetKeyNameTextA((0x1D << 16) | (1 << 24) | (1 << 25), name, sizeof(name)), 4);
  EXPECT_STREQ(name, "Ctrl");
  // A buffer of 5 has room for four characters and the terminator, so "Page Up" is cut to "Page"
  // and the count is 4.
  EXPECT_EQ(GetKeyNameTextA((0x49 << 16) | (1 << 24), name, 5), 4);
  EXPECT_STREQ(name, "Page");
  // A scan code without a name gives 0 and also clears the buffer, which still held "Page".
  EXPECT_EQ(GetKeyNameTextA(0x7F << 16, name, sizeof(name)), 0);
  EXPECT_STREQ(name, "");
}

TEST_F(WindowInput, AltMakesSystemKeysAndKeyStateFollowsInput) {
  SetFocus(left);
  seen.clear();
  InjectKey(VK_MENU, true);
  // The physical state changes at once; the thread's state when it takes
  // the key message.
  EXPECT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  MSG msg;
  // A single message is taken here, so the change in GetKeyState can be pinned to retrieving the
  // press of Alt.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_NE(GetKeyState(VK_MENU) & 0x8000, 0);
  InjectKey('X', true);
  InjectKey('X', false);
  InjectKey(VK_MENU, false);
  Pump();
  // In order: Alt down, X down, the character, X up, Alt up. Index 1 is therefore the press of X,
  // whose bit 29 says that Alt is held, and index 2 its character.
  EXPECT_EQ(Messages(left), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
  EXPECT_EQ(seen[2].wParam, static_cast<WPARAM>('x'));
  EXPECT_NE(seen[1].lParam & (LPARAM{1} << 29), 0);
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  // The low bit of the state is the toggle, which flips once per press and release.
  SHORT before = GetKeyState(VK_CAPITAL) & 1;
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);
  // A second press puts Caps Lock back, so later tests get the letters they expect.
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
}

// The flag sits in the shared input state and is changed under the window tree's lock. While it is
// set, InjectKey leaves ordinary characters out, so a test must clear it again.
void SetHostTypesText(bool types) {
  std::lock_guard lock(platform::WindowTree::Lock());
  platform::InputState::Get().hostTypesText = types;
}

// A key of the host's keyboard comes with the host's text; a key from
// elsewhere (the test driver) types its character itself, once.
TEST_F(WindowInput, AHostThatTypesTextLeavesOnlyControlAndMenuCharactersToKeys) {
  struct Case {
    UINT modifier;  // 0 for none
    UINT key;
    // The characters expected when the keys go through InjectKey; the next field holds those
    // expected through InjectKeyAsHost.
    std::vector<Seen> fromHostKeys;
    std::vector<Seen> fromElsewhere;
  };
  const Case cases[] = {
      {0, 'A', {}, {{left, WM_CHAR, 'a', 0}}},
      {VK_SHIFT, '2', {}, {{left, WM_CHAR, '@', 0}}},
      {0, VK_SPACE, {}, {{left, WM_CHAR, ' ', 0}}},
      {0, VK_OEM_PERIOD, {}, {{left, WM_CHAR, '.', 0}}},
      {0, VK_BACK, {{left, WM_CHAR, VK_BACK, 0}}, {{left, WM_CHAR, VK_BACK, 0}}},
      {0, VK_RETURN, {{left, WM_CHAR, VK_RETURN, 0}}, {{left, WM_CHAR, VK_RETURN, 0}}},
      {0, VK_ESCAPE, {{left, WM_CHAR, VK_ESCAPE, 0}}, {{left, WM_CHAR, VK_ESCAPE, 0}}},
      {VK_CONTROL, 'C', {{left, WM_CHAR, 3, 0}}, {{left, WM_CHAR, 3, 0}}},
      {VK_MENU, 'F', {{left, WM_SYSCHAR, 'f', 0}}, {{left, WM_SYSCHAR, 'f', 0}}},
  };
  SetFocus(left);
  SetHostTypesText(true);
  for (const bool elsewhere : {false, true}) {
    // The lambda captures nothing, so it converts to the same function pointer type as
    // InjectKeyAsHost, as the conditional needs.
    const auto press = elsewhere ? platform::InjectKeyAsHost : [](UINT key, bool down) { InjectKey(key, down); };
    for (const Case& c : cases) {
      seen.clear();
      if (c.modifier) press(c.modifier, true);
      press(c.key, true);
      press(c.key, false);
      if (c.modifier) press(c.modifier, false);
      Pump();
      std::vector<Seen> characters;
      for (const Seen& s : seen) {
        // The lParam is set to 0 because the key data is not part of this comparison.
        if (s.message == WM_CHAR || s.message == WM_SYSCHAR) characters.push_back(Seen{s.window, s.message, s.wParam, 0});
      }
      EXPECT_EQ(characters, elsewhere ? c.fromElsewhere : c.fromHostKeys)
          << "key " << c.key << " with " << c.modifier << (elsewhere ? " from elsewhere" : " from the host");
    }
  }
  SetHostTypesText(false);
}

TEST_F(WindowInput, MouseLeaveComesOnceAfterTracking) {
  InjectMouseMove(104 + 10, 123 + 10);
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, left, 0};
  EXPECT_TRUE(TrackMouseEvent(&track));
  InjectMouseMove(104 + 20, 123 + 10);
  // Client x 150 is past the left child's width of 100, so this move leaves it. The mouse then
  // returns and leaves again, but the request ended with the first WM_MOUSELEAVE.
  InjectMouseMove(104 + 150, 123 + 10);
  InjectMouseMove(104 + 10, 123 + 10);
  InjectMouseMove(104 + 150, 123 + 10);
  Pump();
  std::vector<UINT> leftMessages = Messages(left);
  EXPECT_EQ(std::count(leftMessages.begin(), leftMessages.end(), WM_MOUSELEAVE), 1);
  // A query fills the structure with the pending request; flags of 0 mean that none is left.
  track.dwFlags = TME_QUERY;
  TrackMouseEvent(&track);
  EXPECT_EQ(track.dwFlags, 0u);

  // Tracking a window the mouse is not over ends at once.
  seen.clear();
  track = TRACKMOUSEEVENT{sizeof(track), TME_LEAVE, left, 0};
  TrackMouseEvent(&track);
  Pump();
  EXPECT_EQ(Messages(left), (std::vector<UINT>{WM_MOUSELEAVE}));
}

// Hook procedures receive no user data, so the handles they pass to CallNextHookEx and the log of
// keys are kept outside the test.
HHOOK keyboardHook;
std::vector<WPARAM> hookedKeys;
LRESULT CALLBACK SwallowQ(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) hookedKeys.push_back(wParam);
  // A nonzero result swallows the key before the message loop can retrieve it.
  if (code == HC_ACTION && wParam == 'Q') return 1;
  return CallNextHookEx(keyboardHook, code, wParam, lParam);
}
HHOOK getMessageHook;
LRESULT CALLBACK RenameUser(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // The hook gets a pointer to the retrieved message itself, so the change is what PeekMessageA
  // hands to its caller.
  if (msg->message == WM_USER) msg->message = WM_USER + 1;
  return CallNextHookEx(getMessageHook, code, wParam, lParam);
}
LRESULT CALLBACK TakeEverything(int, WPARAM, LPARAM) { return 1; }

TEST_F(WindowInput, HooksSeeAndSwallowMessages) {
  SetFocus(left);
  keyboardHook = SetWindowsHookExA(WH_KEYBOARD, SwallowQ, nullptr, GetCurrentThreadId());
  getMessageHook = SetWindowsHookExA(WH_GETMESSAGE, RenameUser, nullptr, GetCurrentThreadId());
  seen.clear();
  hookedKeys.clear();
  InjectKey('Q', true);
  InjectKey('W', true);
  PostMessageA(left, WM_USER, 0, 0);
  MSG msg;
  std::vector<UINT> retrieved;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) retrieved.push_back(msg.message);
  // Q was swallowed, leaving W's press and the renamed message. This loop does not translate, so
  // there is no WM_CHAR.
  EXPECT_EQ(retrieved, (std::vector<UINT>{WM_KEYDOWN, WM_USER + 1}));
  EXPECT_EQ(hookedKeys, (std::vector<WPARAM>{'Q', 'W'}));
  EXPECT_TRUE(UnhookWindowsHookEx(keyboardHook));
  EXPECT_TRUE(UnhookWindowsHookEx(getMessageHook));
  EXPECT_FALSE(UnhookWindowsHookEx(keyboardHook));
  // Both keys are released after the hooks are gone, so they do not stay down for later tests.
  InjectKey('Q', false);
  InjectKey('W', false);
  Pump();

  MSG filtered{left, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  // Without a filter hook nobody claims the message. The same call succeeds below once
  // TakeEverything answers 1.
  EXPECT_FALSE(CallMsgFilterA(&filtered, MSGF_DIALOGBOX));
  HHOOK filter = SetWindowsHookExA(WH_MSGFILTER, TakeEverything, nullptr, GetCurrentThreadId());
  EXPECT_TRUE(CallMsgFilterA(&filtered, MSGF_DIALOGBOX));
  // Left installed, the hook would claim messages filtered by later tests on this thread.
  UnhookWindowsHookEx(filter);
}

TEST_F(WindowInput, ClientCursorComesFromTheClass) {
  // The handle value is made up: the test just compares it.
  HCURSOR cursor(0x1234u);
  SetClassLongPtrA(right, GCLP_HCURSOR, static_cast<LONG_PTR>(cursor.raw()));
  InjectMouseMove(104 + 250, 123 + 10);
  // The cursor is already set when the injection returns, with no Pump in between.
  EXPECT_EQ(GetCursor(), cursor);
  POINT pos;
  GetCursorPos(&pos);
  EXPECT_EQ(pos.x, 354);
  // The cursor belongs to the class, which outlives the window, so it is reset for later tests.
  SetClassLongPtrA(right, GCLP_HCURSOR, 0);
}

// The frame's class cursor is the hand; its edit field, its frame edges and
// the bare desktop choose their own.
TEST_F(WindowInput, TheCursorFollowsWhatTheMouseIsOver) {
  SetClassLongPtrA(frame, GCLP_HCURSOR, static_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_HAND).raw()));
  // The edit field covers (104, 273) to (204, 303) on the screen, which puts the first point
  // below, (150, 285), inside it.
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 150, 100, 30, frame, HMENU(3u), nullptr, nullptr);
  struct Case {
    POINT at;
    LPCSTR cursor;
  };
  const Case cases[] = {
      {{150, 285}, IDC_IBEAM},    {{300, 300}, IDC_HAND},     {{150, 110}, IDC_ARROW},  {{101, 200}, IDC_SIZEWE},
      {{498, 200}, IDC_SIZEWE},   {{300, 101}, IDC_SIZENS},   {{300, 398}, IDC_SIZENS}, {{101, 101}, IDC_SIZENWSE},
      {{498, 398}, IDC_SIZENWSE}, {{498, 101}, IDC_SIZENESW}, {{101, 398}, IDC_SIZENESW}, {{50, 50}, IDC_ARROW},
      {{490, 112}, IDC_ARROW},
  };
  for (const Case& c : cases) {
    // An empty cursor before each move keeps a match left over from the previous point from
    // passing.
    SetCursor(nullptr);
    InjectMouseMove(c.at.x, c.at.y);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
  }
  DestroyWindow(edit);
  SetClassLongPtrA(frame, GCLP_HCURSOR, 0);
}

// Presses and releases set the cursor like moves do, and a right release
// asks for the shortcut menu at its screen point, up through the parents.
TEST_F(WindowInput, RightClicksAskForTheCursorAndTheShortcutMenu) {
  const WPARAM child = static_cast<WPARAM>(right.raw());
  const LPARAM point = MAKELPARAM(104 + 250, 123 + 10);
  InjectMouseMove(104 + 250, 123 + 10);
  Pump();
  // The move has asked for a cursor as well, and that answer is not part of the expected list.
  asked.clear();
  InjectMouseButton(MouseButton::Right, true);
  InjectMouseButton(MouseButton::Right, false);
  Pump();
  // Default handling passes each question from the child to the frame, with wParam still naming
  // the child. For WM_SETCURSOR, lParam pairs the hit code with the mouse message; for
  // WM_CONTEXTMENU it holds the screen point (354, 133).
  const std::vector<Seen> expected = {
      {right, WM_SETCURSOR, child, MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)},
      {frame, WM_SETCURSOR, child, MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)},
      {right, WM_SETCURSOR, child, MAKELPARAM(HTCLIENT, WM_RBUTTONUP)},
      {frame, WM_SETCURSOR, child, MAKELPARAM(HTCLIENT, WM_RBUTTONUP)},
      {right, WM_CONTEXTMENU, child, point},
      {frame, WM_CONTEXTMENU, child, point},
  };
  EXPECT_EQ(asked, expected);

  // On the caption the frame is asked with the point as it is.
  InjectMouseMove(300, 110);
  Pump();
  asked.clear();
  InjectMouseButton(MouseButton::Right, true);
  InjectMouseButton(MouseButton::Right, false);
  Pump();
  ASSERT_FALSE(asked.empty());
  // The menu question follows the cursor questions, so it is the last entry.
  EXPECT_EQ(asked.back(), (Seen{frame, WM_CONTEXTMENU, static_cast<WPARAM>(frame.raw()), MAKELPARAM(300, 110)}));

  // A captured mouse leaves the cursor alone.
  InjectMouseMove(104 + 250, 123 + 10);
  SetCapture(right);
  // The log is cleared after the move and the capture, so it would show just what the captured
  // click asks.
  asked.clear();
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  ReleaseCapture();
  EXPECT_TRUE(asked.empty());
}

}  // namespace
