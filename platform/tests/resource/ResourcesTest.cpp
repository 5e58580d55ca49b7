/*
 * Checks how resources built into the test program, and into a separate test module, are found and
 * turned into strings, raw bytes, menus, dialogs, accelerators, bitmaps, icons and cursors. Most
 * tests walk a table of cases and compare what the calls answer with known contents, for pictures
 * by reading pixels back from a memory DC. The accelerator tests share a fixture with a real
 * window, whose procedure records the commands and menu messages it gets while injected keys are
 * pumped through the message queue. Ownership is a running theme: what a destroyed menu, window or
 * module takes with it, and which shared handles outlive being destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32.h"

namespace {

// A null name asks for the running program itself.
HMODULE Program() { return GetModuleHandleA(nullptr); }

// Reads the source file of a resource for comparison with the built-in copy. A missing file gives
// no bytes, which is why the raw resource test first asserts that the picture isn't empty.
std::vector<BYTE> FileBytes(const std::string& name) {
  std::ifstream in(std::string(CORV_TEST_RESOURCES_DIR) + "/" + name, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResourceStrings, BufferSizesAndMissingIds) {
  // size is the whole buffer with room for the zero, answer the number of letters copied without
  // it. "Hello" into 5 bytes gives "Hell" and answers 4; into 1 byte it gives an empty text and
  // answers 0.
  struct Case {
    HMODULE module;
    UINT id;
    int size;
    int answer;
    const char* text;
  };
  const Case cases[] = {
      {Program(), 1, 64, 5, "Hello"},
      {nullptr, 1, 64, 5, "Hello"},  // no module is the program
      {Program(), 1, 6, 5, "Hello"},
      {Program(), 1, 5, 4, "Hell"},  // cut, still terminated
      {Program(), 1, 1, 0, ""},
      {Program(), 2, 64, 17, "Line one\nline two"},
      {Program(), 14150, 64, 25, "2 Colors Paletted (1-bit)"},
      {Program(), 3, 64, 0, ""},  // an empty string is no string
      {Program(), 4, 64, 0, ""},
      {Program(), 0x12345, 64, 0, ""},
      {HMODULE(0x7FFFFFF0u), 1, 64, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " into " + std::to_string(c.size));
    // One byte more than the largest size used, 64, so that buffer[c.size] exists in each case. It
    // must still hold its 'x' afterwards, which shows that nothing was written past the given
    // size.
    char buffer[65];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(c.module, c.id, buffer, c.size), c.answer);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.size], 'x');
  }
  char untouched[4] = "abc";
  // With size 0 there is no room even for the terminator, so the buffer stays as it was.
  EXPECT_EQ(LoadStringA(Program(), 1, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(LoadStringA(Program(), 1, nullptr, 10), 0);
}

TEST(ResourceStrings, EachModuleHasItsOwn) {
  HMODULE module = LoadLibraryA("platform_test_module.dll");
  ASSERT_TRUE(module);
  char buffer[64];
  EXPECT_EQ(LoadStringA(module, 1, buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, "From the module");
  // The program has a string 2 but the module doesn't. A search in a module must not fall back on
  // the program.
  EXPECT_EQ(LoadStringA(module, 2, buffer, sizeof buffer), 0);
  HRSRC string = FindResourceA(module, MAKEINTRESOURCEA(1), RT_STRING);
  ASSERT_TRUE(string);
  EXPECT_TRUE(FreeLibrary(module));
  // From here on the handle names an unloaded module, and lookups through it find nothing.
  EXPECT_EQ(LoadStringA(module, 1, buffer, sizeof buffer), 0);
  EXPECT_FALSE(FindResourceA(module, MAKEINTRESOURCEA(1), RT_STRING));
  // A handle kept past the module's unloading still answers its size.
  EXPECT_EQ(SizeofResource(module, string), 15u);
}

TEST(RawResources, FoundByIdNameAndType) {
  const std::vector<BYTE> jpeg = FileBytes("splash.jpg");
  const std::vector<BYTE> bmp = FileBytes("four-colours.bmp");
  ASSERT_FALSE(jpeg.empty());
  // A null bytes pointer marks a resource that must not be found.
  struct Case {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    const std::vector<BYTE>* bytes;
  };
  // Names and types are matched without regard to case, and "#" before digits makes a text count
  // as a number: "#130" finds id 130 and "#10" is RT_RCDATA. A bare "7" stays a name, so it
  // doesn't find id 7.
  const Case cases[] = {
      {"custom type", MAKEINTRESOURCEA(130), "BINARY", &jpeg},
      {"custom type in other case", MAKEINTRESOURCEA(130), "binary", &jpeg},
      {"number as text", "#130", "BINARY", &jpeg},
      {"rcdata by id", MAKEINTRESOURCEA(7), RT_RCDATA, &bmp},
      {"rcdata by name", "README", RT_RCDATA, &jpeg},
      {"wrong type", MAKEINTRESOURCEA(130), RT_RCDATA, nullptr},
      {"missing id", MAKEINTRESOURCEA(131), "BINARY", nullptr},
      {"missing name", "Nothing", RT_RCDATA, nullptr},
      {"type number as text", "Readme", "#10", &jpeg},
      {"an id is not a name", "7", RT_RCDATA, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HRSRC found = FindResourceA(Program(), c.name, c.type);
    if (c.bytes == nullptr) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    // No module means the program here too, and the same resource gives the same handle.
    EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), found);
    HGLOBAL loaded = LoadResource(Program(), found);
    ASSERT_TRUE(loaded);
    auto* data = static_cast<const BYTE*>(LockResource(loaded));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(SizeofResource(Program(), found), c.bytes->size());
    EXPECT_EQ(std::vector<BYTE>(data, data + c.bytes->size()), *c.bytes);
  }
  // Null and unknown handles are answered with null or 0 at each step.
  EXPECT_FALSE(LoadResource(Program(), HRSRC()));
  EXPECT_EQ(LockResource(HGLOBAL()), nullptr);
  EXPECT_EQ(SizeofResource(Program(), HRSRC(0x12345678u)), 0u);
  EXPECT_FALSE(FindResourceA(Program(), nullptr, RT_RCDATA));
}

TEST(ResourceMenus, LoadedWithNestingAndStates) {
  HMENU bar = LoadMenuA(Program(), MAKEINTRESOURCEA(118));
  ASSERT_TRUE(bar);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 5);
  char text[64];
  struct Case {
    UINT position;
    UINT id;
    UINT state;
    const char* text;
  };
  // Position 3 is left out because it holds a submenu, which is fetched separately below.
  const Case items[] = {
      {0, 57600, 0, "&New\tCtrl+N"},
      {1, 57601, MF_GRAYED, "&Open..."},
      {2, 0, MF_SEPARATOR, ""},
      {4, 57665, 0, "E&xit"},
  };
  for (const Case& c : items) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(GetMenuItemID(file, static_cast<int>(c.position)), c.id);
    EXPECT_EQ(GetMenuState(file, c.position, MF_BYPOSITION), c.state);
    GetMenuStringA(file, c.position, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, c.text);
  }
  HMENU recent = GetSubMenu(file, 3);
  ASSERT_TRUE(recent);
  // By command the search goes down from the bar through the nested popups, so the item is found
  // without knowing its submenu.
  EXPECT_EQ(GetMenuState(bar, 57616, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, 59392, MF_BYCOMMAND), MF_CHECKED);
  GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&View");
  // Destroying the bar takes its submenus along, so the handle of the inner one is dead and counts
  // -1.
  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(recent), -1);

  EXPECT_FALSE(LoadMenuA(Program(), MAKEINTRESOURCEA(119)));
  // The id exists, but under another type. Ids are looked up per type.
  EXPECT_FALSE(LoadMenuA(Program(), MAKEINTRESOURCEA(128)));  // an accelerator table
}

TEST(ResourceMenus, EachTopLevelWindowOfAClassGetsItsOwnClassMenu) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = Program();
  windowClass.lpszClassName = "WithClassMenu";
  windowClass.lpszMenuName = MAKEINTRESOURCEA(118);
  ASSERT_TRUE(RegisterClassA(&windowClass));
  // The menu argument has two meanings: a menu handle for a top-level window, the control id for a
  // child. HMENU(9u) below therefore becomes the id 9.
  auto make = [](DWORD style, HWND parent, HMENU menu) {
    return CreateWindowExA(0, "WithClassMenu", "", style, 0, 0, 300, 200, parent, menu, Program(), nullptr);
  };
  HWND first = make(WS_OVERLAPPEDWINDOW, nullptr, nullptr);
  HWND second = make(WS_OVERLAPPEDWINDOW, nullptr, nullptr);
  HMENU given = CreateMenu();
  // A menu given at creation takes the place of the class menu.
  HWND withOwn = make(WS_OVERLAPPEDWINDOW, nullptr, given);
  HWND child = make(WS_CHILD, first, HMENU(9u));
  HMENU firstMenu = GetMenu(first);
  ASSERT_TRUE(firstMenu);
  ASSERT_TRUE(GetMenu(second));
  EXPECT_NE(GetMenu(second), firstMenu);
  EXPECT_EQ(GetMenuItemCount(firstMenu), 2);
  EXPECT_EQ(GetMenu(withOwn), given);
  EXPECT_EQ(GetDlgCtrlID(child), 9);
  // The bar is measured in from the start.
  RECT client;
  GetClientRect(first, &client);
  // Goes back from the client area to the whole window, with TRUE counting a menu bar. The result
  // is the 200 asked for only if the client area had already lost the bar's height.
  RECT adjusted = client;
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 200);

  // A window takes its menu with it. The second window's menu still has its items, so the two were
  // separate copies.
  DestroyWindow(first);
  EXPECT_EQ(GetMenuItemCount(firstMenu), -1);
  EXPECT_GT(GetMenuItemCount(GetMenu(second)), 0);
  // The windows go before the class is unregistered, as a class with windows left can't be
  // removed. The child went with its parent, first.
  DestroyWindow(second);
  DestroyWindow(withOwn);
  EXPECT_EQ(GetMenuItemCount(given), -1);
  UnregisterClassA("WithClassMenu", Program());
}

TEST(ResourceMenus, IndirectFromATemplate) {
  // One popup "P" holding "A" (id 5, checked) as its last item.
  const WORD menuTemplate[] = {0, 0, MF_POPUP | MF_END, u'P', 0, MF_END | MF_CHECKED, 5, u'A', 0};
  // The template starts with two header words. A popup follows as flags and text without an id, an
  // ordinary item as flags, id and text, each text closed by a zero. MF_END marks the last entry
  // of its own level, so it stands on both.
  HMENU menu = LoadMenuIndirectA(menuTemplate);
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 1);
  EXPECT_EQ(GetMenuState(menu, 5, MF_BYCOMMAND), MF_CHECKED);
  DestroyMenu(menu);
  EXPECT_FALSE(LoadMenuIndirectA(nullptr));
}

TEST(ResourceDialogs, TemplateHeaderAndItems) {
  HRSRC found = FindResourceA(Program(), MAKEINTRESOURCEA(105), RT_DIALOG);
  ASSERT_TRUE(found);
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(Program(), found)));
  DWORD style;
  WORD count;
  WORD size[4];
  // Copied out with memcpy, as the fields needn't be aligned for their types. The style is at 0,
  // the extended style at 4, the item count at 8 and then x, y, width and height as four words up
  // to 18.
  std::memcpy(&style, data, 4);
  std::memcpy(&count, data + 8, 2);
  std::memcpy(size, data + 10, 8);
  EXPECT_EQ(style, 0x86000040u);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(size[2], 110);
  EXPECT_EQ(size[3], 168);
  // No menu, the standard class, then the caption in UTF-16.
  const WORD expected[] = {0, 0, u'B', u'r', u'u', u's', u'h', 0, 8, u'M'};
  // Ten words from offset 18: an absent menu and class take one zero word each, "Brush" and its
  // zero take six. Then come the font's point size, 8, and the first letter of its name.
  WORD words[10];
  std::memcpy(words, data + 18, sizeof words);
  EXPECT_EQ(std::vector<WORD>(words, words + 10), std::vector<WORD>(expected, expected + 10));
}

struct AcceleratorFixture : ::testing::Test {
  // A static function can't reach the fixture object, so what it records lives in static members.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Keeps the whole wParam: the low word is the command, and a 1 in the high word says that it
    // came from an accelerator.
    if (message == WM_COMMAND) commands.push_back(wParam);
    if (message == WM_INITMENU || message == WM_INITMENUPOPUP) {
      inits.push_back(message);
      // Grays the item while the menu is being asked, which is before its state decides about the
      // command.
      if (message == WM_INITMENUPOPUP && grayWhenAsked) EnableMenuItem(GetMenu(window), 57600, MF_GRAYED);
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  void SetUp() override {
    // Static members last from one test to the next, so they start over here.
    commands.clear();
    inits.clear();
    grayWhenAsked = false;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "AcceleratorTarget";
    // The result isn't checked: the class stays registered after the first test, and creating the
    // window is what has to work.
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "AcceleratorTarget", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // Injected keys go to the window with the focus. The Pump at the end clears the messages left
    // from creating the window before a test starts counting.
    SetFocus(window);
    table = LoadAcceleratorsA(Program(), MAKEINTRESOURCEA(128));
    ASSERT_TRUE(table);
    Pump();
  }
  void TearDown() override {
    // Lets go of modifiers a test may have left down, so that they don't reach the next one. The
    // pumping comes before the table and window are destroyed because Pump uses both.
    for (UINT key : {VK_SHIFT, VK_CONTROL, VK_MENU}) InjectKey(key, false);
    Pump();
    DestroyAcceleratorTable(table);
    DestroyWindow(window);
  }
  // Handles messages until the queue is empty. One that an accelerator took must not be dispatched
  // as well. TranslateMessage turns the other key presses into characters, which the accelerator
  // for the character q needs.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorA(window, table, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The modifiers are already up again when Pump runs, so the match has to go by the keys as they
  // were at the time of each message. Ctrl+N would otherwise be seen as N alone.
  void Press(std::initializer_list<UINT> modifiers, UINT key) {
    for (UINT modifier : modifiers) InjectKey(modifier, true);
    InjectKey(key, true);
    InjectKey(key, false);
    for (UINT modifier : modifiers) InjectKey(modifier, false);
    Pump();
  }
  static inline std::vector<WPARAM> commands;
  static inline std::vector<UINT> inits;
  static inline bool grayWhenAsked = false;
  HWND window;
  HACCEL table;
};

TEST_F(AcceleratorFixture, KeysWithTheirModifiersSendCommands) {
  struct Case {
    const char* what;
    std::initializer_list<UINT> modifiers;
    UINT key;
    std::vector<WPARAM> commands;
  };
  // The modifiers must match exactly: Shift beside Ctrl keeps Ctrl+N from firing. The entry for q
  // is matched as a character, so pressing Q without Shift gives it.
  const Case cases[] = {
      {"Ctrl+N", {VK_CONTROL}, 'N', {MAKEWPARAM(57600, 1)}},
      {"N alone", {}, 'N', {}},
      {"Ctrl+Shift+N is another key", {VK_CONTROL, VK_SHIFT}, 'N', {}},
      {"F1", {}, VK_F1, {MAKEWPARAM(57667, 1)}},
      {"Shift+Delete", {VK_SHIFT}, VK_DELETE, {MAKEWPARAM(57632, 1)}},
      {"Delete alone", {}, VK_DELETE, {}},
      {"Ctrl+Alt+Z", {VK_CONTROL, VK_MENU}, 'Z', {MAKEWPARAM(57643, 1)}},
      {"the character q", {}, 'Q', {MAKEWPARAM(57665, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    Press(c.modifiers, c.key);
    EXPECT_EQ(commands, c.commands);
  }
}

TEST_F(AcceleratorFixture, ACommandOnTheMenuBarAsksTheMenuFirst) {
  // Menu 118 holds New (57600) under File; F1 (57667) is on no menu.
  HMENU bar = LoadMenuA(Program(), MAKEINTRESOURCEA(118));
  ASSERT_TRUE(SetMenu(window, bar));
  // The order counts: first the bar is asked, then the popup that holds the command.
  const std::vector<UINT> asked = {WM_INITMENU, WM_INITMENUPOPUP};
  struct Case {
    const char* what;
    std::function<void()> before;
    UINT key;
    std::vector<WPARAM> commands;
    std::vector<UINT> inits;
  };
  // The menu is asked only about commands it holds, so F1 brings no menu messages and goes through
  // even when minimized. A minimized window still gets the menu messages for Ctrl+N, but no
  // command follows.
  const Case cases[] = {
      {"an enabled item", [] {}, 'N', {MAKEWPARAM(57600, 1)}, asked},
      {"a command on no menu", [] {}, VK_F1, {MAKEWPARAM(57667, 1)}, {}},
      {"grayed while the menu is asked", [] { grayWhenAsked = true; }, 'N', {}, asked},
      {"a grayed item", [bar] { EnableMenuItem(bar, 57600, MF_GRAYED); }, 'N', {}, asked},
      {"a minimized window takes no menu command", [this] { ShowWindow(window, SW_MINIMIZE); }, 'N', {}, asked},
      {"but other commands", [this] { ShowWindow(window, SW_MINIMIZE); }, VK_F1, {MAKEWPARAM(57667, 1)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the case before did: the grayed item, the minimized window and the flag. The
    // records are cleared after before() has run, so messages from its own steps don't count.
    EnableMenuItem(bar, 57600, MF_ENABLED);
    ShowWindow(window, SW_RESTORE);
    SetFocus(window);
    Pump();
    grayWhenAsked = false;
    c.before();
    commands.clear();
    inits.clear();
    Press(c.key == 'N' ? std::initializer_list<UINT>{VK_CONTROL} : std::initializer_list<UINT>{}, c.key);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(inits, c.inits);
  }
}

TEST_F(AcceleratorFixture, MadeFromRowsAndRefusedWhenGone) {
  ACCEL rows[] = {{FVIRTKEY | FSHIFT, VK_F4, 7}};
  HACCEL made = CreateAcceleratorTableA(rows, 1);
  ASSERT_TRUE(made);
  // Built by hand and passed three times. It is the same message each time, so the answers differ
  // just by the Shift key and by the table being there.
  MSG msg{window, WM_KEYDOWN, VK_F4, 0, 0, {}};
  EXPECT_EQ(TranslateAcceleratorA(window, made, &msg), 0);  // Shift is up
  InjectKey(VK_SHIFT, true);
  Pump();
  EXPECT_EQ(TranslateAcceleratorA(window, made, &msg), 1);
  // The command has arrived without a Pump in between, so it is sent straight to the window
  // procedure and not queued.
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(7, 1)});
  EXPECT_TRUE(DestroyAcceleratorTable(made));
  EXPECT_FALSE(DestroyAcceleratorTable(made));
  EXPECT_EQ(TranslateAcceleratorA(window, made, &msg), 0);
  EXPECT_FALSE(CreateAcceleratorTableA(rows, 0));
  EXPECT_FALSE(LoadAcceleratorsA(Program(), MAKEINTRESOURCEA(129)));
}

// Top row red, green, grey 192, blue; bottom row white.
const COLORREF kFourColours[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(192, 192, 192), RGB(0, 0, 255)},
                                     {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                      RGB(255, 255, 255)}};

// Draws nothing, just reads the 4 by 2 pixels through a memory DC. The bitmap must not be selected
// elsewhere, and it is taken out again at the end so that the caller can delete it.
void ExpectFourColours(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(GetPixel(dc, x, y), kFourColours[y][x]);
    }
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
}

TEST(ResourceBitmaps, LoadedAsDeviceBitmapsAndSections) {
  struct Case {
    const char* what;
    HBITMAP bitmap;
    int bitsPerPixel;
    bool section;
  };
  // A section keeps the resource's own 8 bits per pixel, while the other ways of loading give 32.
  // The colours read back must be the same either way. LR_LOADMAP3DCOLORS maps grey 192 to the 3D
  // face colour, so that row passes as long as this colour is also 192.
  const Case cases[] = {
      {"LoadBitmapA", LoadBitmapA(Program(), MAKEINTRESOURCEA(136)), 32, false},
      {"by name", LoadBitmapA(Program(), "toolbar"), 32, false},
      {"LoadImageA", HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 0, 0, 0).raw()), 32, false},
      {"DIB section", HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION).raw()),
       8, true},
      {"3D colours", HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS).raw()),
       32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.bitmap);
    DIBSECTION info{};
    // The answered size tells the two kinds apart: a section fills the whole DIBSECTION, a device
    // bitmap just the BITMAP at its start.
    int size = GetObjectA(c.bitmap, sizeof info, &info);
    EXPECT_EQ(size, c.section ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.dsBm.bmWidth, 4);
    EXPECT_EQ(info.dsBm.bmHeight, 2);
    EXPECT_EQ(info.dsBm.bmBitsPixel, c.bitsPerPixel);
    ExpectFourColours(c.bitmap);
    DeleteObject(c.bitmap);
  }
  EXPECT_FALSE(LoadBitmapA(Program(), MAKEINTRESOURCEA(137)));
  EXPECT_FALSE(LoadImageA(Program(), MAKEINTRESOURCEA(7), IMAGE_BITMAP, 0, 0, 0));  // raw data, not a bitmap
}

TEST(ResourceBitmaps, StretchedToTheAskedSize) {
  HBITMAP bitmap = HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 8, 4, 0).raw());
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 4);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  // Width and height double, so each source pixel covers 2 by 2. Column 7 comes from source column
  // 3, the blue one, and row 3 from source row 1, the white one.
  EXPECT_EQ(GetPixel(dc, 7, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(255, 255, 255));
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// A memory bitmap filled with grey, to draw icons on.
struct IconCanvas {
  // dc and bitmap have their initialisers below, which run before this body, so both exist when
  // the bitmap is selected.
  IconCanvas() {
    SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    HBRUSH grey = CreateSolidBrush(kGrey);
    FillRect(dc, &all, grey);
    DeleteObject(grey);
  }
  ~IconCanvas() {
    // The DC goes first, because a bitmap can't be deleted while it is selected into one.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // Differs from the icon's colours, so a grey pixel means that the icon left it alone.
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
};

TEST(ResourceIcons, DrawnThroughTheirMask) {
  // The icon: top left clear, top right red, bottom left green, bottom right blue.
  struct Case {
    const char* what;
    HICON icon;
    // The edge length expected on the canvas. DrawIconEx is called with width and height 0, which
    // means the icon's own size, or the system size with DI_DEFAULTSIZE.
    int drawnSize;
    UINT flags;
    bool shared;
  };
  const Case cases[] = {
      {"own size", HICON(LoadImageA(Program(), MAKEINTRESOURCEA(1), IMAGE_ICON, 0, 0, 0).raw()), 2, DI_NORMAL, false},
      {"asked size", HICON(LoadImageA(Program(), MAKEINTRESOURCEA(1), IMAGE_ICON, 8, 8, 0).raw()), 8, DI_NORMAL, false},
      {"shared", HICON(LoadImageA(Program(), MAKEINTRESOURCEA(1), IMAGE_ICON, 8, 8, LR_SHARED).raw()), 8, DI_NORMAL,
       true},
      {"LoadIconA at the system size", LoadIconA(Program(), MAKEINTRESOURCEA(1)), 32, DI_NORMAL | DI_DEFAULTSIZE,
       true},
      {"cursor", LoadCursorA(Program(), MAKEINTRESOURCEA(2)), 32, DI_NORMAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.icon);
    IconCanvas canvas;
    ASSERT_TRUE(DrawIconEx(canvas.dc, 4, 4, c.icon, 0, 0, 0, nullptr, c.flags));
    // For the 8 pixel icon drawn at 4 this is 4 + 8 - 1 = 11. At 32 it is 35, and the pixel after
    // it, 36, still lies on the 40 pixel canvas.
    int last = 4 + c.drawnSize - 1;
    EXPECT_EQ(GetPixel(canvas.dc, 4, 4), IconCanvas::kGrey);
    EXPECT_EQ(GetPixel(canvas.dc, last, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 4, last), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, last, last), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, last + 1, last + 1), IconCanvas::kGrey);
    // The first destroy succeeds for both kinds. An unshared icon is then gone, so the second
    // destroy and the drawing fail.
    EXPECT_TRUE(DestroyIcon(c.icon));
    // A shared one outlives every destroy and is the one answered again.
    EXPECT_EQ(DestroyIcon(c.icon), c.shared);
    EXPECT_EQ(DrawIconEx(canvas.dc, 0, 0, c.icon, 0, 0, 0, nullptr, DI_NORMAL), c.shared);
  }
  // These two loads come after the destroys in the loop and still give the same handles. The last
  // one asks for 16 instead of 8 pixels and gets another icon.
  EXPECT_EQ(LoadIconA(Program(), MAKEINTRESOURCEA(1)), cases[3].icon);
  EXPECT_EQ(LoadCursorA(Program(), MAKEINTRESOURCEA(2)), cases[4].icon);
  EXPECT_NE(HICON(LoadImageA(Program(), MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, LR_SHARED).raw()), cases[2].icon)
      << "each size is its own";
}

TEST(ResourceBitmaps, SharedOnesAreOneHandlePerResourceAndFlags) {
  auto shared = [](UINT flags) {
    return HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 0, 0, flags | LR_SHARED).raw());
  };
  const HBITMAP first = shared(0);
  ASSERT_TRUE(first);
  // Deleting reports success but leaves a shared bitmap in place: the next load gives the same
  // handle, and its pixels are still there.
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_EQ(shared(0), first);
  ExpectFourColours(first);
  EXPECT_NE(HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(136), IMAGE_BITMAP, 0, 0, 0).raw()), first);

  // The flags belong to what identifies a shared bitmap, so the version with mapped colours has a
  // handle of its own.
  const HBITMAP mapped = shared(LR_LOADMAP3DCOLORS);
  EXPECT_NE(mapped, first);
  EXPECT_EQ(shared(LR_LOADMAP3DCOLORS), mapped);
  EXPECT_FALSE(HBITMAP(LoadImageA(Program(), MAKEINTRESOURCEA(137), IMAGE_BITMAP, 0, 0, LR_SHARED).raw()));
}

TEST(ResourceIcons, DrawIconUsesTheSystemSize) {
  HICON icon = HICON(LoadImageA(Program(), MAKEINTRESOURCEA(1), IMAGE_ICON, 0, 0, 0).raw());
  IconCanvas canvas;
  ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));
  // The 2 by 2 icon is stretched to 32 by 32, so each of its pixels covers 16 by 16. The last one
  // ends at 31,31, and 15,15 is the far corner of the clear one.
  EXPECT_EQ(GetPixel(canvas.dc, 31, 31), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 15, 15), IconCanvas::kGrey);
  DestroyIcon(icon);
}

TEST(ResourceIcons, SystemIconsAndCursorsAreShared) {
  const LPCSTR icons[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
  const LPCSTR cursors[] = {IDC_ARROW, IDC_WAIT, IDC_APPSTARTING, IDC_HELP, IDC_NO, IDC_SIZEALL, IDC_IBEAM};
  for (bool cursor : {false, true}) {
    // Both lists become vectors because the arrays differ in length, 5 and 7, and the two sides of
    // the conditional need one type.
    for (LPCSTR id : cursor ? std::vector<LPCSTR>(std::begin(cursors), std::end(cursors))
                            : std::vector<LPCSTR>(std::begin(icons), std::end(icons))) {
      SCOPED_TRACE(reinterpret_cast<uintptr_t>(id));
      HICON first = cursor ? LoadCursorA(nullptr, id) : LoadIconA(nullptr, id);
      ASSERT_TRUE(first);
      // Destroying a system icon or cursor succeeds but doesn't end it, as the next load must give
      // the same handle.
      EXPECT_TRUE(DestroyIcon(first));
      EXPECT_EQ(cursor ? LoadCursorA(nullptr, id) : LoadIconA(nullptr, id), first);
    }
  }
  EXPECT_NE(LoadIconA(nullptr, IDI_HAND), LoadIconA(nullptr, IDI_QUESTION));
  // The arrow's tip is its hot spot and is drawn in black.
  IconCanvas canvas;
  ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, LoadCursorA(nullptr, IDC_ARROW)));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 20, 2), IconCanvas::kGrey);
}

TEST(ResourceIcons, MissingOnesAnswerNull) {
  EXPECT_FALSE(LoadIconA(Program(), MAKEINTRESOURCEA(99)));
  EXPECT_FALSE(LoadCursorA(Program(), MAKEINTRESOURCEA(1)));  // an icon, not a cursor
  // Without a module only the system's cursors are searched, so an id from the program's own
  // resources isn't found.
  EXPECT_FALSE(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)));
  EXPECT_FALSE(LoadIconA(Program(), MAKEINTRESOURCEA(136)));  // a bitmap
  // 7 is none of the image types, which are bitmap, icon and cursor, so the call fails although
  // resource 1 exists.
  EXPECT_FALSE(LoadImageA(Program(), MAKEINTRESOURCEA(1), 7, 0, 0, 0));
}

}  // namespace
