/*
 * Tests the help code without opening a help viewer. The HtmlHelp call and the version reader are
 * swapped for local functions, which record each request and answer a version the test chooses.
 * The fixture prepares browser version, control version and help file so that Init succeeds; the
 * tests then spoil one of them, or ask for topics and popups and compare the recorded requests in
 * order. These hooks, globals and environment variables belong to the whole process, so SetUp sets
 * them afresh and TearDown puts the real calls back.
 */
#include "framework/core/help/AppHelp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/help/HelpRequests.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

// One recorded help call. The popup part is filled only for HH_DISPLAY_TEXT_POPUP and is zero for
// other commands.
struct Request {
  HWND caller;
  std::string file;
  UINT command;
  DWORD_PTR data;
  HH_POPUP popup;
};
std::vector<Request> g_requests;
// Null makes ReadVersion fail, as if the control's version could not be read.
const char* g_productVersion = "4.73.8252";
const HWND kPopupWindow{77};

// Answers a window for popups alone, so a test can tell from the return value that a popup was
// asked for. A null file is stored as an empty string, since std::string cannot be built from
// null.
HWND RecordRequest(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  Request request{caller, file != nullptr ? file : "", command, data, {}};
  // For this command data is a pointer to the caller's structure, which need not outlive the call,
  // so the contents are copied now.
  if (command == HH_DISPLAY_TEXT_POPUP) request.popup = *reinterpret_cast<const HH_POPUP*>(data);
  g_requests.push_back(request);
  return command == HH_DISPLAY_TEXT_POPUP ? kPopupWindow : HWND{};
}

bool ReadVersion(LPCSTR module, String& text) {
  EXPECT_STREQ(module, "HHCtrl.ocx");
  if (g_productVersion == nullptr) return false;
  text = g_productVersion;
  return true;
}

TEST(HelpVersions, ControlVersionChecks) {
  struct Case {
    const char* version;
    Status status;
  };
  // The parts are compared as numbers from the left: 4.74.1 passes although 1 is less than 8252.
  // From 4.72.7323 up to 4.73.8251 a control is too old; below that, or when the text has no two
  // leading numbers, it is unknown. Two parts are enough, as 5.0 shows.
  for (Case c : {Case{"4.73.8252", 0}, Case{"4.73.8251", kStatusHelpControlTooOld}, Case{"4.72.7323", kStatusHelpControlTooOld},
                 Case{"4.72.7322", kStatusHelpControlUnknown}, Case{"5.0", 0}, Case{"4.74.1", 0},
                 Case{"4.73.8252.0", 0}, Case{"4", kStatusHelpControlUnknown}, Case{"", kStatusHelpControlUnknown},
                 Case{"v4.73", kStatusHelpControlUnknown}, Case{"4.x", kStatusHelpControlUnknown}}) {
    EXPECT_EQ(CheckHelpControlVersion(c.version), c.status) << c.version;
  }
  EXPECT_EQ(CheckHelpControlVersion(nullptr), kStatusHelpControlUnknown);
}

TEST(HelpVersions, HelpFileBesideTheProgram) {
  String path;
  EXPECT_EQ(FindHelpFile("/opt/corv/corv.chm", path), 0u);
  EXPECT_EQ(std::string(path), "/opt/corv/corv.chm");
  char program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  ASSERT_EQ(fs::path(program).extension(), "") << "programs here have no extension";
  EXPECT_EQ(FindHelpFile(nullptr, path), 0u) << "a program without an extension still gets help";
  // The extension is appended to the program's path: a program /x/tests looks for /x/tests.chm.
  EXPECT_EQ(std::string(path), std::string(program) + ".chm");
}

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old folder is read before it is overwritten, so that TearDown can restore it.
    const char* folder = std::getenv("CORV_BIN_DIR");
    binDir_ = folder != nullptr ? folder : "";
    setenv("CORV_BIN_DIR", CORV_TEST_BROWSER_DIR, 1);
    setenv("CORV_TEST_BROWSER_VERSION", "4.71", 1);
    // The process id keeps test processes that run side by side from sharing a file.
    helpFile_ = (fs::temp_directory_path() / ("corv-help-" + std::to_string(getpid()) + ".chm")).string();
    std::ofstream(helpFile_) << "index index.html\n";
    g_requests.clear();
    g_productVersion = "4.73.8252";
    SetHelpCalls({RecordRequest, ReadVersion});
  }
  void TearDown() override {
    SetHelpCalls({HtmlHelpA, ReadProductVersion});
    unsetenv("CORV_TEST_BROWSER_VERSION");
    setenv("CORV_BIN_DIR", binDir_.c_str(), 1);
    // A test may have deleted the file already; removing a missing file is not an error.
    fs::remove(helpFile_);
  }

  // As a member it exists before SetUp runs and outlasts TearDown.
  TestAppServices services_;
  std::string binDir_;
  std::string helpFile_;
};

TEST_F(Help, InitChecksEachComponent) {
  // Each row after the first changes one component, so the expected status names the check that
  // answered.
  struct Case {
    const char* what;
    const char* browser;
    const char* control;
    uint32_t skipControlCheck;
    bool fileExists;
    Status status;
  };
  for (const Case& c : {
           Case{"all there", "4.71", "4.73.8252", 0, true, 0},
           Case{"no browser version", nullptr, "4.73.8252", 0, true, kStatusBrowserTooOld},
           Case{"browser 4.70", "4.70", "4.73.8252", 0, true, kStatusBrowserTooOld},
           Case{"browser 5.0", "5.0", "4.73.8252", 0, true, 0},
           Case{"control too old", "4.71", "4.73.8251", 0, true, kStatusHelpControlTooOld},
           Case{"control version unreadable", "4.71", nullptr, 0, true, kStatusHelpControlUnknown},
           Case{"control check switched off", "4.71", nullptr, 1, true, 0},
           Case{"no help file", "4.71", "4.73.8252", 0, false, kStatusHelpFileMissing},
       }) {
    if (c.browser != nullptr) {
      setenv("CORV_TEST_BROWSER_VERSION", c.browser, 1);
    } else {
      // A null browser means that the variable is absent, which is not the same as empty.
      unsetenv("CORV_TEST_BROWSER_VERSION");
    }
    g_productVersion = c.control;
    services_.settings.noHelpControlCheck = c.skipControlCheck;
    // The file is not made again for later rows, so the row without it has to stay last.
    if (!c.fileExists) fs::remove(helpFile_);
    AppHelp help;
    EXPECT_EQ(help.Init(0, helpFile_.c_str()), c.status) << c.what;
    EXPECT_EQ(help.IsInitialised(), c.status == 0) << c.what;
    // After a failed Init the object stays usable, but each request for a topic is refused.
    EXPECT_EQ(help.ShowTopic(HWND{}, 0), c.status == 0 ? 0u : kStatusFailed) << c.what;
  }
}

TEST_F(Help, TopicsAndClosing) {
  services_.mainWindow = HWND{5};
  AppHelp help;
  // The 0 switches context popups off; topics still work.
  ASSERT_EQ(help.Init(0, helpFile_.c_str()), 0u);
  EXPECT_EQ(help.ShowTopic(HWND{}, 0), 0u);
  // A nonzero topic goes out as HH_HELP_CONTEXT with the number as its data, while topic 0 above
  // opens the file with HH_DISPLAY_TOPIC.
  EXPECT_EQ(help.ShowTopic(HWND{9}, 28015 + 0x40000), 0u);
  EXPECT_FALSE(help.ShowPopup(HWND{9}, 1, 0, 0)) << "context popups are off";
  help.Term();
  // Two topics and the HH_CLOSE_ALL sent by Term. The refused popup leaves no request.
  ASSERT_EQ(g_requests.size(), 3u);
  EXPECT_EQ(g_requests[0].caller, HWND{5}) << "no window stands for the main window";
  EXPECT_EQ(g_requests[0].file, helpFile_);
  EXPECT_EQ(g_requests[0].command, HH_DISPLAY_TOPIC);
  EXPECT_EQ(g_requests[0].data, 0u);
  EXPECT_EQ(g_requests[1].caller, HWND{9});
  EXPECT_EQ(g_requests[1].command, HH_HELP_CONTEXT);
  EXPECT_EQ(g_requests[1].data, 28015u + 0x40000);
  EXPECT_EQ(g_requests[2].command, HH_CLOSE_ALL);
  EXPECT_EQ(help.EndCapture(), kStatusFailed);
  EXPECT_EQ(help.ContextHelpAt(HWND{9}, 1, 0, 0), kStatusFailed);
}

TEST_F(Help, ContextPopupsForDialogControls) {
  // A popup window without a frame, so a child's screen position is its own position plus 100: the
  // edit at 70,10 lies at 170,110.
  HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
  // The id 0xFFFF is -1 in 16 bits, the usual id for a static control that sends no commands. The
  // edit is created next, which makes it the control the label stands for.
  HWND label = CreateWindowExA(0, "STATIC", "Name:", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, dialog,
                               HMENU{0xFFFF}, nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 70, 10, 100, 20, dialog, HMENU{1001}, nullptr,
                              nullptr);
  HWND ok = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 10, 150, 60, 24, dialog, HMENU{IDOK}, nullptr,
                            nullptr);
  ASSERT_TRUE(dialog && label && edit && ok);
  AppHelp help;
  ASSERT_EQ(help.Init(1, helpFile_.c_str()), 0u);

  struct Case {
    const char* what;
    HWND control;
    int id;
    BOOL atMouse;
    uint32_t helpId;
    POINT point;
  };
  const UINT kTemplate = 140;
  // For the edit the help id holds the control id in the low word and the template number plus
  // 0x8000 in the high word, here 1001 and 32908. The OK button has a fixed id instead, whatever
  // the template.
  for (const Case& c : {
           Case{"an edit at its corner", edit, 1001, FALSE, MAKELONG(1001, kTemplate + 0x8000), {170, 110}},
           Case{"a label stands for the next control, shown at the label", label, -1, FALSE,
                MAKELONG(1001, kTemplate + 0x8000), {110, 110}},
           Case{"OK at the mouse", ok, IDOK, TRUE, 93880, {33, 44}},
       }) {
    // Emptied for each row, so that request 0 belongs to this one.
    g_requests.clear();
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, c.id, HANDLE(c.control), 0, {33, 44}};
    EXPECT_EQ(help.OnContextHelp(&info, c.atMouse, dialog, kTemplate, 0), kPopupWindow) << c.what;
    ASSERT_EQ(g_requests.size(), 1u) << c.what;
    const HH_POPUP& popup = g_requests[0].popup;
    EXPECT_EQ(g_requests[0].command, HH_DISPLAY_TEXT_POPUP);
    EXPECT_EQ(popup.cbStruct, static_cast<int>(sizeof(HH_POPUP)));
    EXPECT_EQ(popup.idString, c.helpId) << c.what;
    EXPECT_EQ(popup.pt.x, c.point.x) << c.what;
    // The popup is placed 24 pixels below the chosen point: the edit's top of 110 becomes 134.
    EXPECT_EQ(popup.pt.y, c.point.y + 24) << c.what;
    // All bits set in a colour, and -1 in a margin, ask HTML Help for its defaults.
    EXPECT_EQ(popup.clrForeground, 0xFFFFFFFFu);
    EXPECT_EQ(popup.clrBackground, 0xFFFFFFFFu);
    EXPECT_EQ(popup.rcMargins.left, -1);
    EXPECT_EQ(popup.pszText, nullptr);
    EXPECT_EQ(popup.pszFont, nullptr);
  }
  g_requests.clear();
  // Only help for a window is answered; a menu item gets no popup, even with a valid control
  // handle.
  HELPINFO menu{sizeof(HELPINFO), HELPINFO_MENUITEM, 1001, HANDLE(edit), 0, {}};
  EXPECT_FALSE(help.OnContextHelp(&menu, FALSE, dialog, kTemplate, 0));
  HELPINFO given{sizeof(HELPINFO), HELPINFO_WINDOW, 1001, HANDLE(edit), 0, {}};
  // A nonzero last argument is used as the help id in place of the one worked out from the
  // control.
  EXPECT_EQ(help.OnContextHelp(&given, FALSE, dialog, kTemplate, 555), kPopupWindow);
  EXPECT_EQ(g_requests.back().popup.idString, 555u);

  AppHelp quiet;
  ASSERT_EQ(quiet.Init(0, helpFile_.c_str()), 0u);
  g_requests.clear();
  EXPECT_FALSE(quiet.OnContextHelp(&given, FALSE, dialog, kTemplate, 0)) << "F1 shows nothing while context help is off";
  EXPECT_TRUE(g_requests.empty());
  DestroyWindow(dialog);
}

}  // namespace
