/*
 * Checks the Explorer-style file dialogs when the caller supplies a hook and, in some tests, a
 * child template. Hook records what it receives in the HookLog that the global hookLog points to,
 * and reads from the same log whether to reject a file, hide the name field or cancel. A test
 * therefore sets those fields before opening the dialog and compares the recorded events
 * afterwards. The fixture supplies a temporary folder with two files and a filled-in record. Where
 * keys or clicks are needed, a ModalScript is started first, because the dialog call blocks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kTemplate = 139;
constexpr int kOptionsButton = 1088;
// Labels and patterns alternate, each ended by a zero. The literal's own terminating zero follows
// the last one and forms the double zero that ends the list.
const char kFilter[] = "Bitmaps\0*.bmp\0PNG files\0*.png\0";

// What the hook saw, and what it does.
struct HookLog {
  std::vector<UINT> events;  // WM_INITDIALOG, then the CDN_ codes and WM_COMMAND of the Options button
  LPARAM initParam = 0;
  HWND window;
  int rejections = 0;     // CDN_FILEOK answers left that keep the dialog open
  bool hideName = false;  // hide and disable 1152, the way a dummy-name dialog does
  bool cancelAtStart = false;
  DWORD filterIndexAtTypeChange = 0;
};
// Hook is a plain callback and reaches its log through this pointer, so it must be set before a
// dialog opens. SetUp does that for each test.
HookLog* hookLog;

UINT_PTR CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HookLog& log = *hookLog;
  // The hook is given its own child window. The system dialog's controls, such as IDOK and the
  // name field, have to be looked up in the parent.
  HWND dialog = GetParent(window);
  if (message == WM_INITDIALOG) {
    log.events.push_back(WM_INITDIALOG);
    log.initParam = lParam;
    log.window = window;
    if (log.hideName) {
      ShowWindow(GetDlgItem(dialog, kFileNameControl), SW_HIDE);
      EnableWindow(GetDlgItem(dialog, kFileNameControl), FALSE);
    }
    // Lines the Options button up with the system dialog's OK button.
    if (HWND options = GetDlgItem(window, kOptionsButton)) {
      RECT ok;
      GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
      RECT own;
      GetWindowRect(options, &own);
      // Takes the left edge and width from OK but keeps the button's own top and height. Both
      // rectangles are in screen coordinates, while SetWindowPos wants the child's client
      // coordinates. If OK spans 300 to 375 and the child's client area starts at 10, the button
      // goes to 290 with width 75.
      POINT place{ok.left, own.top};
      ScreenToClient(window, &place);
      SetWindowPos(options, HWND{}, place.x, place.y, ok.right - ok.left, own.bottom - own.top, SWP_NOZORDER);
    }
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kOptionsButton) {
    log.events.push_back(WM_COMMAND);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
  EXPECT_EQ(notify->hdr.hwndFrom, dialog);
  log.events.push_back(notify->hdr.code);
  if (notify->hdr.code == CDN_INITDONE) {
    SetFocus(GetDlgItem(dialog, IDOK));
    // Posted rather than sent, so the cancel is handled from the message queue after this
    // notification has returned.
    if (log.cancelAtStart) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  // Reads the index during the notification, which shows that the record is already updated when
  // the hook hears of the change.
  if (notify->hdr.code == CDN_TYPECHANGE) log.filterIndexAtTypeChange = notify->lpOFN->nFilterIndex;
  // Returning TRUE only says that the message was handled. The answer itself goes through
  // DWLP_MSGRESULT, where 1 keeps the dialog open. With rejections at 1 the first CDN_FILEOK is
  // refused and the second falls through to FALSE and is accepted.
  if (notify->hdr.code == CDN_FILEOK && log.rejections > 0) {
    --log.rejections;
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
    return TRUE;
  }
  return FALSE;
}

HWND Dialog() { return GetActiveWindow(); }

// Joins the returned length and the text into one string, so 6:x.bmp means five characters plus
// the terminating zero. The size may be given smaller than the real buffer to test short buffers
// without overrunning anything.
std::string Ask(UINT message, WPARAM size = 260) {
  std::string text(260, '\0');
  LRESULT needed = SendMessageA(Dialog(), message, size, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return std::to_string(needed) + ":" + text;
}

class FileDialogHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/corv-filehooks-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root = pattern;
    std::ofstream(root + "/a.bmp") << "x";
    std::ofstream(root + "/b.png") << "x";
    char buffer[4096] = "";
    ASSERT_TRUE(getcwd(buffer, sizeof buffer));
    home = buffer;
    std::memset(file, 0, sizeof file);
    hookLog = &log;
  }
  void TearDown() override {
    // An accepted file can leave the working directory inside the temporary tree, so the test goes
    // back before the tree is removed.
    ASSERT_EQ(chdir(home.c_str()), 0);
    fs::remove_all(root);
  }
  // The record points into the fixture's file and root members. They must stay in place and
  // unchanged in size while a dialog uses it.
  OPENFILENAMEA Record(DWORD flags) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = root.c_str();
    ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
    return ofn;
  }
  std::string root;
  std::string home;
  char file[MAX_PATH];
  HookLog log;
};

TEST_F(FileDialogHooks, NotificationsComeInOrderAndFileOkCanReject) {
  OPENFILENAMEA ofn = Record(0);
  log.rejections = 1;
  // Down moves the type from filter 1 to filter 2. Enter is pressed twice because the hook refuses
  // the first attempt, which has to leave the dialog open with the name still in it.
  ModalScript script({
      [] { SetFocus(GetDlgItem(Dialog(), kFileTypeControl)); },
      [] { PressKey(VK_DOWN); },
      [] { SetFocus(GetDlgItem(Dialog(), kFileNameControl)); },
      [] { InjectText("b.png"); },
      [] { PressKey(VK_RETURN); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&ofn));
  EXPECT_EQ(log.events, (std::vector<UINT>{WM_INITDIALOG, CDN_INITDONE, CDN_TYPECHANGE, CDN_FILEOK, CDN_FILEOK}));
  EXPECT_EQ(log.filterIndexAtTypeChange, 2u);
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(std::string(file), root + "/b.png");
  // Both offsets count characters from the start of the path. With a root of 26 characters the
  // slash is at 26, the name b.png starts at 27 and its extension at 29.
  EXPECT_EQ(ofn.nFileOffset, root.size() + 1);
  EXPECT_EQ(ofn.nFileExtension, root.size() + 3);
}

TEST_F(FileDialogHooks, DialogMessagesReadAndChangeTheDialog) {
  OPENFILENAMEA ofn = Record(0);
  std::vector<std::string> answers;
  bool typesVisible = true;
  ModalScript script({
      [&] {
        SendMessageA(Dialog(), CDM_SETCONTROLTEXT, kFileNameControl, reinterpret_cast<LPARAM>("x.bmp"));
        // The last request offers only 3 characters for a name that needs 6. It must still report
        // 6 and leave the text empty.
        answers = {Ask(CDM_GETSPEC), Ask(CDM_GETFILEPATH), Ask(CDM_GETFOLDERPATH), Ask(CDM_GETSPEC, 3)};
        SendMessageA(Dialog(), CDM_HIDECONTROL, kFileTypeControl, 0);
        typesVisible = IsWindowVisible(GetDlgItem(Dialog(), kFileTypeControl));
        SendMessageA(Dialog(), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>("png"));
        // Replaces x.bmp only after the answers were taken. With no extension typed, the default
        // set just above applies and the saved name becomes y.png, although the first filter is
        // for bitmaps.
        SendMessageA(Dialog(), CDM_SETCONTROLTEXT, kFileNameControl, reinterpret_cast<LPARAM>("y"));
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  // The lengths include the terminating zero: the folder needs one extra character, and the path
  // seven, for the slash, the five characters of x.bmp and the zero.
  std::string folder = std::to_string(root.size() + 1) + ":" + root;
  std::string path = std::to_string(root.size() + 7) + ":" + root + "/x.bmp";
  EXPECT_EQ(answers, (std::vector<std::string>{"6:x.bmp", path, folder, "6:"}));
  EXPECT_FALSE(typesVisible);
  EXPECT_EQ(std::string(file), root + "/y.png");
}

TEST_F(FileDialogHooks, ChildTemplateSitsBelowAndItsButtonWorks) {
  OPENFILENAMEA ofn = Record(OFN_ENABLETEMPLATE);
  ofn.lpTemplateName = MAKEINTRESOURCEA(kTemplate);
  RECT child{};
  RECT cancel{};
  RECT ok{};
  RECT options{};
  RECT client{};
  ModalScript script({
      [&] {
        GetWindowRect(log.window, &child);
        GetWindowRect(GetDlgItem(Dialog(), IDCANCEL), &cancel);
        GetWindowRect(GetDlgItem(Dialog(), IDOK), &ok);
        GetWindowRect(GetDlgItem(log.window, kOptionsButton), &options);
        GetClientRect(Dialog(), &client);
        // The client rectangle starts at 0, 0 of the dialog, while the other rectangles are in
        // screen coordinates. Mapping its lower right corner makes the bottom edges comparable.
        POINT corner{client.right, client.bottom};
        ClientToScreen(Dialog(), &corner);
        client.right = corner.x;
        client.bottom = corner.y;
        // The click must reach the hook as WM_COMMAND without closing the dialog, which is why a
        // separate Escape step follows.
        ClickAt((options.left + options.right) / 2, (options.top + options.bottom) / 2);
      },
      [] { PressKey(VK_ESCAPE); },
  });
  script.Start();
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_GE(child.top, cancel.bottom);
  EXPECT_EQ(child.bottom, client.bottom);
  EXPECT_EQ(options.left, ok.left);
  EXPECT_EQ(options.right, ok.right);
  EXPECT_GT(options.top, ok.bottom);
  // A cancelled dialog sends no CDN_FILEOK, so the button's command is the last event.
  EXPECT_EQ(log.events, (std::vector<UINT>{WM_INITDIALOG, CDN_INITDONE, WM_COMMAND}));
}

TEST_F(FileDialogHooks, HiddenNameFieldStillGivesItsName) {
  std::strcpy(file, "xivaP1f");
  OPENFILENAMEA ofn = Record(OFN_NOVALIDATE);
  log.hideName = true;
  // One Enter is enough because Hook moves the focus to OK at CDN_INITDONE. The name was never
  // shown or typed and comes from the buffer filled in above.
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  EXPECT_EQ(std::string(file), root + "/xivaP1f");
}

TEST_F(FileDialogHooks, PostedCancelEndsWithoutError) {
  OPENFILENAMEA ofn = Record(0);
  log.cancelAtStart = true;
  // No script runs here. The cancel that Hook posts at CDN_INITDONE is the only thing that ends
  // this call.
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogHooks, BadRecordsFailBeforeShowing) {
  OPENFILENAMEA wrongSize = Record(0);
  wrongSize.lStructSize = 76;
  EXPECT_FALSE(GetOpenFileNameA(&wrongSize));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  OPENFILENAMEA noTemplate = Record(OFN_ENABLETEMPLATE);
  noTemplate.lpTemplateName = MAKEINTRESOURCEA(999);
  EXPECT_FALSE(GetSaveFileNameA(&noTemplate));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
  // An empty log shows that neither call got as far as sending WM_INITDIALOG to the hook.
  EXPECT_TRUE(log.events.empty());
}

}  // namespace

namespace {

// Reads the pixel from the screen and not from a window, so it sees what is really displayed,
// overlapping windows included.
COLORREF ScreenAt(POINT point) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return color;
}

TEST_F(FileDialogHooks, LooksClassic) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  OPENFILENAMEA ofn = Record(OFN_ENABLETEMPLATE);
  ofn.lpTemplateName = MAKEINTRESOURCEA(kTemplate);
  std::vector<COLORREF> colours;
  std::string picture = (fs::current_path() / "file-dialog.png").string();
  ModalScript script({
      [] { UpdateWindow(Dialog()); },
      [&] {
        // The step before this one updates the dialog, so that the picture and the sampled pixels
        // are not taken from a half-drawn window.
        ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
        RECT window;
        GetWindowRect(Dialog(), &window);
        RECT list;
        GetWindowRect(GetDlgItem(Dialog(), kFileListControl), &list);
        RECT child;
        GetWindowRect(log.window, &child);
        // The points avoid text and controls. The first filter lists only a.bmp, so a spot 6
        // pixels above the list's lower edge is bare background.
        colours = {ScreenAt({window.left + 40, window.top + 8}), ScreenAt({list.left + 40, list.bottom - 6}),
                   ScreenAt({child.left + 4, child.bottom - 4})};
        PressKey(VK_ESCAPE);
      },
  });
  script.Start();
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  std::printf("The file dialog is in %s\n", picture.c_str());
  // The active caption, the list's window colour, the template's face.
  EXPECT_EQ(colours, (std::vector<COLORREF>{GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_WINDOW),
                                            GetSysColor(COLOR_BTNFACE)}));
}

}  // namespace
