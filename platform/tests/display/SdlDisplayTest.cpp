// The SDL display on an X server of its own: input from the window and from
// the injection calls reaches windows, and the window shows the desktop.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/tests/helpers/MissingTool.h"
#include "platform/tests/helpers/TestsOfFile.h"
#include "platform/window.h"
#include "platform/tests/helpers/XServer.h"

// The session bus library SDL starts keeps a buffer it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Recorder appends to both lists while messages are pumped, and the fixture clears them at the end
// of its SetUp, so a test sees just what it caused itself.
std::vector<Seen> seen;
std::vector<std::string> dropped;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // Recorded input still goes on to DefWindowProcA below, so the usual default handling takes
      // place.
      seen.push_back(Seen{message, wParam, lParam});
      break;
    case WM_CLOSE:
      seen.push_back(Seen{message, wParam, lParam});
      // Passing WM_CLOSE on would destroy the window; returning here keeps it for TearDown.
      return 0;
    case WM_DROPFILES: {
      HDROP drop(static_cast<uint32_t>(wParam));
      // The index 0xFFFFFFFF asks for the number of files instead of a name.
      for (UINT i = 0; i < DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0); ++i) {
        char name[256];
        DragQueryFileA(drop, i, name, sizeof name);
        dropped.emplace_back(name);
      }
      // The receiver of WM_DROPFILES has to release the drop's memory, and the names are copied by
      // now.
      DragFinish(drop);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Pumps for a while, so the X server and SDL have answered.
void PumpFor(DWORD milliseconds) {
  // The unsigned difference from this start stays right when the tick count wraps: from 0xFFFFFFF0
  // to 0x10 is 32 milliseconds.
  DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_CHAR and WM_SYSCHAR for translated keys come from this call, so the typing tests depend
      // on it.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // With no handles to wait for, this sleeps until input comes or 5 milliseconds pass, which
    // keeps the loop from spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < milliseconds);
}

std::vector<UINT> Messages() {
  std::vector<UINT> out;
  for (const Seen& s : seen) out.push_back(s.message);
  return out;
}

SDL_Window* HostWindow() {
  // SDL window ids start at 1, as 0 means no window. The search goes by title because the tests
  // never receive the window directly.
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), "Corvane") == 0) return window;
  }
  return nullptr;
}

// The event comes by value, so callers can change and push theirs again. A failed assertion here
// leaves Push but doesn't stop the calling test.
void Push(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// One X server for the whole program, as the display opens once per
// process. SDL keeps its connection to the end; nothing pumps once the
// server is gone.
class XEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A global environment is set up whichever tests were chosen, so this returns before starting
    // a server that no test here would use.
    if (!RunsTestsOf(__FILE__)) return;
    std::string program = FindOnPath("Xvfb");
    if (program.empty()) return;
    // Set before the server starts, so the fixture can tell a missing program from one that was
    // found but failed to start.
    installed = true;
    display = server_.Start(program);
    if (display.empty()) return;
    // These settings must be in place before the fixture makes its first window, which is when the
    // tests expect the display to open. Removing the Wayland variable leaves the X server as the
    // one on offer.
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("CORV_DISPLAY", "sdl", 1);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Recorder;
    // ShownAt looks for this red to tell the test window from the desktop around it.
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    windowClass.lpszClassName = "SdlRecorder";
    RegisterClassA(&windowClass);
  }
  void TearDown() override { server_.Stop(); }

  static bool installed;
  static std::string display;

 private:
  XServer server_;
};
bool XEnvironment::installed = false;
std::string XEnvironment::display;
// GoogleTest takes ownership of the environment. Registering it from a namespace-scope initializer
// puts it in place before the tests run.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new XEnvironment);

// A red popup at (40, 30), 200 by 100, with the focus.
class SdlDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XEnvironment::installed) SKIP_OR_FAIL_WITHOUT("Xvfb");
    ASSERT_FALSE(XEnvironment::display.empty()) << "Xvfb did not start";
    window_ = CreateWindowExA(0, "SdlRecorder", "", WS_POPUP | WS_VISIBLE, 40, 30, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    SetFocus(window_);
    // The host window is looked up after pumping, to give the display time to open and draw.
    PumpFor(100);
    host_ = HostWindow();
    ASSERT_NE(host_, nullptr) << "the SDL display did not open";
    // Creating and focusing the window can send messages of its own, so the lists are cleared
    // last.
    seen.clear();
    dropped.clear();
  }
  void TearDown() override {
    // TearDown also runs when SetUp skipped or failed before the window was made.
    if (window_) DestroyWindow(window_);
    PumpFor(20);
  }

  // The pixel the X server shows at a point of the host window.
  COLORREF ShownAt(int x, int y) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's version filled in first and fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(host_, &info)) return CLR_INVALID;
    // A separate connection asks the server what the window really holds, independent of SDL's own
    // buffers.
    Display* x11 = XOpenDisplay(XEnvironment::display.c_str());
    if (x11 == nullptr) return CLR_INVALID;
    XImage* image = XGetImage(x11, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    COLORREF color = CLR_INVALID;
    if (image != nullptr) {
      unsigned long pixel = XGetPixel(image, 0, 0);
      // The pixel is read as 0xRRGGBB while a COLORREF keeps red in the low byte, so 0xFF0000
      // becomes 0x0000FF.
      color = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      XDestroyImage(image);
    }
    XCloseDisplay(x11);
    return color;
  }

  HWND window_;
  SDL_Window* host_ = nullptr;
};

struct ClickCase {
  const char* name;
  std::function<void(SDL_Window*)> click;
};

// Both sources of a click run through the same test, so injected and host input must give the same
// messages.
class SdlDisplayClicks : public SdlDisplay, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SdlDisplayClicks, AClickAt50By40ReachesTheWindowThere) {
  GetParam().click(host_);
  PumpFor(50);
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // The popup has no border and starts at (40, 30), so screen point (50, 40) is (10, 10) in its
  // client area. The assertion above guards this index.
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(10, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SdlDisplayClicks,
    ::testing::Values(ClickCase{"Injected",
                                [](SDL_Window*) {
                                  // The button calls carry no position, so the move must come
                                  // first.
                                  InjectMouseMove(50, 40);
                                  InjectMouseButton(MouseButton::Left, true);
                                  InjectMouseButton(MouseButton::Left, false);
                                }},
                      ClickCase{"FromTheHostWindow",
                                [](SDL_Window* host) {
                                  SDL_Event event{};
                                  // The event names the host window, whose coordinates are desktop
                                  // coordinates: the point is given as (50, 40), not relative to
                                  // the popup.
                                  event.button.windowID = SDL_GetWindowID(host);
                                  event.button.button = SDL_BUTTON_LEFT;
                                  event.button.x = 50;
                                  event.button.y = 40;
                                  event.type = SDL_MOUSEBUTTONDOWN;
                                  event.button.state = SDL_PRESSED;
                                  Push(event);
                                  event.type = SDL_MOUSEBUTTONUP;
                                  event.button.state = SDL_RELEASED;
                                  Push(event);
                                }}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(SdlDisplay, TheWindowShowsTheDesktopAndFollowsItsSize) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(host_, &width, &height);
  EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
  // The popup covers x 40 to 239 and y 30 to 129, so (45, 35) is inside it and (300, 300) is bare
  // desktop.
  EXPECT_EQ(ShownAt(45, 35), RGB(255, 0, 0));
  EXPECT_EQ(ShownAt(300, 300), GetSysColor(COLOR_BACKGROUND));

  ASSERT_TRUE(SetDesktopSize(800, 600));
  // The host window follows the new size during pumping, so its size is read after this.
  PumpFor(100);
  SDL_GetWindowSize(host_, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(ShownAt(45, 35), RGB(255, 0, 0));
  EXPECT_EQ(ShownAt(700, 500), GetSysColor(COLOR_BACKGROUND));
  // The desktop size outlasts this test, so it is set to 1280 by 800 for those that follow.
  ASSERT_TRUE(SetDesktopSize(1280, 800));
}

// The pressed state follows from the type, so the two can't disagree. Modifiers travel in the
// event itself, as no real key is held down.
SDL_Event KeyEvent(SDL_Window* host, Uint32 type, SDL_Keycode key, SDL_Scancode place, Uint16 modifiers = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = SDL_GetWindowID(host);
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = place;
  event.key.keysym.mod = modifiers;
  return event;
}

TEST_F(SdlDisplay, TypedTextArrivesOnceBesideTheKeys) {
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
  // SDL reports a letter twice, as a key and as text. The test wants one WM_CHAR from the pair,
  // between the key's press and release.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(host_);
  std::strcpy(text.text.text, "a");
  Push(text);
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
  // Backspace types no text on the host; its character comes from the key.
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
  PumpFor(50);
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  // Key messages carry the virtual key, which for letters is the capital; WM_CHAR carries the
  // typed character.
  EXPECT_EQ(seen[0].wParam, WPARAM{'A'});
  EXPECT_EQ(seen[1].wParam, WPARAM{'a'});
  EXPECT_EQ(seen[4].wParam, WPARAM{VK_BACK});
}

// Alt and a letter as the host sends them: the key's text comes after its
// press, and by the time it is read the host may hold no Alt any more.
struct AltCase {
  const char* name;
  SDL_Scancode alt;
  Uint16 held;
  std::vector<UINT> messages;
  // Index in messages of the entry whose wParam must be the typed letter: the WM_SYSCHAR for left
  // Alt, the WM_CHAR for right Alt.
  size_t typedAt;
};

class SdlDisplayAlt : public SdlDisplay, public ::testing::WithParamInterface<AltCase> {};

TEST_P(SdlDisplayAlt, ALetterTypedWithAltArrivesOnce) {
  const AltCase& c = GetParam();
  // The key code is left Alt's in both cases; the scancode and held modifiers tell the sides
  // apart.
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_LALT, c.alt, c.held));
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, c.held));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(host_);
  std::strcpy(text.text.text, "f");
  Push(text);
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_f, SDL_SCANCODE_F, c.held));
  // No modifiers are passed here, since Alt is no longer held once it is released.
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_LALT, c.alt));
  PumpFor(50);
  ASSERT_EQ(Messages(), c.messages);
  EXPECT_EQ(seen[c.typedAt].wParam, WPARAM{'f'});
}

INSTANTIATE_TEST_SUITE_P(
    Alts, SdlDisplayAlt,
    ::testing::Values(
        // Left Alt: a menu character only, never typed text as well.
        AltCase{"Left", SDL_SCANCODE_LALT, KMOD_LALT,
                {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}, 2},
        // Right Alt types what the host's layout gives as well.
        AltCase{"Right", SDL_SCANCODE_RALT, KMOD_RALT,
                {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_CHAR, WM_SYSKEYUP, WM_SYSKEYUP}, 3}),
    [](const ::testing::TestParamInfo<AltCase>& info) { return std::string(info.param.name); });

TEST_F(SdlDisplay, FilesDropLandOnTheWindowUnderTheMouse) {
  // A window gets WM_DROPFILES once it has asked to accept files.
  DragAcceptFiles(window_, TRUE);
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(host_, &left, &top);
  // The drop events pushed below carry no position, so the real pointer is moved first. Desktop
  // point (100, 60) lies inside the popup, and the pump lets the move arrive before the drop.
  SDL_WarpMouseGlobal(left + 100, top + 60);
  PumpFor(50);
  SDL_Event drop{};
  drop.drop.windowID = SDL_GetWindowID(host_);
  drop.type = SDL_DROPBEGIN;
  Push(drop);
  for (const char* name : {"/tmp/first.png", "/tmp/second.gif"}) {
    drop.type = SDL_DROPFILE;
    // The receiver of a file drop event frees the name with SDL_free, so each event gets its own
    // SDL allocation.
    drop.drop.file = SDL_strdup(name);
    Push(drop);
  }
  drop.type = SDL_DROPCOMPLETE;
  // The last name was handed over with the previous event, so the pointer is cleared before the
  // event is used again.
  drop.drop.file = nullptr;
  Push(drop);
  PumpFor(50);
  // Recorder adds up names from every WM_DROPFILES, so this checks the files and their order, not
  // how many messages brought them.
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/first.png", "/tmp/second.gif"}));
}

std::string ClipboardText() {
  if (!OpenClipboard(HWND())) return "(not open)";
  // The handle still belongs to the clipboard, so the text is copied out and the block is unlocked
  // but not freed.
  HANDLE data = GetClipboardData(CF_TEXT);
  std::string text;
  if (data) {
    text = static_cast<const char*>(GlobalLock(HGLOBAL(data.raw())));
    GlobalUnlock(HGLOBAL(data.raw()));
  }
  CloseClipboard();
  return text;
}

TEST_F(SdlDisplay, ClipboardTextCrossesToTheHostAndBack) {
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  const char ours[] = "from the desktop";
  // The size counts the terminating zero, which CF_TEXT needs: 16 characters make 17 bytes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof ours);
  std::memcpy(GlobalLock(block), ours, sizeof ours);
  GlobalUnlock(block);
  // The clipboard owns the block once this succeeds, so it isn't freed here.
  SetClipboardData(CF_TEXT, HANDLE(block.raw()));
  CloseClipboard();
  PumpFor(50);
  char* host = SDL_GetClipboardText();
  EXPECT_STREQ(host, ours);
  SDL_free(host);

  SDL_SetClipboardText("from the host");
  SDL_Event update{};
  // The update event is pushed by hand, so the test doesn't depend on SDL announcing its own
  // change.
  update.type = SDL_CLIPBOARDUPDATE;
  Push(update);
  PumpFor(50);
  EXPECT_EQ(ClipboardText(), "from the host");
}

TEST_F(SdlDisplay, KeysHeldWhenTheWindowLosesTheFocusAreLetGo) {
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  PumpFor(20);
  // The high bit says the key is down now. Without this check the test could pass with Shift never
  // pressed.
  ASSERT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID(host_);
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(lost);
  PumpFor(20);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  // No release was ever pushed, so the WM_KEYUP can come only from losing the focus.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(SdlDisplay, TheSaveChordSavesTheDesktopAndReachesNoWindow) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "corv-chord-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path before = fs::current_path();
  // The picture goes to the working folder, which must stay switched until the pump has handled
  // the pushed keys.
  fs::current_path(pattern);
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LSHIFT));
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_F12, SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LSHIFT));
  // Without both modifiers F12 is an ordinary key.
  Push(KeyEvent(host_, SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12, KMOD_LCTRL));
  Push(KeyEvent(host_, SDL_KEYUP, SDLK_F12, SDL_SCANCODE_F12, KMOD_LCTRL));
  PumpFor(50);
  fs::current_path(before);
  size_t pictures = 0;
  for (const auto& entry : fs::directory_iterator(pattern)) pictures += entry.path().extension() == ".png" ? 1 : 0;
  fs::remove_all(pattern);
  EXPECT_EQ(pictures, 1u);
  // This one pair belongs to the second F12, pressed with Ctrl alone. The chord's release must be
  // kept back as well as its press, or a stray WM_KEYUP would show here.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(SdlDisplay, ClosingTheHostWindowAsksTheWindowsToClose) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  PumpFor(20);
  // Recorder doesn't pass WM_CLOSE on, so the window is still there for TearDown to destroy.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE}));
}

// Converts through the window itself, so the test needn't know how wide the frame's border and
// caption are.
POINT ScreenPoint(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  return at;
}

unsigned SetWaitCursor(void*) {
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return 0;
}

// A frame holding an edit field and a window whose class cursor is the
// program's own; the host's pointer follows what the mouse is over.
TEST_F(SdlDisplay, TheHostPointerFollowsTheCursorWindowsSet) {
  // Not shared, so that destroying it below is real.
  HCURSOR own = HCURSOR(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE).raw());
  ASSERT_TRUE(own);
  WNDCLASSA ownClass{};
  ownClass.lpfnWndProc = DefWindowProcA;
  // Default handling shows a window's class cursor over its client area, so moving onto the child
  // is enough to bring up this one.
  ownClass.hCursor = own;
  ownClass.lpszClassName = "SdlOwnCursor";
  RegisterClassA(&ownClass);
  HWND frame = CreateWindowExA(0, "SdlRecorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24, frame, HMENU(1u), nullptr, nullptr);
  CreateWindowExA(0, "SdlOwnCursor", "", WS_CHILD | WS_VISIBLE, 150, 10, 100, 50, frame, HMENU(2u), nullptr, nullptr);
  PumpFor(20);

  auto pointerAt = [](POINT at) {
    // Nothing is pumped between the move and the query, so the pointer must have changed by the
    // time the injection returns.
    InjectMouseMove(at.x, at.y);
    return SDL_GetCursor();
  };
  SDL_Cursor* inEdit = pointerAt(ScreenPoint(edit, 20, 10));
  // The frame's left edge is at x 300 and it spans y 200 to 499, so this point is on its sizing
  // border.
  SDL_Cursor* onEdge = pointerAt(POINT{301, 350});
  // The child spans x 150 to 249 and y 10 to 59 in the frame's client area, so (200, 30) is over
  // it.
  SDL_Cursor* onOwn = pointerAt(ScreenPoint(frame, 200, 30));
  EXPECT_NE(inEdit, SDL_GetDefaultCursor());
  EXPECT_NE(onEdge, inEdit);
  EXPECT_NE(onOwn, inEdit);
  EXPECT_NE(onOwn, onEdge);
  EXPECT_NE(onOwn, SDL_GetDefaultCursor());
  // Each cursor is made into a pointer once.
  EXPECT_EQ(pointerAt(ScreenPoint(edit, 50, 5)), inEdit);

  // No cursor hides the pointer.
  SetCursor(nullptr);
  // SDL_QUERY reads whether the pointer is shown without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SetCursor(own);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // Hiding and showing again must bring back the same pointer, not a newly made one.
  EXPECT_EQ(SDL_GetCursor(), onOwn);

  // Another thread's cursor shows at the next serve.
  HANDLE thread(static_cast<uint32_t>(_beginthreadex(nullptr, 0, SetWaitCursor, nullptr, 0, nullptr)));
  // Once the thread has ended its SetCursor call has been made, so the pump below is sure to come
  // after it.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  PumpFor(30);
  SDL_Cursor* waiting = SDL_GetCursor();
  EXPECT_NE(waiting, onOwn);
  EXPECT_NE(waiting, SDL_GetDefaultCursor());

  // A destroyed cursor's pointer goes with it.
  SetCursor(own);
  // The cursor is destroyed while it is the current one, so the display must fall back to SDL's
  // default pointer.
  ASSERT_TRUE(DestroyIcon(own));
  PumpFor(30);
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  // The fixture destroys just its own popup, so the frame goes here and takes its child windows
  // with it.
  DestroyWindow(frame);
}

}  // namespace
