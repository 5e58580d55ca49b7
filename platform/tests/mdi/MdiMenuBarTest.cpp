#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/tests/helpers/MenuTestInput.h"
#include "platform/mdi.h"

namespace {

// A frame at (10, 10) with the bar File (New 100), Window (Cascade 1) over
// an MDI client, and one document in it, maximized, which lends the bar its
// icon at the left and its minimize, restore and close buttons at the right.
struct MdiMenuBar : ::testing::Test {
  static LRESULT CALLBACK Frame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    // A press on the bar starts the loop of a button or of the menu.
    bool mousePress = message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOUSEMENU;
    if (message == WM_INITMENUPOPUP || mousePress) StartWhileOpen();
    return DefFrameProcA(window, client, message, wParam, lParam);
  }
  static LRESULT CALLBACK Document(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Alt in the focused document hands SC_KEYMENU up to the frame.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_KEYMENU) sysCommands.push_back(wParam & 0xFFF0);
    return DefMDIChildProcA(window, message, wParam, lParam);
  }
  static void RegisterDocument(LPCSTR name, HICON icon, HICON smallIcon) {
    WNDCLASSEXA documentClass{};
    documentClass.cbSize = sizeof documentClass;
    documentClass.lpfnWndProc = Document;
    documentClass.lpszClassName = name;
    documentClass.hIcon = icon;
    documentClass.hIconSm = smallIcon;
    RegisterClassExA(&documentClass);
  }
  static void SetUpTestSuite() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = Frame;
    frameClass.lpszClassName = "MdiBarFrame";
    RegisterClassA(&frameClass);
    RegisterDocument("MdiBarPlain", nullptr, nullptr);
    RegisterDocument("MdiBarSmallIcon", LoadIconA(nullptr, IDI_EXCLAMATION), LoadIconA(nullptr, IDI_HAND));
    RegisterDocument("MdiBarIcon", LoadIconA(nullptr, IDI_EXCLAMATION), nullptr);
  }
  void SetUp() override {
    commands.clear();
    sysCommands.clear();
    whileOpen = nullptr;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU windowMenu = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&New");
    AppendMenuA(windowMenu, MF_STRING, 1, "&Cascade");
    AppendMenuA(bar, MF_POPUP, file.raw(), "&File");
    AppendMenuA(bar, MF_POPUP, windowMenu.raw(), "&Window");
    frame = CreateWindowExA(0, "MdiBarFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, nullptr,
                            bar, nullptr, nullptr);
    ASSERT_TRUE(frame);
    CLIENTCREATESTRUCT create{HANDLE(windowMenu), 1000};
    RECT area;
    GetClientRect(frame, &area);
    client = CreateWindowExA(0, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, area.right,
                             area.bottom, frame, HMENU{1u}, nullptr, &create);
    ASSERT_TRUE(client);
    document = Open("MdiBarPlain");
    ASSERT_TRUE(document);
    sysCommands.clear();
  }
  void TearDown() override {
    DestroyWindow(frame);
    Pump();
    client = nullptr;
  }
  HWND Open(LPCSTR className) {
    MDICREATESTRUCTA create{className, "Doc", nullptr, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, WS_MAXIMIZE, 0};
    auto child = HWND{static_cast<uint32_t>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))};
    Pump();
    return child;
  }

  // The bar in screen coordinates: inside the frame's border, under the
  // caption.
  RECT Band() const {
    RECT window;
    GetWindowRect(frame, &window);
    int top = window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return RECT{window.left + GetSystemMetrics(SM_CXFRAME), top, window.right - GetSystemMetrics(SM_CXFRAME),
                top + GetSystemMetrics(SM_CYMENU)};
  }
  // A button's raised face: two pixels narrower than the menu-bar button
  // size and four lower, centred in the bar; close ends the bar, restore
  // and minimize stand left of it, 2 pixels apart.
  enum Button { kMinimize = 2, kRestore = 1, kClose = 0 };
  RECT Face(Button button) const {
    RECT band = Band();
    int width = GetSystemMetrics(SM_CXMENUSIZE) - 2;
    int height = GetSystemMetrics(SM_CYMENUSIZE) - 4;
    int right = band.right - button * width - (button > 0 ? 2 : 0);
    int top = band.top + (band.bottom - band.top - height) / 2;
    return RECT{right - width, top, right, top + height};
  }
  POINT Middle(Button button) const {
    RECT face = Face(button);
    return POINT{(face.left + face.right) / 2, (face.top + face.bottom) / 2};
  }
  // The bottom right pixel of a face: the dark shadow when it is up, the
  // highlight when it is pushed.
  COLORREF Corner(Button button) const {
    RECT face = Face(button);
    return ScreenPixel(face.right - 1, face.bottom - 1);
  }
  // A point of the icon, 2 pixels into the bar and centred in its height,
  // 8 across and 4 down: the application icon's title stripe there.
  POINT IconPoint() const {
    RECT band = Band();
    return POINT{band.left + 2 + 8, band.top + (band.bottom - band.top - GetSystemMetrics(SM_CYSMICON)) / 2 + 4};
  }
  static void Press(POINT at) {
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, true);
  }
  static void Release(POINT at) {
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, false);
  }

  // Each case starts from a fresh document, maximized.
  void Fresh() {
    if (IsWindow(document)) SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(document.raw()), 0);
    document = Open("MdiBarPlain");
    commands.clear();
    sysCommands.clear();
  }

  static inline HWND client;
  static inline std::vector<WORD> commands;
  static inline std::vector<WPARAM> sysCommands;
  HWND frame;
  HWND document;
};

TEST_F(MdiMenuBar, TheIconAndTheButtonsShowWhileTheChildIsMaximized) {
  auto shown = [&] {
    EXPECT_EQ(Corner(kClose), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Corner(kRestore), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Corner(kMinimize), GetSysColor(COLOR_3DDKSHADOW));
    POINT close = Middle(kClose);
    POINT restore = Middle(kRestore);
    EXPECT_EQ(ScreenPixel(close.x, close.y), GetSysColor(COLOR_BTNTEXT));  // the middle of the cross
    EXPECT_EQ(ScreenPixel(restore.x, restore.y), GetSysColor(COLOR_BTNTEXT));
    POINT icon = IconPoint();
    EXPECT_EQ(ScreenPixel(icon.x, icon.y), RGB(0, 0, 128));
  };
  shown();
  // The bar is drawn again as the items come and go.
  SendMessageA(client, WM_MDIRESTORE, static_cast<WPARAM>(document.raw()), 0);
  Pump();
  EXPECT_EQ(Corner(kClose), GetSysColor(COLOR_MENU));
  SendMessageA(client, WM_MDIMAXIMIZE, static_cast<WPARAM>(document.raw()), 0);
  Pump();
  shown();
}

TEST_F(MdiMenuBar, TheIconIsTheClassSmallIconElseItsIconElseTheApplications) {
  struct Case {
    LPCSTR className;
    COLORREF seen;
  };
  const Case cases[] = {
      {"MdiBarSmallIcon", RGB(255, 0, 0)},  // the hand's disc
      {"MdiBarIcon", RGB(255, 255, 0)},     // the exclamation's triangle
      {"MdiBarPlain", RGB(0, 0, 128)},      // the application's title stripe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(document.raw()), 0);
    document = Open(c.className);
    ASSERT_TRUE(IsZoomed(document));
    POINT icon = IconPoint();
    EXPECT_EQ(ScreenPixel(icon.x, icon.y), c.seen);
  }
}

TEST_F(MdiMenuBar, AButtonActsWhenLetGoOverIt) {
  enum Place { kOnMinimize, kOnRestore, kOnClose, kOnTitles };
  struct Case {
    const char* what;
    Button pressed;
    Place released;
    std::vector<WPARAM> sysCommands;
  };
  const Case cases[] = {
      {"close closes the document", kClose, kOnClose, {SC_CLOSE}},
      {"restore restores it", kRestore, kOnRestore, {SC_RESTORE}},
      {"minimize makes it an icon", kMinimize, kOnMinimize, {SC_MINIMIZE}},
      {"a press taken off the button does nothing", kClose, kOnTitles, {}},
      {"a press let go over another button does nothing", kClose, kOnRestore, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    RECT band = Band();
    const POINT places[] = {Middle(kMinimize), Middle(kRestore), Middle(kClose),
                            POINT{(band.left + band.right) / 2, band.top + 5}};
    Press(Middle(c.pressed));
    Release(places[c.released]);
    Pump();
    EXPECT_EQ(sysCommands, c.sysCommands);
    EXPECT_EQ(IsWindow(document), c.sysCommands != std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(IsZoomed(document), c.sysCommands.empty());
    EXPECT_EQ(IsIconic(document), c.sysCommands == std::vector<WPARAM>{SC_MINIMIZE});
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
    // Whatever happened, nothing stays pushed.
    if (c.sysCommands.empty()) {
      EXPECT_EQ(Corner(c.pressed), GetSysColor(COLOR_3DDKSHADOW));
    }
  }
}

TEST_F(MdiMenuBar, APressedButtonIsPushedOnlyWhileTheMouseIsOnIt) {
  COLORREF pushed = 0;
  COLORREF movedOff = 0;
  whileOpen = [&] {
    pushed = Corner(kClose);
    RECT band = Band();
    InjectMouseMove((band.left + band.right) / 2, band.top + 5);
    whileOpen = [&] {
      movedOff = Corner(kClose);
      Release(Middle(kClose));
    };
    StartWhileOpen();
  };
  Press(Middle(kClose));
  Pump();
  EXPECT_EQ(pushed, GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(movedOff, GetSysColor(COLOR_3DDKSHADOW));
  // Back on it before the release, it counts.
  EXPECT_EQ(sysCommands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_FALSE(IsWindow(document));
}

TEST_F(MdiMenuBar, APressOnAButtonEndsAnOpenMenuAndPressesTheButton) {
  struct Case {
    const char* what;
    bool byMouse;  // else Alt and the mnemonic opened File
    bool releasedOnIt;
  };
  const Case cases[] = {
      {"File opened by a click, close let go on", true, true},
      {"File opened from the keys, close let go on", false, true},
      {"close let go off it", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    RECT band = Band();
    POINT off{(band.left + band.right) / 2, band.top + 5};
    POINT release = c.releasedOnIt ? Middle(kClose) : off;
    whileOpen = [this, release] {
      Press(Middle(kClose));
      Release(release);
    };
    if (c.byMouse) {
      Click(MouseButton::Left, band.left + 30, band.top + 5);  // on File, right of the icon
    } else {
      InjectKey(VK_MENU, true);
      Keys({'F'});
      InjectKey(VK_MENU, false);
    }
    Pump();
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
    EXPECT_EQ(sysCommands, c.releasedOnIt ? std::vector<WPARAM>{SC_CLOSE} : std::vector<WPARAM>{});
    EXPECT_EQ(IsWindow(document), !c.releasedOnIt);
  }
}

TEST_F(MdiMenuBar, TheIconOpensTheChildsSystemMenuUnderIt) {
  RECT popup{};
  whileOpen = [&] {
    GetWindowRect(FindWindowA("#32768", nullptr), &popup);
    Keys({'N'});
  };
  POINT icon = IconPoint();
  Click(MouseButton::Left, icon.x, icon.y);
  Pump();
  RECT band = Band();
  EXPECT_EQ(popup.left, band.left);
  EXPECT_EQ(popup.top, band.bottom);
  EXPECT_EQ(sysCommands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_TRUE(IsIconic(document));
}

TEST_F(MdiMenuBar, TheKeysReachTheIconAndStepOverTheButtons) {
  struct Case {
    const char* what;
    std::vector<UINT> keys;
    std::vector<WORD> commands;
    std::vector<WPARAM> sysCommands;
  };
  const Case cases[] = {
      {"Alt selects the first title, not the icon", {VK_MENU, VK_DOWN, VK_RETURN}, {100}, {}},
      {"left from the first title reaches the icon", {VK_MENU, VK_LEFT, VK_DOWN, 'R'}, {SC_RESTORE}, {SC_RESTORE}},
      {"right from the last title passes the buttons", {VK_MENU, VK_RIGHT, VK_RIGHT, VK_DOWN, 'N'}, {SC_MINIMIZE},
       {SC_MINIMIZE}},
      {"left from the icon wraps to the last title", {VK_MENU, VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (UINT key : c.keys) Keys({key});
    Pump();
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(sysCommands, c.sysCommands);
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
  }
}

}  // namespace
