/*
 * Lets a client drive the desktop over a Unix socket, one text command to a line with a reply to
 * each. StartDriverEndpoint sets the socket up once, if CORV_DRIVER_SOCKET names a path, and
 * leaves the listener to a detached thread. ServeOurs takes a connection only if PeerOfThisUser
 * accepts it, and Serve cuts the bytes into lines for RunDriverCommand. Commands inject input,
 * list windows or menus, save a picture or ask whether the desktop is idle.
 */
#include "driver/DriverEndpoint.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "handover/UserSocket.h"
#include "menus/Menu.h"
#include "menus/MenuLoop.h"
#include "messages/QueueRegistry.h"
#include "messages/ThreadQueue.h"
#include "platform/desktop.h"
#include "platform/window.h"
#include "window/HostTyping.h"
#include "window/MessageRouter.h"
#include "window/Painting.h"
#include "window/Window.h"
#include "window/WindowTree.h"

namespace platform {
namespace {

constexpr size_t kMaxLineBytes = 64 * 1024;
// Stays empty until the socket listens, so RemoveSocket has nothing to unlink before that.
std::string g_socketPath;

void RemoveSocket() {
  if (!g_socketPath.empty()) unlink(g_socketPath.c_str());
}

// Tabs and line ends would break the listing's fields.
std::string Field(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// A copy of what a window's line needs, taken under the tree's lock, so that ListWindows can call
// GetWindowRect and write its text after letting the lock go.
struct Listed {
  HWND handle;
  HWND parent;
  std::string className;
  std::string text;
  bool visible;
  bool enabled;
};

// A class known by its atom alone (the dialogs') shows as "#atom".
std::string ClassName(const Window& window) {
  if (!window.windowClass) return "";
  if (!window.windowClass->name.empty()) return window.windowClass->name;
  return "#" + std::to_string(window.windowClass->atom);
}

// Every window below the desktop, in Z order from the top, parents before
// their children; the visitor runs under the tree's lock.
template <typename Visit>
void ForEachWindow(Visit visit) {
  std::lock_guard lock(WindowTree::Lock());
  std::vector<HWND> pending{WindowTree::Desktop()};
  while (!pending.empty()) {
    const HWND next = pending.front();
    pending.erase(pending.begin());
    auto window = WindowTree::Find(next);
    if (window == nullptr) continue;
    // The desktop has no parent, so it is passed over while its children are still queued.
    if (window->parent) visit(*window);
    // Children join at the back, so the walk goes level by level: with A and B on the desktop and
    // C inside A, the order is A, B, C.
    pending.insert(pending.end(), window->children.begin(), window->children.end());
  }
}

std::string ListWindows() {
  std::vector<Listed> listed;
  ForEachWindow([&](const Window& window) {
    listed.push_back(Listed{window.handle, window.parent, ClassName(window), window.text, WindowTree::IsShown(window),
                            (window.style & WS_DISABLED) == 0});
  });
  std::ostringstream out;
  for (const Listed& window : listed) {
    RECT rect{};
    GetWindowRect(window.handle, &rect);
    // A top-level window shows the null handle as its parent, so a client need not know the
    // desktop's.
    const HWND parent = window.parent == WindowTree::Desktop() ? HWND() : window.parent;
    out << window.handle.raw() << '\t' << parent.raw() << '\t' << Field(window.className) << '\t'
        << Field(window.text) << '\t' << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom
        << '\t' << (window.visible ? 1 : 0) << '\t' << (window.enabled ? 1 : 0) << '\n';
  }
  out << "end\n";
  return out.str();
}

// The items of every open popup menu, the last opened first: id, MFS_
// state and MFT_ type in hex, text.
std::string ListMenus() {
  std::vector<HMENU> popups;
  ForEachWindow([&](const Window& window) {
    // "#32768" is the class of popup menu windows; the menu's own handle is read from a property
    // of the window.
    if (ClassName(window) != "#32768" || !WindowTree::IsShown(window)) return;
    for (const auto& [name, value] : window.properties) {
      if (name == kPopupMenuProperty) popups.push_back(HMENU(value.raw()));
    }
  });
  std::ostringstream out;
  // ForEachWindow has let go of the tree's lock by now, so the two locks are not held together
  // here. A menu destroyed in between is skipped below.
  std::lock_guard lock(Menu::Lock());
  for (const HMENU handle : popups) {
    const std::shared_ptr<Menu> menu = Menu::Find(handle);
    if (!menu) continue;
    out << "popup " << handle.raw() << '\n';
    for (const MenuItem& item : menu->items) {
      // std::hex stays set on the stream, so std::dec has to follow before the next id is written.
      // A state of 16 reads "10".
      out << item.id << '\t' << std::hex << item.state << '\t' << item.type << std::dec << '\t' << Field(item.text)
          << '\n';
    }
  }
  out << "end\n";
  return out.str();
}

// Every thread that owns a window has nothing posted, no message sent to
// it waiting and nothing to paint; due timers do not count.
bool Idle() {
  // The set asks each thread once however many windows it owns, and the questions below run
  // without the tree's lock. A thread with no queue does not count as busy for that, and with no
  // windows at all the answer is true.
  std::set<DWORD> threads;
  ForEachWindow([&](const Window& window) { threads.insert(window.threadId); });
  for (const DWORD thread : threads) {
    auto queue = QueueRegistry::Find(thread);
    if (queue && !queue->NothingPosted()) return false;
    if (MessageRouter::Instance().HasWaiting(thread)) return false;
    if (Painting::NextToPaint(thread, HWND())) return false;
  }
  return true;
}

// Leaves button unset when the name is unknown, so callers must test the result before reading it;
// ParseState does the same with down.
bool ParseButton(const std::string& name, MouseButton& button) {
  if (name == "left") button = MouseButton::Left;
  else if (name == "right") button = MouseButton::Right;
  else if (name == "middle") button = MouseButton::Middle;
  else return false;
  return true;
}

bool ParseState(const std::string& name, bool& down) {
  if (name == "down") down = true;
  else if (name == "up") down = false;
  else return false;
  return true;
}

// Splits at tabs so that a path may hold spaces. Empty parts are dropped: "a", two tabs and "b"
// give just "a" and "b", and a tab at the end adds nothing.
std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t tab = text.find('\t', start);
    const std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (!part.empty()) parts.push_back(part);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return parts;
}

// Runs until the client closes, an error comes or a reply cannot be written. A read may end inside
// a line or hold several: after "move 1 2", a line end and "idl", the move runs and "idl" waits in
// pending for the rest.
void Serve(int connection) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      const std::string reply = RunDriverCommand(line);
      if (!WriteAll(connection, reply.data(), reply.size())) return;
    }
    // Whole lines are gone by now, so this limits only an unfinished one; a client that sends no
    // line end cannot make pending grow without bound.
    if (pending.size() > kMaxLineBytes) return;
  }
}

void ServeOurs(int connection) {
  if (PeerOfThisUser(connection, nullptr)) Serve(connection);
}

}  // namespace

// Takes one line without its line end. Commands that only act fall through to "ok", while those
// with an answer of their own return early. Words after the expected arguments of move, button,
// wheel and key are ignored.
std::string RunDriverCommand(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  // Takes the remainder as it stands, less the one space after the command, so "text" followed by
  // two spaces and "hi" types " hi".
  const auto rest = [&]() {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
  };
  if (command == "move") {
    int x = 0;
    int y = 0;
    if (!(in >> x >> y)) return "error move needs x y\n";
    InjectMouseMove(x, y);
  } else if (command == "button") {
    std::string name;
    std::string state;
    MouseButton button;
    bool down;
    // The tests run from left to right, so name and state are read before they are parsed, and
    // button and down are set once all have passed.
    if (!(in >> name >> state) || !ParseButton(name, button) || !ParseState(state, down)) {
      return "error button needs left|right|middle down|up\n";
    }
    InjectMouseButton(button, down);
  } else if (command == "wheel") {
    // The delta goes in unscaled, so one wheel notch is 120 (WHEEL_DELTA).
    int delta = 0;
    if (!(in >> delta)) return "error wheel needs a delta\n";
    InjectMouseWheel(delta);
  } else if (command == "key") {
    UINT key = 0;
    std::string state;
    bool down;
    // The key is a decimal number, so "key 65 down" presses A. A negative one wraps to a huge
    // unsigned value and fails the upper limit.
    if (!(in >> key >> state) || !ParseState(state, down) || key == 0 || key > 0xFF) {
      return "error key needs a virtual key 1-255 and down|up\n";
    }
    platform::InjectKeyAsHost(key, down);
  } else if (command == "text") {
    InjectText(rest().c_str());
  } else if (command == "drop") {
    const std::vector<std::string> paths = SplitTabs(rest());
    if (paths.empty()) return "error drop needs paths\n";
    if (!InjectDropFiles(paths)) return "error nothing takes the drop\n";
  } else if (command == "windows") {
    return ListWindows();
  } else if (command == "menus") {
    return ListMenus();
  } else if (command == "shot") {
    const std::string path = rest();
    if (path.empty()) return "error shot needs a path\n";
    if (!SaveDesktopPng(path.c_str())) return "error " + std::to_string(GetLastError()) + "\n";
  } else if (command == "idle") {
    return Idle() ? "idle 1\n" : "idle 0\n";
  } else {
    return "error unknown command\n";
  }
  return "ok\n";
}

// Later calls do nothing, even after a failed start, since the lambda returns normally and
// call_once counts that as done.
void StartDriverEndpoint() {
  static std::once_flag started;
  std::call_once(started, [] {
    const char* path = std::getenv("CORV_DRIVER_SOCKET");
    if (!path || !*path) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t length = std::strlen(path);
    // Leaves room for the closing zero, which the copy below includes: on Linux sun_path has 108
    // bytes, so 107 characters fit.
    if (length >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, path, length + 1);
    // Only a socket left behind is replaced, never another file.
    struct stat existing {};
    // lstat looks at a symbolic link itself, so a link is left alone even if it leads to a socket.
    if (lstat(path, &existing) == 0) {
      if (!S_ISSOCK(existing.st_mode)) return;
      // bind fails on a path that exists, so the old socket has to go first.
      unlink(path);
    }
    // SOCK_CLOEXEC keeps the listener from programs this process executes.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    // Nobody can connect before listen, so the mode is set in time.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || chmod(path, 0600) != 0 ||
        listen(listener, 4) != 0) {
      close(listener);
      return;
    }
    g_socketPath = path;
    std::atexit(RemoveSocket);
    // Nothing joins this thread, so it must be detached: destroying a joinable std::thread ends
    // the process.
    std::thread(ServeConnections, listener, &ServeOurs).detach();
  });
}

}  // namespace platform
