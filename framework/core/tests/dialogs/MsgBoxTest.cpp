/*
 * Opens real message boxes and checks the answer they return, the values they remember in the
 * registry, their size and place, and their button and icon tables. A modal box blocks the test's
 * thread until it is answered, so a driver thread finds the window by its caption, reads or clicks
 * its controls and is joined after the box has returned. The remembering tests share one registry
 * key, and each expects to start without values from the test before it. The modeless box needs no
 * driver, because its result is posted to the same thread.
 */
#include "framework/core/dialogs/DlgMsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "framework/core/app/SystemError.h"
#include "framework/core/tests/helpers/TestModule.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "platform/controls.h"
#include "platform/resources.h"

namespace {

// The key path below ends in the same number, so the two have to change together.
constexpr uint32_t kBoxId = 41;
constexpr const char kKey[] = "Software\\Harrowmere\\CorvTest\\Message Boxes\\41";

// Polls until a window with this caption is both present and visible. The search names no window
// class, so a caption must not match another open window. The result is that of the last lookup:
// if the wait ends without success it can be null or a window still hidden.
HWND WaitForBox(const char* caption) {
  HWND found{};
  WaitFor([&] {
    found = FindWindowA(nullptr, caption);
    return found && IsWindowVisible(found);
  });
  return found;
}

// Shows a box on this thread while the driver answers it.
int ShowAnswered(const char* caption, uint32_t type, uint32_t flags, const std::function<void(HWND)>& answer,
                 const char* text = "Question text") {
  // Started before Show, which does not return until somebody answers the box.
  std::thread driver([&] {
    const HWND box = WaitForBox(caption);
    // A failed assertion here leaves only this lambda, not the test.
    ASSERT_TRUE(box);
    answer(box);
  });
  const int result = MsgBox::Show(HWND(), text, caption, type, flags, kBoxId);
  // The callback may still be writing to the caller's locals when Show returns, so the join has to
  // come before those are read.
  driver.join();
  return result;
}

// SendMessage to another thread's window returns only after that thread has handled the message,
// so clicks take effect in the order they are written.
void Click(HWND box, int id) { SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

// False means that the key or the value is missing, or that the value is longer than four bytes.
// The registry type is fetched but not compared.
bool ReadDword(const char* name, DWORD* value) {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD size = sizeof(*value);
  const bool found = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                     ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// Writes raw bytes under a type the caller chooses, which lets a test plant values of the wrong
// kind. The function returns void because ASSERT_EQ needs that.
void Store(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST(MsgBoxTest, ATickedAnswerIsRememberedAndTheBoxIsNotShownAgain) {
  TestModule module;
  std::string captions[3];
  const int first = ShowAnswered("Remember", MB_YESNOCANCEL | MB_ICONQUESTION, kMsgBoxRemember, [&](HWND box) {
    // The captions are copied while the box is open, since its controls go away with it. Button
    // ids run on from kFirstButton.
    for (int i = 0; i < 3; ++i) {
      char text[32] = {};
      GetWindowTextA(GetDlgItem(box, DlgMsgBox::kFirstButton + i), text, sizeof(text));
      captions[i] = text;
    }
    // The tick has to come first, because the button click ends the box.
    Click(box, DlgMsgBox::kCheck);
    Click(box, DlgMsgBox::kFirstButton + 1);
  });
  EXPECT_EQ(first, IDNO);
  EXPECT_EQ(captions[0], "&Yes");
  EXPECT_EQ(captions[1], "&No");
  EXPECT_EQ(captions[2], "Cancel");
  DWORD check = 0;
  ASSERT_TRUE(ReadDword("fCheck", &check));
  EXPECT_EQ(check, 1u);
  // No driver: a box that opened would never close.
  EXPECT_EQ(MsgBox::Show(HWND(), "Question text", "Remember", MB_YESNOCANCEL, kMsgBoxRemember, kBoxId), IDNO);
  EXPECT_FALSE(FindWindowA(nullptr, "Remember"));
}

// The answer is written with or without the tick; fCheck is what decides whether the next call
// opens a box. The second ShowAnswered proves that it does, as its driver must find a window to
// click.
TEST(MsgBoxTest, AnUntickedAnswerIsStoredButTheBoxShowsAgain) {
  TestModule module;
  auto pressYes = [](HWND box) { Click(box, DlgMsgBox::kFirstButton); };
  EXPECT_EQ(ShowAnswered("Again", MB_YESNO, kMsgBoxRemember, pressYes), IDYES);
  DWORD result = 0;
  // Starts at neither 0 nor 1, so a stored 0 cannot be mistaken for a variable that was not
  // written.
  DWORD check = 9;
  ASSERT_TRUE(ReadDword("nRet", &result));
  ASSERT_TRUE(ReadDword("fCheck", &check));
  EXPECT_EQ(result, static_cast<DWORD>(IDYES));
  EXPECT_EQ(check, 0u);
  EXPECT_EQ(ShowAnswered("Again", MB_YESNO, kMsgBoxRemember, pressYes), IDYES);
}

TEST(MsgBoxTest, CancellingStoresNothing) {
  TestModule module;
  const int result = ShowAnswered("Cancelled", MB_YESNOCANCEL, kMsgBoxRemember, [](HWND box) {
    Click(box, DlgMsgBox::kCheck);
    // Pressing Escape in a dialog sends this same command. The box was ticked just before, so the
    // test shows that cancelling outweighs the tick.
    SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, IDCANCEL);
  DWORD value = 0;
  EXPECT_FALSE(ReadDword("nRet", &value));
  EXPECT_FALSE(ReadDword("fCheck", &value));
}

// The first two rows carry a 7, which is IDNO, in the wrong form, and the third a proper DWORD
// that a yes/no box cannot return. The driver presses Yes, so a planted value that was accepted
// would show up as a different result.
TEST(MsgBoxTest, AStoredAnswerOfTheWrongTypeOrNotOfTheBoxsButtonsIsIgnored) {
  struct Case {
    const char* what;
    DWORD type;
    // Built with explicit lengths, because the data contains zero bytes that would end a plain C
    // string.
    std::string data;
  } cases[] = {
      {"nRet as text", REG_SZ, std::string("7\0", 2)},
      {"nRet of three bytes", REG_BINARY, std::string("\x07\0\0", 3)},
      {"nRet IDRETRY for a yes/no box", REG_DWORD, std::string("\x04\0\0\0", 4)},
  };
  for (const Case& c : cases) {
    TestModule module;
    const DWORD ticked = 1;
    // The tick is stored too, so that nothing but the bad nRet can make the box open.
    Store("fCheck", REG_DWORD, &ticked, sizeof(ticked));
    Store("nRet", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    const int result = ShowAnswered("Stored", MB_YESNO, kMsgBoxRemember,
                                    [](HWND box) { Click(box, DlgMsgBox::kFirstButton); });
    EXPECT_EQ(result, IDYES) << c.what;
  }
}

TEST(MsgBoxTest, AWideOneLineBoxIsCutToTheWorkAreaAndGrowsALineTaller) {
  TestModule module;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // One unbroken word, so there is no space at which the text could be wrapped.
  const std::string wide(400, 'W');
  RECT narrowClient{};
  RECT wideClient{};
  ShowAnswered("Narrow", MB_OK, 0, [&](HWND box) {
    GetClientRect(box, &narrowClient);
    Click(box, DlgMsgBox::kFirstButton);
  });
  ShowAnswered(
      "Wide", MB_OK, kMsgBoxCentre,
      [&](HWND box) {
        GetClientRect(box, &wideClient);
        Click(box, DlgMsgBox::kFirstButton);
      },
      wide.c_str());
  // A client rectangle starts at 0,0, so right is its width. A work area 1024 pixels wide gives a
  // client of 1004.
  EXPECT_EQ(wideClient.right, work.right - work.left - 20);
  EXPECT_GT(wideClient.bottom, narrowClient.bottom);
}

// The box's window corner, caption and frame included, lies at the place
// worked out for its client area.
TEST(MsgBoxTest, TheBoxsCornerIsAtTheScreensOriginOrItIsCentredInTheWorkArea) {
  TestModule module;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT plain{};
  RECT centred{};
  RECT client{};
  ShowAnswered("Plain", MB_OK, 0, [&](HWND box) {
    GetWindowRect(box, &plain);
    Click(box, DlgMsgBox::kFirstButton);
  });
  ShowAnswered("Centred", MB_OK, kMsgBoxCentre, [&](HWND box) {
    GetWindowRect(box, &centred);
    GetClientRect(box, &client);
    Click(box, DlgMsgBox::kFirstButton);
  });
  EXPECT_EQ(plain.left, 0);
  EXPECT_EQ(plain.top, 0);
  // Where a client of that size would be centred.
  EXPECT_EQ(centred.left, (work.left + work.right) / 2 - client.right / 2);
  // With a work area from 0 to 480 and a client 100 high, the top is 240 - 50 = 190. The caption
  // and frame are not counted, so the whole window sits a little below the true centre.
  EXPECT_EQ(centred.top, (work.top + work.bottom) / 2 - client.bottom / 2);
}

TEST(MsgBoxTest, ButtonSetsAndIcons) {
  struct Case {
    uint32_t type;
    int count;
    // Rows with fewer than three buttons leave the rest zero; the loop stops at count and does not
    // look at them.
    int results[3];
  } cases[] = {
      {MB_OK, 1, {IDOK}},
      {MB_OKCANCEL, 2, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, 3, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, 3, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, 2, {IDYES, IDNO}},
      {MB_RETRYCANCEL, 2, {IDRETRY, IDCANCEL}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DlgMsgBox::ButtonCount(c.type), c.count) << c.type;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(DlgMsgBox::ButtonResult(c.type, i), c.results[i]) << c.type;
    }
  }
  // A type that names no icon gets the hand, the same as MB_ICONHAND.
  EXPECT_EQ(DlgMsgBox::IconForType(0), IDI_HAND);
  EXPECT_EQ(DlgMsgBox::IconForType(MB_ICONHAND), IDI_HAND);
  EXPECT_EQ(DlgMsgBox::IconForType(MB_ICONQUESTION), IDI_QUESTION);
  EXPECT_EQ(DlgMsgBox::IconForType(MB_ICONEXCLAMATION), IDI_EXCLAMATION);
  EXPECT_EQ(DlgMsgBox::IconForType(MB_ICONASTERISK), IDI_ASTERISK);
}

TEST(MsgBoxTest, AModelessBoxPostsItsResultAndARememberedOneMakesNoWindow) {
  TestModule module;
  MsgBoxInfo request;
  request.text = "Low on memory";
  request.caption = "Modeless";
  request.flags = kMsgBoxRemember;
  request.boxId = kBoxId;
  DlgMsgBox box;
  ASSERT_EQ(box.CreateModeless(request, HWND()), 0u);
  const HWND window = box.GetHandle();
  ASSERT_TRUE(window);
  // The window is made hidden, and clicks sent to its controls work all the same.
  EXPECT_FALSE(IsWindowVisible(window));
  SendDlgItemMessageA(window, DlgMsgBox::kCheck, BM_CLICK, 0, 0);
  SendDlgItemMessageA(window, DlgMsgBox::kFirstButton, BM_CLICK, 0, 0);
  MSG message{};
  // The result is posted rather than sent, so it waits in this thread's queue until it is fetched.
  // The box does not close itself on an answer; it lives until Destroy.
  ASSERT_TRUE(PeekMessageA(&message, window, MsgBoxResult, MsgBoxResult, PM_REMOVE));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(IDOK));
  EXPECT_TRUE(IsWindow(window));
  box.Destroy();

  DlgMsgBox again;
  // A remembered answer also gives status 0, so a caller has to look at the handle: null means
  // that no window was made and the result is ready.
  ASSERT_EQ(again.CreateModeless(request, HWND()), 0u);
  EXPECT_FALSE(again.GetHandle());
  EXPECT_EQ(again.GetRememberedResult(), IDOK);
}

TEST(MsgBoxTest, ASystemErrorShowsItsTextOrItsNumber) {
  TestModule module;
  struct Case {
    uint32_t error;
    const char* expected;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "Failed: The system cannot find the file specified."},
      {123456, "Failed: 123456"},
  };
  for (const Case& c : cases) {
    std::string shown;
    std::thread driver([&] {
      // ShowSystemError is given no caption, so this has to match the one it picks itself.
      const HWND box = WaitForBox("Corvane Test");
      ASSERT_TRUE(box);
      char text[256] = {};
      GetDlgItemTextA(box, DlgMsgBox::kText, text, sizeof(text));
      shown = text;
      Click(box, DlgMsgBox::kFirstButton);
    });
    const String format("Failed: %s");
    EXPECT_EQ(ShowSystemError(c.error, &format), IDOK);
    driver.join();
    EXPECT_EQ(shown, c.expected);
  }
}

TEST(MsgBoxTest, EachButtonOfTheManyFilesQuestionEndsItWithItsOwnId) {
  TestModule module;
  // Each id serves both as the control to click and as the value DoModal must return.
  for (int id : {DlgYesNoAll::kYes, DlgYesNoAll::kNo, DlgYesNoAll::kYesAll, DlgYesNoAll::kNoAll, IDCANCEL}) {
    std::string text;
    std::thread driver([&] {
      const HWND box = WaitForBox("Many files");
      ASSERT_TRUE(box);
      char shown[64] = {};
      GetDlgItemTextA(box, DlgMsgBox::kText, shown, sizeof(shown));
      text = shown;
      Click(box, id);
    });
    DlgYesNoAll box;
    EXPECT_EQ(box.DoModal(HWND(), "Replace a.png?", "Many files", MB_ICONQUESTION), id);
    driver.join();
    EXPECT_EQ(text, "Replace a.png?");
  }
}

}  // namespace
