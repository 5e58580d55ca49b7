/*
 * Checks the help calls against a small text manifest that maps context ids to pages and popup
 * texts. Topic requests go through the launch log instead of a real browser, so a test compares
 * the recorded lines with the file URLs it expects. Popup requests create a real window on the
 * test desktop, which is checked by its position, its pixels and its closing on input. Injected
 * input takes effect once the message queue is pumped. The last test reads version data of the
 * help control and the browser library.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/htmlhelp.h"
#include "platform/kernel.h"
#include "platform/version.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// Handles what is queued and returns as soon as the queue is empty, so a test can go on after
// injected input without blocking.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class HtmlHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corv-help-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
    manifest = folder + "/corv.chm";
    // One entry stands on each line. Ids may be decimal or hexadecimal, a page name may hold
    // spaces, and a popup text is quoted with its inner quotes escaped.
    std::ofstream(manifest) << "index corv/index.html\n"
                            << "topic 42 corv/layers and frames.html\n"
                            << "topic 0x40089 corv/dialog-137.html\n"
                            << "popup 5 \"Moves the \\\"frame\\\" to the left.\"\n";
    log = folder + "/launches";
    // While this variable is set, a launch is appended to the file as a line and no program is
    // started.
    setenv("CORV_LAUNCH_LOG", log.c_str(), 1);
    setenv("CORV_OPENER", "xdg-open", 1);
  }
  void TearDown() override {
    // Popups left open by a test that stopped early are closed here, so they can't take the input
    // of the next test.
    HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0);
    Pump();
    unsetenv("CORV_LAUNCH_LOG");
    unsetenv("CORV_OPENER");
    fs::remove_all(folder);
  }
  // A log that was never created reads as an empty list, which is how a test sees that nothing was
  // launched.
  std::vector<std::string> Launches() const {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Invalid colours and margins of -1 ask for the defaults. The text pointer stays null, so the id
  // selects the text from the manifest.
  HH_POPUP Popup(UINT id, POINT at) const {
    HH_POPUP popup{};
    popup.cbStruct = sizeof popup;
    popup.idString = id;
    popup.pt = at;
    popup.clrForeground = CLR_INVALID;
    popup.clrBackground = CLR_INVALID;
    popup.rcMargins = RECT{-1, -1, -1, -1};
    return popup;
  }
  std::string folder;
  std::string manifest;
  std::string log;
};

TEST_F(HtmlHelp, TopicsOpenTheirPagesInTheBrowser) {
  // A log line is the opener, a tab and the target.
  std::string url = "xdg-open\tfile://" + folder;
  EXPECT_TRUE(HtmlHelpA(nullptr, manifest.c_str(), HH_DISPLAY_TOPIC, 0));
  EXPECT_TRUE(HtmlHelpA(nullptr, manifest.c_str(), HH_HELP_CONTEXT, 42));
  // The part after "::" names a page inside the help file. It must be cut off to find the
  // manifest, and the context id still decides the page.
  EXPECT_TRUE(HtmlHelpA(nullptr, (manifest + "::/x.htm").c_str(), HH_HELP_CONTEXT, 0x40089));
  // An id without a page of its own opens the index.
  EXPECT_TRUE(HtmlHelpA(nullptr, manifest.c_str(), HH_HELP_CONTEXT, 7));
  EXPECT_EQ(Launches(), (std::vector<std::string>{url + "/corv/index.html", url + "/corv/layers%20and%20frames.html",
                                                  url + "/corv/dialog-137.html", url + "/corv/index.html"}));
}

TEST_F(HtmlHelp, MissingOrDamagedManifestAnswersNull) {
  EXPECT_FALSE(HtmlHelpA(nullptr, (folder + "/none.chm").c_str(), HH_DISPLAY_TOPIC, 0));
  // In turn: no index line, an id that is not a number, an unknown keyword and a popup text
  // without quotes. The first one does have a page for 42, yet the whole manifest is refused.
  for (const char* damaged : {"topic 42 a.html\n", "index a.html\ntopic x a.html\n", "index a.html\nbogus 1\n",
                              "index a.html\npopup 5 unquoted\n"}) {
    std::ofstream(manifest, std::ios::trunc) << damaged;
    EXPECT_FALSE(HtmlHelpA(nullptr, manifest.c_str(), HH_HELP_CONTEXT, 42)) << damaged;
  }
  EXPECT_TRUE(Launches().empty());
}

TEST_F(HtmlHelp, PopupShowsItsTextAndGoesAtAKeyOrClick) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  HH_POPUP popup = Popup(5, POINT{320, 200});
  HWND shown = HtmlHelpA(nullptr, manifest.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
  ASSERT_TRUE(shown);
  // Paints at once, so the picture and the pixel checks below see the finished popup.
  UpdateWindow(shown);
  Pump();
  std::string picture = (fs::current_path() / "help-popup.png").string();
  ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
  std::printf("The help popup is in %s\n", picture.c_str());
  RECT rect;
  GetWindowRect(shown, &rect);
  // The given point is the middle of the popup's top edge.
  EXPECT_EQ(rect.top, 200);
  EXPECT_EQ((rect.left + rect.right) / 2, 320);
  HDC screen = GetDC(nullptr);
  // Just inside the lower left corner lies the background, clear of the text; the corner pixel
  // itself belongs to the black border.
  EXPECT_EQ(GetPixel(screen, rect.left + 2, rect.bottom - 3), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(GetPixel(screen, rect.left, rect.top), RGB(0, 0, 0));
  ReleaseDC(nullptr, screen);
  // The press alone has to close the popup; the release follows further down.
  InjectKey(VK_ESCAPE, true);
  Pump();
  EXPECT_FALSE(IsWindow(shown));

  shown = HtmlHelpA(nullptr, manifest.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
  ASSERT_TRUE(shown);
  // This point is far from the popup around (320, 200), so a click elsewhere must close it too.
  InjectMouseMove(10, 10);
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_FALSE(IsWindow(shown));
  InjectKey(VK_ESCAPE, false);

  popup.pszText = "Given text";
  shown = HtmlHelpA(nullptr, manifest.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
  ASSERT_TRUE(shown);
  // Closing everything answers null even though a popup was open, and the window is gone without
  // pumping messages.
  EXPECT_FALSE(HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0));
  EXPECT_FALSE(IsWindow(shown));
  // An id without a text shows nothing.
  HH_POPUP unknown = Popup(6, POINT{10, 10});
  EXPECT_FALSE(HtmlHelpA(nullptr, manifest.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&unknown)));
}

TEST(ModuleVersions, HelpControlAndBrowserAreNewEnough) {
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSizeA("HHCtrl.ocx", &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  // A buffer one byte too small is refused instead of being filled in part.
  EXPECT_FALSE(GetFileVersionInfoA("HHCtrl.ocx", 0, size - 1, block.data()));
  ASSERT_TRUE(GetFileVersionInfoA("HHCtrl.ocx", 0, size, block.data()));
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_GE(HIWORD(fixed->dwProductVersionMS), 5u);
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  const auto* translation = static_cast<const WORD*>(value);
  char query[64];
  // The translation is a pair of words, language and code page, and their eight hex digits name
  // the string table to look in.
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\ProductVersion", translation[0], translation[1]);
  ASSERT_TRUE(VerQueryValueA(block.data(), query, &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "5.2.3790.0");
  // The length counts the closing zero: ten characters and one more make 11.
  EXPECT_EQ(length, sizeof "5.2.3790.0");
  // Upper-case hex digits must be found just like the lower-case ones that the query above is
  // built with.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\FileDescription", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "Corvane help control");
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\Missing", &value, &length));
  // A string value has nothing below it, so a longer path fails.
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\ProductVersion\\Deeper", &value, &length));
  EXPECT_EQ(GetFileVersionInfoSizeA("no-such-module.ocx", &handle), 0u);
  EXPECT_EQ(GetFileVersionInfoSizeA("comctl32.dll", &handle), 0u);

  HMODULE browser = LoadLibraryA("shdocvw.dll");
  ASSERT_TRUE(browser);
  auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(browser, "DllGetVersion"));
  ASSERT_NE(getVersion, nullptr);
  DLLVERSIONINFO info{sizeof info, 0, 0, 0, 0};
  ASSERT_EQ(getVersion(&info), S_OK);
  // Means version 4.71 or later.
  EXPECT_TRUE(info.dwMajorVersion > 4 || (info.dwMajorVersion == 4 && info.dwMinorVersion >= 71));
  // The structure has five 32-bit fields, 20 bytes, so a stated size of 16 must be refused.
  DLLVERSIONINFO wrong{16, 0, 0, 0, 0};
  EXPECT_EQ(getVersion(&wrong), E_INVALIDARG);
  FreeLibrary(browser);
}

}  // namespace
