/*
 * Runs real message boxes and answers them from the keyboard. MessageBoxA blocks, so each test
 * first posts a message to a helper window; the box's own loop delivers it, and OwnerProc then
 * looks at the box and types the keys. What it saw goes into the Answering that `answering` points
 * to, and the test checks it with the returned button once the box has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace {

constexpr UINT kTypeKeys = WM_USER + 1;

// What the owner saw of the box while it was up, and the keys it types.
struct Answering {
  std::vector<UINT> keys;
  // Starts as true so that the check for a disabled owner fails if OwnerProc never ran.
  bool ownerEnabled = true;
  std::string caption;
  bool topmost = false;
  bool foreground = false;
};
// Points at a local of the running test and owns nothing. Set it before posting kTypeKeys, since
// OwnerProc uses it without a check.
Answering* answering;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTypeKeys) {
    answering->ownerEnabled = IsWindowEnabled(window);
    char caption[64] = "";
    GetWindowTextA(GetActiveWindow(), caption, sizeof caption);
    answering->caption = caption;
    // The box is the active window while it is up, which is how it is found without a handle from
    // MessageBoxA.
    const HWND box = GetActiveWindow();
    answering->topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    answering->foreground = GetForegroundWindow() == box;
    // The keys are only queued here; the box's loop handles them after this procedure returns.
    for (UINT key : answering->keys) {
      InjectKey(key, true);
      InjectKey(key, false);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DialogMessageBox, KeysAnswerWithTheButtonsOfTheType) {
  WNDCLASSA ownerClass{};
  ownerClass.lpfnWndProc = OwnerProc;
  ownerClass.lpszClassName = "BoxOwner";
  ASSERT_NE(RegisterClassA(&ownerClass), 0);
  HWND owner = CreateWindowExA(0, "BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  struct Case {
    UINT type;
    std::vector<UINT> keys;
    int answer;
  };
  // Enter presses the default button, which is the first unless MB_DEFBUTTON2 or MB_DEFBUTTON3
  // moves it: with MB_OKCANCEL the second is Cancel. Rows where Escape does nothing add Enter, or
  // the box would never close.
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK | MB_ICONASTERISK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      // Without a Cancel button Escape answers nothing.
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {VK_ESCAPE}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONHAND, {VK_RETURN}, IDIGNORE},
      {MB_ABORTRETRYIGNORE, {VK_ESCAPE, VK_RETURN}, IDABORT},
      {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
  };
  for (const Case& c : cases) {
    Answering run{c.keys, true, ""};
    answering = &run;
    // Must come before MessageBoxA, which does not return until the box is answered.
    PostMessageA(owner, kTypeKeys, 0, 0);
    EXPECT_EQ(MessageBoxA(owner, "Save the changes?", "Corvane", c.type), c.answer) << std::hex << c.type;
    EXPECT_FALSE(run.ownerEnabled) << std::hex << c.type;
    EXPECT_EQ(run.caption, "Corvane");
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  // A box without a caption is titled "Error".
  Answering untitled{{VK_RETURN}, true, ""};
  answering = &untitled;
  PostMessageA(owner, kTypeKeys, 0, 0);
  EXPECT_EQ(MessageBoxA(owner, "Line one\nline two", nullptr, MB_OK), IDOK);
  EXPECT_EQ(untitled.caption, "Error");
  // All the type bits set at once name no known set of buttons, so no box appears and the call
  // returns 0 with an error.
  EXPECT_EQ(MessageBoxA(owner, "x", "y", MB_TYPEMASK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(owner);
}

// The launch-failure box has no owner and must not hide behind other windows.
TEST(DialogMessageBox, TopmostAndForegroundTypes) {
  WNDCLASSA ownerClass{};
  ownerClass.lpfnWndProc = OwnerProc;
  ownerClass.lpszClassName = "TopmostBoxOwner";
  ASSERT_NE(RegisterClassA(&ownerClass), 0);
  // This window only receives the posted message. The boxes below get a null owner.
  HWND helper = CreateWindowExA(0, "TopmostBoxOwner", "Helper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(helper);
  const struct {
    UINT type;
    bool topmost;
  } cases[] = {{MB_OK, false}, {MB_OK | MB_TOPMOST | MB_SETFOREGROUND, true}};
  for (const auto& c : cases) {
    Answering run{{VK_RETURN}, true, ""};
    answering = &run;
    PostMessageA(helper, kTypeKeys, 0, 0);
    EXPECT_EQ(MessageBoxA(nullptr, "Could not start.", "Corvane", c.type), IDOK);
    EXPECT_EQ(run.caption, "Corvane");
    // Only MB_TOPMOST makes the box topmost, while both boxes are expected in the foreground.
    EXPECT_EQ(run.topmost, c.topmost) << std::hex << c.type;
    EXPECT_TRUE(run.foreground) << std::hex << c.type;
  }
  DestroyWindow(helper);
}

}  // namespace
