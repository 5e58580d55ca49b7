// The tooltip class: tools over windows or parts of them, the mouse messages
// relayed to it (or taken from a subclassed tool window), the show and pop
// delays, and the tip drawn with its text.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/common/BarClasses.h"

namespace platform {

namespace {

// Shows a tip for whichever tool the mouse rests on, driven by relayed mouse messages and two
// timers. Relay finds the tool and SetCurrent starts the timers; the show timer leads to Show,
// which fetches and measures the text and places the window, while the watch timer notices that
// the mouse has gone or the tip has stood long enough. TooltipState ties these together, with
// current as an index into tools that has to be kept right when tools are deleted. Notifications
// to a tool's window can change that state, so Show tests it again after each one.
constexpr UINT_PTR kShowTimer = 1;
// While the mouse is on a tool: whether it is still there, and the pop delay.
constexpr UINT_PTR kWatchTimer = 2;
// In milliseconds. Polling is needed because a window the mouse moves on to may relay nothing.
constexpr UINT kWatchInterval = 50;
// Times the double-click time: at 500 ms a tip stays for 5000 ms.
constexpr DWORD kPopDelayFactor = 10;
// A tip that follows another one comes this many times sooner.
constexpr UINT kReshowDivisor = 5;
// Puts the tip below the cursor's image, measured from its hot spot.
constexpr int kBelowCursor = 20;
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
// The size of szText in NMTTDISPINFOA, and also the least room TTM_ENUMTOOLSA expects in a
// caller's text buffer.
constexpr size_t kTextBuffer = 80;

// The pair of hwnd and id identifies a tool. With TTF_IDISHWND the id is itself a window handle
// and the whole window is the tool; otherwise rect is a part of hwnd in client coordinates. The
// text is resolved when the tool is added, unless it is a callback.
struct Tool {
  UINT flags;
  HWND hwnd;
  UINT_PTR id;
  RECT rect;
  HINSTANCE instance;
  bool callback;
  std::string text;
  LPARAM lParam;
};

// The text is the one last shown, kept because painting happens after the notification that
// supplied it.
struct TooltipState {
  std::vector<Tool> tools;
  bool active = true;
  // The tool under the mouse, -1 for none.
  int current = -1;
  bool shown = false;
  // After a press or the pop delay no tip shows until the mouse leaves the tool.
  bool suppressed = false;
  DWORD shownAt = 0;
  std::string text;
  HFONT font{};
};

HWND ToolWindow(const Tool& tool) {
  return (tool.flags & TTF_IDISHWND) != 0 ? HWND{static_cast<uint32_t>(tool.id)} : tool.hwnd;
}

bool Covers(const Tool& tool, HWND window, POINT client) {
  if (ToolWindow(tool) != window) return false;
  return (tool.flags & TTF_IDISHWND) != 0 || PtInRect(&tool.rect, client) != FALSE;
}

// Where tools overlap, the one added first wins.
int ToolAt(const TooltipState& state, HWND window, POINT client) {
  for (size_t i = 0; i < state.tools.size(); ++i) {
    if (Covers(state.tools[i], window, client)) return static_cast<int>(i);
  }
  return -1;
}

// Uses the cursor's real position rather than a message's, so a tool covered by another window
// does not count as under the mouse.
int ToolUnderCursor(const TooltipState& state) {
  POINT at;
  GetCursorPos(&at);
  HWND window = WindowFromPoint(at);
  if (window == nullptr) return -1;
  ScreenToClient(window, &at);
  return ToolAt(state, window, at);
}

int Find(const TooltipState& state, const TTTOOLINFOA* info) {
  if (info == nullptr || info->cbSize != sizeof(TTTOOLINFOA)) return -1;
  for (size_t i = 0; i < state.tools.size(); ++i) {
    if (state.tools[i].hwnd == info->hwnd && state.tools[i].id == info->uId) return static_cast<int>(i);
  }
  return -1;
}

// A text pointer, or MAKEINTRESOURCEA of a string id of the module.
std::string ResolveText(LPCSTR text, HINSTANCE instance) {
  // Neither value points to text, so both are sorted out before the pointer is read. A missing
  // string resource also ends up as empty text, and an empty text shows no tip.
  if (text == nullptr || text == LPSTR_TEXTCALLBACKA) return {};
  if (!IS_INTRESOURCE(text)) return text;
  char buffer[1024];
  int length = LoadStringA(instance, static_cast<UINT>(reinterpret_cast<uintptr_t>(text)), buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// Subclassed tool windows, each with the tooltips that want its mouse
// messages and the procedure it had before.
struct Subclass {
  WNDPROC original;
  std::vector<HWND> tips;
};

std::mutex& SubclassLock() {
  // Made once and not destroyed, as is the map below, so a window procedure that runs while the
  // program exits still finds both.
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<HWND, Subclass>& Subclasses() {
  static auto* subclasses = new std::map<HWND, Subclass>;
  return *subclasses;
}

// Copies what it needs under the lock and relays after letting go of it. Relaying can lead to
// tools being added or deleted, which takes the same lock, and the mutex is not recursive.
LRESULT CALLBACK RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original;
  std::vector<HWND> tips;
  {
    std::lock_guard lock(SubclassLock());
    auto found = Subclasses().find(window);
    if (found == Subclasses().end()) return DefWindowProcA(window, message, wParam, lParam);
    original = found->second.original;
    tips = found->second.tips;
    // The last message a window gets. The entry goes now since the handle may be reused, while the
    // copied procedure still handles this message below.
    if (message == WM_NCDESTROY) Subclasses().erase(found);
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    for (HWND tip : tips) RelayMouseMessage(tip, window, message, wParam, lParam);
  }
  return CallWindowProcA(original, window, message, wParam, lParam);
}

// A window is subclassed once, however many tools want it. A tip is listed once per tool, so
// deleting one of its two tools on a window leaves the other relaying.
void SubclassTool(HWND tool, HWND tip) {
  std::lock_guard lock(SubclassLock());
  auto found = Subclasses().find(tool);
  if (found != Subclasses().end()) {
    found->second.tips.push_back(tip);
    return;
  }
  auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(tool, GWLP_WNDPROC));
  if (original == nullptr) return;
  // The lock is held until the entry is in the map, so a message handled on another thread in
  // between waits for it instead of missing it.
  SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RelayProc));
  Subclasses()[tool] = Subclass{original, {tip}};
}

// The window keeps relaying through a procedure put on after ours, with no
// tooltip left to tell, rather than losing that procedure.
void UnsubclassTool(HWND tool, HWND tip) {
  std::lock_guard lock(SubclassLock());
  auto found = Subclasses().find(tool);
  if (found == Subclasses().end()) return;
  std::vector<HWND>& tips = found->second.tips;
  auto mine = std::find(tips.begin(), tips.end(), tip);
  if (mine != tips.end()) tips.erase(mine);
  if (!tips.empty() || GetWindowLongPtrA(tool, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(RelayProc)) return;
  SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
  Subclasses().erase(found);
}

LRESULT NotifyTool(HWND tip, const Tool& tool, UINT code, NMHDR& header) {
  return SendNotify(tool.hwnd, tip, tool.id, code, header);
}

void Pop(HWND tip, TooltipState& state) {
  if (!state.shown) return;
  // Cleared before the window is told, so a Pop caused by its answer does nothing.
  state.shown = false;
  ShowWindow(tip, SW_HIDE);
  if (state.current < 0) return;
  NMHDR header{};
  NotifyTool(tip, state.tools[static_cast<size_t>(state.current)], TTN_POP, header);
}

// Moves the tip's attention to another tool, or to -1 for none, and restarts the delays. The old
// tip is popped while current still names its tool, since TTN_POP goes to that tool's window.
void SetCurrent(HWND tip, TooltipState& state, int tool) {
  if (tool == state.current) return;
  bool wasShown = state.shown;
  Pop(tip, state);
  state.current = tool;
  state.suppressed = false;
  if (tool < 0 || !state.active) {
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kWatchTimer);
    return;
  }
  UINT delay = GetDoubleClickTime();
  // With a double-click time of 500 ms the first tip waits 500 ms, and one that replaces a visible
  // tip waits 100 ms.
  SetTimer(tip, kShowTimer, wasShown ? delay / kReshowDivisor : delay, nullptr);
  SetTimer(tip, kWatchTimer, kWatchInterval, nullptr);
}

void Relay(HWND tip, TooltipState& state, const MSG& msg) {
  if (msg.message == WM_MOUSEMOVE) {
    POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    SetCurrent(tip, state, ToolAt(state, msg.hwnd, client));
  } else if (msg.message > WM_MOUSEMOVE && msg.message <= WM_MOUSELAST) {
    // A press or a wheel turn ends the tip. The watch timer goes on, so leaving the tool is still
    // noticed and resets the suppression through SetCurrent.
    Pop(tip, state);
    KillTimer(tip, kShowTimer);
    state.suppressed = true;
  }
}

UINT DrawFlags(HWND tip) {
  return (GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
}

// For a callback tool its window may fill szText, point lpszText to its own text or name a string
// resource; ResolveText handles these alike.
std::string TextOf(HWND tip, const Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFOA info{};
  info.lpszText = info.szText;
  info.hinst = tool.instance;
  info.uFlags = tool.flags;
  info.lParam = tool.lParam;
  NotifyTool(tip, tool, TTN_GETDISPINFOA, info.hdr);
  // Ends the text within the buffer even if the handler filled it to the last byte.
  info.szText[kTextBuffer - 1] = '\0';
  return ResolveText(info.lpszText, info.hinst);
}

// The client size the text needs, as the tool's window may change it.
RECT Measure(HWND tip, const TooltipState& state, const Tool& tool, const std::string& text) {
  ControlDc dc(tip, FontOrDefault(state.font));
  RECT rect{0, 0, 0, 0};
  DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DrawFlags(tip));
  NMTTCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  draw.nmcd.hdc = dc.Get();
  draw.nmcd.rc = rect;
  // The calculation flag tells the handler that this is a measurement; Paint asks again without
  // it.
  draw.uDrawFlags = DT_CALCRECT | DrawFlags(tip);
  NotifyTool(tip, tool, NM_CUSTOMDRAW, draw.nmcd.hdr);
  return draw.nmcd.rc;
}

// Whether a tip may still show after the tool's window has answered a
// notification, which may have deleted the tool or switched tips off.
bool StillWanted(const TooltipState& state) { return state.active && state.current >= 0; }

// Runs when the show delay is over. The timer is killed first, as it would otherwise repeat.
void Show(HWND tip, TooltipState& state) {
  KillTimer(tip, kShowTimer);
  if (!StillWanted(state) || state.suppressed || ToolUnderCursor(state) != state.current) return;
  const Tool& tool = state.tools[static_cast<size_t>(state.current)];
  bool always = (GetWindowLongA(tip, GWL_STYLE) & TTS_ALWAYSTIP) != 0;
  // Without TTS_ALWAYSTIP, tips appear only for tools inside the active top-level window.
  if (!always && GetActiveWindow() != GetAncestor(ToolWindow(tool), GA_ROOT)) return;
  std::string text = TextOf(tip, tool);
  if (text.empty() || !StillWanted(state)) return;
  // The tool is looked up again by index, because the handler may have changed the list and left
  // the earlier reference dangling.
  RECT textRect = Measure(tip, state, state.tools[static_cast<size_t>(state.current)], text);
  if (!StillWanted(state)) return;
  // The extra 1 is the frame that Paint draws around the margin: a text of 100x13 needs a window
  // of 110x19.
  int width = textRect.right - textRect.left + 2 * (kMarginX + 1);
  int height = textRect.bottom - textRect.top + 2 * (kMarginY + 1);
  POINT at;
  GetCursorPos(&at);
  // Keeps the tip on the screen: at x = 1000 on a 1024-pixel screen, a width of 110 starts at 914.
  // If there is no room below the cursor, the tip goes above it.
  int x = std::clamp(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  int y = at.y + kBelowCursor;
  if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, at.y - height);
  state.text = text;
  // Placed while still hidden. A TTN_SHOW handler may then move the tip, and the second call,
  // which changes neither place nor size, leaves it there.
  SetWindowPos(tip, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
  NMHDR header{};
  NotifyTool(tip, state.tools[static_cast<size_t>(state.current)], TTN_SHOW, header);
  if (!StillWanted(state)) return;
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  state.shown = true;
  state.shownAt = GetTickCount();
}

void Watch(HWND tip, TooltipState& state) {
  int under = ToolUnderCursor(state);
  if (under != state.current) {
    SetCurrent(tip, state, -1);
    return;
  }
  // The unsigned difference stays right when the tick count wraps around.
  if (state.shown && GetTickCount() - state.shownAt >= kPopDelayFactor * GetDoubleClickTime()) {
    Pop(tip, state);
    state.suppressed = true;
  }
}

// A custom-draw question about the tip to the current tool's window.
LRESULT AskPaint(HWND tip, const TooltipState& state, DWORD stage, HDC dc, RECT rect) {
  if (state.current < 0) return CDRF_DODEFAULT;
  NMTTCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rect;
  draw.uDrawFlags = DrawFlags(tip);
  return NotifyTool(tip, state.tools[static_cast<size_t>(state.current)], NM_CUSTOMDRAW, draw.nmcd.hdr);
}

// Colours, font and background mode are set before the question, so the handler can change them
// for the default text.
void Paint(HWND tip, const TooltipState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(tip, &paint);
  RECT client;
  GetClientRect(tip, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT text = client;
  InflateRect(&text, -(kMarginX + 1), -(kMarginY + 1));
  HGDIOBJ oldFont = SelectObject(dc, FontOrDefault(state.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  LRESULT answer = AskPaint(tip, state, CDDS_PREPAINT, dc, text);
  // If the tool's window wants item stages, its second answer replaces the first in deciding
  // whether the default text is drawn.
  if ((answer & CDRF_NOTIFYITEMDRAW) != 0) answer = AskPaint(tip, state, CDDS_ITEMPREPAINT, dc, text);
  if ((answer & CDRF_SKIPDEFAULT) == 0) {
    DrawTextA(dc, state.text.c_str(), static_cast<int>(state.text.size()), &text, DrawFlags(tip));
  }
  SelectObject(dc, oldFont);
  EndPaint(tip, &paint);
}

// Fails for a record of another size or a tool whose window does not exist. Subclassing comes
// before the move into the list, which empties the local tool's text.
BOOL AddTool(HWND tip, TooltipState& state, const TTTOOLINFOA* info) {
  if (info == nullptr || info->cbSize != sizeof(TTTOOLINFOA)) return FALSE;
  Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->hinst, info->lpszText == LPSTR_TEXTCALLBACKA,
            ResolveText(info->lpszText, info->hinst), info->lParam};
  if (!IsWindow(ToolWindow(tool))) return FALSE;
  if ((tool.flags & TTF_SUBCLASS) != 0) SubclassTool(ToolWindow(tool), tip);
  state.tools.push_back(std::move(tool));
  return TRUE;
}

// Accepts the -1 that Find returns for an unknown tool. The current tool is dropped before it is
// erased so that its window still gets TTN_POP.
void DeleteTool(HWND tip, TooltipState& state, int index) {
  if (index < 0) return;
  if (index == state.current) SetCurrent(tip, state, -1);
  // Later tools move down by one: with tool 3 current, deleting tool 1 makes it tool 2.
  if (index < state.current) --state.current;
  const Tool& tool = state.tools[static_cast<size_t>(index)];
  if ((tool.flags & TTF_SUBCLASS) != 0) UnsubclassTool(ToolWindow(tool), tip);
  state.tools.erase(state.tools.begin() + index);
}

// Copies one tool out by position. A null text pointer is allowed and just gets no text.
BOOL EnumTool(const TooltipState& state, WPARAM index, TTTOOLINFOA* info) {
  if (info == nullptr || info->cbSize != sizeof(TTTOOLINFOA) || index >= state.tools.size()) return FALSE;
  const Tool& tool = state.tools[index];
  info->uFlags = tool.flags;
  info->hwnd = tool.hwnd;
  info->uId = tool.id;
  info->rect = tool.rect;
  info->hinst = tool.instance;
  info->lParam = tool.lParam;
  // A record used again after a callback tool still holds the marker, which
  // is no buffer to write to.
  bool buffer = !IS_INTRESOURCE(info->lpszText) && info->lpszText != LPSTR_TEXTCALLBACKA;
  if (tool.callback) {
    info->lpszText = LPSTR_TEXTCALLBACKA;
  } else if (buffer) {
    CopyTextOut(tool.text, info->lpszText, static_cast<int>(kTextBuffer));
  }
  return TRUE;
}

}  // namespace

LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TooltipState* state = AttachedState<TooltipState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) return result;
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // A click on the tip must not take the activation from the program's window.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      // The mouse came onto the tip itself: it is in the way.
      Pop(window, *state);
      return 0;
    case WM_TIMER:
      if (wParam == kShowTimer) Show(window, *state);
      if (wParam == kWatchTimer) Watch(window, *state);
      return 0;
    case WM_DESTROY:
      while (!state->tools.empty()) DeleteTool(window, *state, static_cast<int>(state->tools.size()) - 1);
      return 0;
    case TTM_ACTIVATE:
      // Popped and its timers stopped before tips are switched off; relayed messages are then
      // ignored until it is active again.
      if (wParam == FALSE) SetCurrent(window, *state, -1);
      state->active = wParam != FALSE;
      return 0;
    case TTM_ADDTOOLA:
      return AddTool(window, *state, reinterpret_cast<const TTTOOLINFOA*>(lParam));
    case TTM_DELTOOLA:
      DeleteTool(window, *state, Find(*state, reinterpret_cast<const TTTOOLINFOA*>(lParam)));
      return 0;
    case TTM_NEWTOOLRECTA: {
      auto* info = reinterpret_cast<const TTTOOLINFOA*>(lParam);
      int index = Find(*state, info);
      // Find has already checked the record for null and size, so a valid index means it can be
      // read.
      if (index >= 0) state->tools[static_cast<size_t>(index)].rect = info->rect;
      return 0;
    }
    case TTM_RELAYEVENT:
      if (lParam != 0 && state->active) Relay(window, *state, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(state->tools.size());
    case TTM_ENUMTOOLSA:
      return EnumTool(*state, wParam, reinterpret_cast<TTTOOLINFOA*>(lParam));
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
