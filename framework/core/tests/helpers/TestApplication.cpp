// A program built on the framework the way the real one is: single
// instance with the hand-over of its command line, and an MDI frame whose
// documents paint one solid colour each. It prints one line per event on
// standard output and obeys commands on standard input, one per line:
//   minimise, quit, quit-slowly (ends the loop, then waits for "go" while
//   shutting down), die (ends at once, holding the instance mutex),
//   new <red|blue>, modify (the active document), report (the document
//   windows and the File menu, then "end"), shot <path> (the desktop as PNG),
//   key <[ctrl+][shift+][alt+]name>, type <text>, wait <caption>,
//   click <caption> <control id> (input injected into this desktop),
//   rect <caption> (a shown window's rectangle), ask (a question box that
//   may remember its answer). Shortcuts come from its key file "CorvTest.key".
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/app/Application.h"
#include "framework/core/commands/CmdTarget.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/keys/ShortcutInstall.h"
#include "framework/core/keys/ShortcutKeys.h"
#include "framework/core/mdi/DlgAbout.h"
#include "framework/core/mdi/DlgFile.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIDoc.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/mdi.h"
#include "platform/menus.h"

namespace {

// Runs a small MDI program that a driver process steers through pipes. InitInstance builds the
// frame and starts a thread that reads standard input. Commands that touch the windows are posted
// to the frame as kCommand and run on the UI thread, while injected input and waiting for windows
// stay on the reader thread. A second instance instead finds the running frame and sends it its
// command line. On the way out the windows go first, and the reader thread is joined last.
constexpr const char kFrameClass[] = "CorvTest.Frame";
constexpr const char kDocClass[] = "CorvTest.Doc";
// wParam carries the sender's process id and lParam an address in the sender's memory, not in the
// receiver's.
constexpr UINT MsgInstanceCmdLine = 2386;
constexpr UINT MsgInstanceQuery = 2387;
// wParam holds a Command; lParam is 0 or a std::string made with new, which OnCommand deletes.
constexpr UINT kCommand = WM_APP + 1;
// Document windows are numbered from here upward, so menu command ids have to stay below it.
constexpr UINT kFirstChild = 0xFF00;
constexpr UINT kCmdNew = 57600;
constexpr UINT kCmdOpen = 57601;
constexpr UINT kCmdAbout = 57664;

constexpr uint32_t kQuestionBoxId = 7;

enum Command : WPARAM { kMinimise = 1, kQuit = 3, kNewRed, kNewBlue, kModify, kReport, kShot, kAsk };

// The commands the key file may name.
const CmdTableEntry kCommandNames[] = {
    {"FileNew", kCmdNew, 0}, {"FileOpen", kCmdOpen, 0}, {"HelpAbout", kCmdAbout, 0}, {"", kCmdTableEnd, 0}};

// Called from both the UI thread and the reader thread; one printf call per line keeps their lines
// whole. The flush matters because output to a pipe is buffered, and a driver would otherwise wait
// for a line already printed.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Left, top, right, bottom: a window at 40,40 of 640 by 480 gives "40 40 680 520".
std::string Rect(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

class ColorDoc : public MDIDoc {
 public:
  explicit ColorDoc(COLORREF color) : color(color) {}
  // InitApplication also calls this on a temporary document, so it must not depend on an open
  // window.
  Status GetWindowClassInfo(WindowClassInfo& info) override {
    info.typeName = "Picture";
    info.className = kDocClass;
    return 0;
  }
  const COLORREF color;
};

class ColorView : public MDIChildWin {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Claims the background is erased, since WM_PAINT fills the whole client area; this avoids a
    // flash of another colour.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      // BeginPaint also validates the area; without the pair the system would keep sending
      // WM_PAINT.
      const HDC dc = BeginPaint(window, &paint);
      RECT area{};
      GetClientRect(window, &area);
      // The cast holds because NewDocument, which creates these views, opens them on a ColorDoc.
      // Without a document the view paints grey.
      auto* document = static_cast<ColorDoc*>(GetDoc());
      const HBRUSH brush = CreateSolidBrush(document ? document->color : RGB(128, 128, 128));
      FillRect(dc, &area, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    return MDIChildWin::WindowProc(window, message, wParam, lParam);
  }
};

class Frame : public MDIFrame {
 public:
  LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case MsgInstanceQuery:
        // A nonzero answer tells a second instance that this frame is alive and takes command
        // lines; see ActivatePrevInstance.
        return 1;
      case MsgInstanceCmdLine:
        return ReadCommandLine(static_cast<DWORD>(wParam), reinterpret_cast<const char*>(lParam));
      case WM_SIZE:
        // SIZE_RESTORED also comes with ordinary resizing, so "restored" is printed only after a
        // minimise was seen. In both cases the message goes on to the base class.
        if (wParam == SIZE_RESTORED && m_minimised) {
          m_minimised = false;
          Say("restored");
        } else if (wParam == SIZE_MINIMIZED) {
          m_minimised = true;
          Say("minimised");
        }
        break;
      case kCommand:
        OnCommand(wParam, reinterpret_cast<std::string*>(lParam));
        return 0;
      case WM_COMMAND:
        // Commands that OnMenuCommand does not know, such as exit, cascade and tile, fall through
        // to MDIFrame::FrameProc.
        if (OnMenuCommand(LOWORD(wParam))) return 0;
        break;
      case kMsgShortcutCommand:
        // The result tells the sender whether the shortcut's command was handled.
        return OnMenuCommand(static_cast<UINT>(wParam)) ? 1 : 0;
      case MsgOpenRecentFile:
        Say(std::string("recent ") + reinterpret_cast<const String*>(lParam)->c_str());
        OpenFile(reinterpret_cast<const String*>(lParam)->c_str());
        return 0;
      case WM_CLOSE:
        // The loop ends only if the documents agree to close. The message stops here either way,
        // so the window lives on until ExitInstance closes it.
        if (CloseAllDocs(0, 0) == MDIDoc::kMayClose) PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return MDIFrame::FrameProc(window, message, wParam, lParam);
  }
  void OnDocClosed(MDIDoc* document) override { Say(std::string("closed ") + document->GetTitle().c_str()); }

  // Needs the frame's window to exist already; the layout comes last because it has to place the
  // client.
  void Build(HMENU bar) {
    SetMenu(GetHandle(), bar);
    m_client.Create(kFirstChild);
    SetClient(&m_client);
    RecalcLayout();
  }

 private:
  // The running instance reads the block of the instance that hands over.
  LRESULT ReadCommandLine(DWORD sender, const char* block) {
    // The block lies in the sender's address space, so it has to be fetched through a process
    // handle. The sender is held inside SendMessageA meanwhile, which keeps the block alive.
    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, sender);
    if (!process) {
      Say("refused");
      return 0;
    }
    uint32_t length = 0;
    SIZE_T read = 0;
    std::string text;
    // The first four bytes give the length of the text with its terminator: for "a.png" the length
    // is 6 and the text starts at block + 4.
    if (ReadProcessMemory(process, block, &length, sizeof(length), &read) && length > 0) {
      text.resize(length);
      ReadProcessMemory(process, block + 4, text.data(), length, &read);
      // Drops the terminator that was copied along, so 6 bytes become the 5 of "a.png".
      text.resize(std::strlen(text.c_str()));
    }
    CloseHandle(process);
    Say("cmdline " + text);
    return 1;
  }

  // Serves both WM_COMMAND and the shortcut message; false means the command is not one of these
  // and the caller decides what happens next.
  bool OnMenuCommand(UINT command) {
    switch (command) {
      case kCmdNew:
        NewDocument(RGB(255, 0, 0), nullptr, nullptr);
        return true;
      case kCmdOpen: {
        DlgFile dialog;
        dialog.AddFileType("Pictures", "*.png", nullptr);
        // Closing the dialog without a name counts as a cancel; of several names only the first is
        // opened.
        if (dialog.Run(kOpenOne, nullptr, -1, 0, 0, "Open") && !dialog.GetChosenNames().empty()) {
          OpenFile(dialog.GetChosenNames()[0].c_str());
        } else {
          Say("open cancelled");
        }
        return true;
      }
      case kCmdAbout: {
        AboutInfo info;
        info.productName = "Corvane Test Application";
        info.version = "1.5";
        DlgAbout about;
        Say("about " + std::to_string(about.Show(info, GetHandle())));
        return true;
      }
      default:
        return false;
    }
  }

  void NewDocument(COLORREF color, const char* title, const char* path) {
    // This reference keeps the document alive until the title has been printed, whatever the list
    // and the window do with it.
    RefPtr<ColorDoc> document(new ColorDoc(color));
    GetDocList().Add(document.Get());
    if (document->OpenWindow(new ColorView, title, path, nullptr)) {
      Say("open failed");
      return;
    }
    // The title is asked of the document, because the one passed in may be null.
    Say(std::string("opened ") + document->GetTitle().c_str());
  }

  void OpenFile(const char* file) {
    String title = file;
    String path = file;
    MakeUniqueDocTitle(title, path);
    // Green sets opened files apart from the red and blue of new documents in a screenshot.
    NewDocument(RGB(0, 128, 0), title.c_str(), path.c_str());
    AddRecentFile(file);
  }

  // Runs on the UI thread for each posted kCommand and owns the argument, so a case must not
  // return before the delete at the end. Deleting the null of commands without an argument does
  // nothing. kQuit has no case of its own and is served by the default.
  void OnCommand(WPARAM command, std::string* argument) {
    switch (command) {
      case kMinimise:
        ShowWindow(GetHandle(), SW_MINIMIZE);
        break;
      case kNewRed:
      case kNewBlue:
        NewDocument(command == kNewRed ? RGB(255, 0, 0) : RGB(0, 0, 255), nullptr, nullptr);
        break;
      case kModify:
        // With no active document nothing changes, yet "modified" is still printed, so a driver
        // waiting for the line is not left hanging.
        if (MDIChildWin* active = GetClient()->GetActiveChild()) {
          auto* document = static_cast<MDIDoc*>(active->GetDoc());
          document->SetModified(1);
          document->UpdateWindowTitles();
        }
        Say("modified");
        break;
      case kReport:
        Report();
        break;
      case kShot:
        // Paints what is still pending in the frame before the desktop is saved.
        UpdateWindow(GetHandle());
        Say(SaveDesktopPng(argument->c_str()) ? "shot" : "shot failed");
        break;
      case kAsk:
        // The answer line appears only after the box has closed. The reader thread keeps running
        // in the meantime, so "wait", "click" and "key" can be used to answer it.
        Say("answer " + std::to_string(MsgBox::Show(GetHandle(), "Replace the picture?", "Corvane Test Application",
                                                    MB_YESNO | MB_ICONQUESTION, kMsgBoxRemember, kQuestionBoxId)));
        break;
      default:
        PostQuitMessage(0);
        break;
    }
    delete argument;
  }

  void Report() {
    const HWND active{static_cast<uint32_t>(SendToClient(WM_MDIGETACTIVE, 0, 0))};
    RECT clientArea{};
    GetWindowRect(GetClientWindow(), &clientArea);
    Say("client " + Rect(clientArea));
    // The walk starts at the top of the Z order, so the windows are listed from front to back.
    for (HWND child = GetWindow(GetClientWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char title[260] = {};
      GetWindowTextA(child, title, sizeof(title));
      RECT rect{};
      GetWindowRect(child, &rect);
      Say(std::string("window ") + (child == active ? "active " : "inactive ") + Rect(rect) + " " + title);
    }
    const HMENU file = GetSubMenu(GetMenu(GetHandle()), 0);
    // Brings the recent files into the menu first, so that the texts read below show the current
    // list.
    BuildRecentFileMenu(file);
    std::string items = "menu";
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
      char text[260] = {};
      // A separator has no text and shows up as an empty entry, two bars in a row.
      GetMenuStringA(file, i, text, sizeof(text), MF_BYPOSITION);
      items += std::string("|") + text;
    }
    Say(items);
    // The number of window lines varies, so the driver reads up to this mark.
    Say("end");
  }

  MDIClient m_client;
  bool m_minimised = false;
};

// Turns a key name into a virtual-key code. The words in the table must be written in lower case.
// Letters and digits have their upper-case character as code, so "a" gives 'A'.
UINT KeyCode(const std::string& name) {
  static const struct {
    const char* name;
    UINT key;
  } kNamed[] = {{"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB}, {"down", VK_DOWN}};
  for (const auto& named : kNamed) {
    if (name == named.name) return named.key;
  }
  // "F6" gives VK_F1 + 6 - 1, which is VK_F6. The size check leaves a lone "f" to be the letter; a
  // longer name starting with F must go on with a number, as std::stoi throws otherwise.
  if (name.size() > 1 && (name[0] == 'F' || name[0] == 'f')) return VK_F1 + std::stoi(name.substr(1)) - 1;
  return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
}

// "ctrl+shift+F6": the modifiers held around one key press.
void PressKeys(const std::string& spec) {
  std::vector<UINT> held;
  std::string rest = spec;
  // Each prefix is tried once and in this order, so a spec has to name ctrl before shift before
  // alt.
  for (const auto& [prefix, key] : {std::pair<const char*, UINT>{"ctrl+", VK_CONTROL}, {"shift+", VK_SHIFT},
                                    {"alt+", VK_MENU}}) {
    if (rest.rfind(prefix, 0) == 0) {
      held.push_back(key);
      rest = rest.substr(std::strlen(prefix));
    }
  }
  for (const UINT key : held) InjectKey(key, true);
  InjectKey(KeyCode(rest), true);
  InjectKey(KeyCode(rest), false);
  // Released in reverse: "ctrl+shift+F6" sends ctrl down, shift down, F6 down, F6 up, shift up,
  // ctrl up.
  for (auto key = held.rbegin(); key != held.rend(); ++key) InjectKey(*key, false);
}

// The visible top-level window with the caption, other than the frame:
// the message boxes carry the program's title too.
HWND FindShown(const std::string& caption) {
  // The children of the desktop window are the top-level windows, visited from the front.
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    char text[260] = {};
    GetWindowTextA(window, text, sizeof(text));
    char type[64] = {};
    GetClassNameA(window, type, sizeof(type));
    if (caption == text && IsWindowVisible(window) && std::strcmp(type, kFrameClass) != 0) return window;
  }
  return HWND();
}

// Looks 500 times with 10 ms between, so it gives up after about five seconds with a null handle.
// It is called on the reader thread, which leaves the UI thread free to bring the window up.
HWND WaitForWindow(const std::string& caption) {
  for (int i = 0; i < 500; ++i) {
    if (const HWND window = FindShown(caption)) return window;
    Sleep(10);
  }
  return HWND();
}

// A box shows before its controls take their final places: a click aimed
// earlier misses, so wait until the control is shown and stays put.
bool WaitForPlacedControl(HWND window, int id, RECT* placed) {
  RECT last{};
  for (int i = 0; i < 500; ++i) {
    const HWND control = GetDlgItem(window, id);
    RECT rect{};
    if (control && IsWindowVisible(control) && GetWindowRect(control, &rect) && rect.right > rect.left &&
        rect.bottom > rect.top) {
      // Two readings in a row must agree. The first can never match, because last starts out empty
      // and empty rectangles are turned away above.
      if (EqualRect(&rect, &last)) {
        *placed = rect;
        return true;
      }
      last = rect;
    }
    Sleep(10);
  }
  return false;
}

class TestApplication : public Application {
 public:
  // Runs in a second instance. Returns 0 once the running one has been brought forward and has
  // taken the command line, if there is one, and 1 when nothing could be handed over.
  int ActivatePrevInstance(HINSTANCE, HINSTANCE, LPSTR commandLine, int, AppInitInfo*) override {
    // Both class and title must match, so the frame has to be created with exactly these two, as
    // InitInstance does.
    const HWND running = FindWindowA(kFrameClass, GetTitle().c_str());
    // Shutting down: wait for its mutex.
    if (!running) {
      return 1;
    }
    if (IsIconic(running)) {
      ShowWindow(running, SW_RESTORE);
    }
    SetForegroundWindow(running);
    // Zero means the frame did not answer the query, for example because it went away in between;
    // the pause keeps a caller that tries again from spinning.
    if (!SendMessageA(running, MsgInstanceQuery, 0, 0)) {
      Sleep(250);
      return 1;
    }
    if (!commandLine || !*commandLine) {
      return 0;
    }
    // Counts the terminator: "a.png" gives length 6 and a block of 4 + 6 = 10 bytes, the layout
    // ReadCommandLine expects.
    const uint32_t length = static_cast<uint32_t>(std::strlen(commandLine) + 1);
    std::string block(4 + length, '\0');
    std::memcpy(block.data(), &length, 4);
    std::memcpy(block.data() + 4, commandLine, length);
    // Sent and not posted: the call returns only after the receiver has read the block, which is
    // freed at the end of this method.
    const LRESULT taken = SendMessageA(running, MsgInstanceCmdLine, static_cast<WPARAM>(GetCurrentProcessId()),
                                       reinterpret_cast<LPARAM>(block.data()));
    return taken ? 0 : 1;
  }

  Status InitInstance(HINSTANCE, int) override {
    if (m_frame.Create(kFrameClass, GetTitle().c_str(), WS_OVERLAPPEDWINDOW, 0, 40, 40, 640, 480, HWND(), nullptr,
                       0)) {
      return kStatusFailed;
    }
    // Nothing shows until the frame is built.
    m_frame.SetHidden(TRUE);
    ShowWindow(m_frame.GetHandle(), SW_SHOW);
    SetMainFrame(&m_frame);
    m_frame.Build(BuildMenu());
    m_frame.InitFrame();
    m_frame.SetHidden(FALSE);
    SetForegroundWindow(m_frame.GetHandle());
    m_commands.SetCommandTable(kCommandNames);
    String keyFile;
    // The key file is optional; without it the program runs with no shortcuts of its own.
    if (FindShortcutFile(keyFile, "CorvTest.key") == 0) InstallShortcuts(*this, keyFile.c_str(), &m_commands);
    // Started last, because its commands need the finished frame. The thread gets a copy of the
    // handle and posts to it, and does not touch m_frame itself.
    m_input = std::thread([frame = m_frame.GetHandle(), this] { ReadCommands(frame); });
    Say("running");
    return 0;
  }

  // Takes things down in order: shortcuts, documents, frame, and the reader thread at the end.
  Status ExitInstance() override {
    RemoveShortcuts(*this);
    CloseAllDocs(1, 1);
    m_frame.CloseFrame();
    SetMainFrame(nullptr);
    // The frame is gone but the process still lives, so a second instance started now finds no
    // window and gets 1 from ActivatePrevInstance. Reading standard input here does not compete
    // with the reader thread, which stops reading after "quit-slowly".
    if (m_slowly) {
      Say("exiting");
      WaitFor("go");
    }
    // Blocks until the reader has seen a quit command or the end of its input. A std::thread
    // destroyed without the join would end the process.
    m_input.join();
    return 0;
  }

  Status InitApplication(HINSTANCE instance) override {
    if (const Status status = Application::InitApplication(instance)) {
      return status;
    }
    if (const Status status =
            RegisterWindowClass(kFrameClass, CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc)) {
      return status;
    }
    WindowClassInfo info;
    // A temporary document is enough to learn the class name; its colour plays no part.
    ColorDoc(0).GetWindowClassInfo(info);
    return MDIDoc::RegisterWindowClass(info);
  }

 private:
  // File has to stay the first entry of the bar, because Report reads it as submenu 0.
  static HMENU BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kCmdNew, "&New");
    AppendMenuA(file, MF_STRING, kCmdOpen, "&Open...");
    AppendMenuA(file, MF_STRING, kRecentFileFirstId, "Recent File");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kCmdExit, "E&xit");
    HMENU windows = CreatePopupMenu();
    AppendMenuA(windows, MF_STRING, kCmdCascade, "&Cascade");
    AppendMenuA(windows, MF_STRING, kCmdTileHorizontally, "Tile &Horizontally");
    AppendMenuA(windows, MF_STRING, kCmdTileVertically, "Tile &Vertically");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, kCmdAbout, "&About...");
    AppendMenuA(bar, MF_POPUP, file.raw(), "&File");
    AppendMenuA(bar, MF_POPUP, windows.raw(), "&Window");
    AppendMenuA(bar, MF_POPUP, help.raw(), "&Help");
    return bar;
  }

  // Body of the reader thread. It hands window work to the UI thread with PostMessageA, which does
  // not wait, so a command's answer can come after later lines have been read.
  void ReadCommands(HWND frame) {
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
      std::istringstream words(line);
      std::string command;
      words >> command;
      std::string argument;
      // Takes the rest of the line, so captions and paths may contain spaces; it stays empty when
      // nothing follows the command.
      std::getline(words >> std::ws, argument);
      if (command == "die") {
        // Ends the process without destructors or ExitInstance, so nothing is put away in order.
        _exit(9);
      } else if (command == "minimise") {
        PostMessageA(frame, kCommand, kMinimise, 0);
      } else if (command == "new") {
        PostMessageA(frame, kCommand, argument == "blue" ? kNewBlue : kNewRed, 0);
      } else if (command == "modify") {
        PostMessageA(frame, kCommand, kModify, 0);
      } else if (command == "report") {
        PostMessageA(frame, kCommand, kReport, 0);
      } else if (command == "shot") {
        // The string travels with the message and is deleted by OnCommand.
        PostMessageA(frame, kCommand, kShot, reinterpret_cast<LPARAM>(new std::string(argument)));
      } else if (command == "key") {
        PressKeys(argument);
      } else if (command == "type") {
        InjectText(argument.c_str());
      } else if (command == "wait") {
        Say((WaitForWindow(argument) ? "window " : "no window ") + argument);
      } else if (command == "click") {
        Click(argument);
      } else if (command == "rect") {
        SayRect(argument);
      } else if (command == "ask") {
        PostMessageA(frame, kCommand, kAsk, 0);
      } else if (command == "quit" || command == "quit-slowly") {
        // Set before the post, since the UI thread reads it in ExitInstance once the loop has
        // ended.
        m_slowly = command == "quit-slowly";
        PostMessageA(frame, kCommand, kQuit, 0);
        // Returning lets ExitInstance join this thread and, after "quit-slowly", read standard
        // input itself.
        return;
      }
    }
    // The end of the input counts as quit, so the program does not outlive a driver that has gone.
    PostMessageA(frame, kCommand, kQuit, 0);
  }

  // "<caption> <control id>": a click at the middle of the control.
  static void Click(const std::string& argument) {
    // Split at the last space, because captions contain spaces: "Corvane Test Application 6" means
    // control 6 of "Corvane Test Application".
    const size_t space = argument.rfind(' ');
    const HWND window = WaitForWindow(argument.substr(0, space));
    RECT rect{};
    if (!window || !WaitForPlacedControl(window, std::stoi(argument.substr(space + 1)), &rect)) {
      Say("no control " + argument);
      return;
    }
    // Window rectangles are in screen coordinates, as the pointer is: edges at 100 and 180 put the
    // click at 140.
    InjectMouseMove((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
  }

  static void SayRect(const std::string& caption) {
    RECT rect{};
    const HWND window = WaitForWindow(caption);
    if (!window || !GetWindowRect(window, &rect)) {
      Say("no window " + caption);
      return;
    }
    Say("rect " + Rect(rect));
  }

  static void WaitFor(const char* word) {
    char command[32];
    // Other words are read and dropped; the end of the input also ends the wait.
    while (std::scanf("%31s", command) == 1 && std::strcmp(command, word) != 0) {
    }
  }

  Frame m_frame;
  CmdTarget m_commands;
  std::thread m_input;
  // Atomic because the reader thread writes it and the UI thread reads it.
  std::atomic<bool> m_slowly{false};
};

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    // Joined with single spaces: "a.png" and "b.png" become "a.png b.png". Without arguments the
    // text is empty and a second instance only brings the first one forward.
    commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  TestApplication application;
  AppInitInfo info;
  info.singleInstance = 1;
  info.instanceName = "HmInstance.CorvTest";
  // Becomes the frame's caption, by which a second instance finds it.
  info.title = "Corvane Test Application";
  info.shortName = "CorvTest";
  info.runFlags = 3;
  info.tickPeriod = 3000;
  const int result =
      application.Run(GetModuleHandleA(nullptr), HINSTANCE(), commandLine.data(), SW_SHOWNORMAL, &info);
  Say("exit " + std::to_string(result));
  return result;
}
