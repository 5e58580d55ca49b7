/*
 * Pairs each posted input message with a copy of the key table from that moment. PostInput stores
 * the copy under the receiving thread, and Retrieved moves it into that thread's own key state
 * when the message comes out of the queue. A thread that lags behind therefore sees the keys as
 * they were at the time of the input, not as they are now.
 */
#include "window/InputState.h"

#include <algorithm>
#include <optional>

#include "messages/MessageKinds.h"
#include "messages/QueueHooks.h"
#include "messages/ThreadQueue.h"
#include "platform/resources.h"
#include "window/WindowTree.h"

namespace platform {

InputState& InputState::Get() {
  // The mouse starts as the arrow.
  static InputState* state = [] {
    auto* made = new InputState;
    made->cursor = LoadCursorA(nullptr, IDC_ARROW);
    return made;
  }();
  return *state;
}

namespace {
// Never retrieved input (its window went) is dropped beyond this many.
constexpr size_t kMaxPendingInput = 1024;

// Empty until the thread retrieves its first input message; until then the current keys are used.
thread_local std::optional<std::array<BYTE, 256>> threadKeys;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || IsMouseMessage(message);
}

bool Same(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}
}  // namespace

void InputState::PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  auto queue = InstalledQueueHooks()->QueueOfWindow(window);
  if (queue == nullptr) return;
  MSG msg{window, message, wParam, lParam, time, cursorPos};
  std::deque<Snapshot>& waiting = pending_[queue->ThreadId()];
  // Stored before the message is queued, so the copy is there when the thread retrieves it.
  waiting.push_back(Snapshot{msg, keys});
  // If the oldest copy is dropped and its message is retrieved after all, no match is found and
  // the thread keeps its earlier key state.
  if (waiting.size() > kMaxPendingInput) waiting.pop_front();
  queue->Post(msg);
}

void InputState::Retrieved(const MSG& msg) {
  if (!IsInput(msg.message)) return;
  auto waiting = pending_.find(GetCurrentThreadId());
  if (waiting == pending_.end()) return;
  auto match = std::find_if(waiting->second.begin(), waiting->second.end(),
                            [&](const Snapshot& s) { return Same(s.msg, msg); });
  // Input that did not come through PostInput has no copy and leaves the thread's keys alone.
  if (match == waiting->second.end()) return;
  threadKeys = match->keys;
  waiting->second.erase(match);
}

BYTE InputState::ThreadKeyState(UINT virtualKey) const {
  return threadKeys.has_value() ? (*threadKeys)[virtualKey & 0xFF] : keys[virtualKey & 0xFF];
}

WPARAM InputState::MouseKeyFlags() const {
  WPARAM flags = 0;
  if (KeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void InputState::Forget(HWND window) {
  if (capture == window) capture = nullptr;
  if (focus == window) focus = nullptr;
  if (active == window) active = nullptr;
  if (tracked == window) tracked = nullptr;
  // Resetting the whole click keeps a later one from pairing with it as a double click.
  if (lastClick.window == window) lastClick = Click{};
}

}  // namespace platform
