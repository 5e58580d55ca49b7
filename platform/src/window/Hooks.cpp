/*
 * Keeps the hooks of all threads in one list and runs them by kind and thread. Call picks the
 * first hook that applies and runs only that one; the rest of the chain runs only if the procedure
 * passes on through CallNextHookEx, which finds its place again by handle. One mutex guards the
 * list and is released before a procedure runs.
 */
#include "window/Hooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct Hook {
  HHOOK handle;
  int kind;
  HOOKPROC proc;
  DWORD threadId;  // 0: every thread
};

struct Chains {
  std::mutex lock;
  std::vector<Hook> hooks;  // the newest first
  uint32_t nextHandle = 0x00A00004;
};

// Never destroyed, so hooks can still be used while other statics are torn down at exit.
Chains& All() {
  static Chains* chains = new Chains;
  return *chains;
}

bool Applies(const Hook& hook, int kind, DWORD threadId) {
  return hook.kind == kind && (hook.threadId == 0 || hook.threadId == threadId);
}
}  // namespace

HHOOK Hooks::Add(int kind, HOOKPROC proc, DWORD threadId) {
  Chains& chains = All();
  std::lock_guard lock(chains.lock);
  HHOOK handle(chains.nextHandle);
  chains.nextHandle += 4;
  // Inserting at the front makes the newest hook run first: after adding A and then B, B is called
  // and its CallNext reaches A.
  chains.hooks.insert(chains.hooks.begin(), Hook{handle, kind, proc, threadId});
  return handle;
}

bool Hooks::Remove(HHOOK hook) {
  Chains& chains = All();
  std::lock_guard lock(chains.lock);
  return std::erase_if(chains.hooks, [&](const Hook& h) { return h.handle == hook; }) > 0;
}

LRESULT Hooks::Call(int kind, int code, WPARAM wParam, LPARAM lParam, HHOOK after) {
  HOOKPROC proc = nullptr;
  DWORD me = GetCurrentThreadId();
  {
    Chains& chains = All();
    std::lock_guard lock(chains.lock);
    auto start = chains.hooks.begin();
    if (after) {
      start = std::find_if(chains.hooks.begin(), chains.hooks.end(), [&](const Hook& h) { return h.handle == after; });
      // A hook that has been removed has no place to continue from, so the chain ends with 0.
      if (start == chains.hooks.end()) return 0;
      ++start;
    }
    auto next = std::find_if(start, chains.hooks.end(), [&](const Hook& h) { return Applies(h, kind, me); });
    if (next == chains.hooks.end()) return 0;
    proc = next->proc;
  }
  // Called outside the lock, because the procedure may add, remove or call hooks, and the mutex is
  // not recursive.
  return proc(code, wParam, lParam);
}

LRESULT Hooks::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  int kind;
  {
    Chains& chains = All();
    std::lock_guard lock(chains.lock);
    auto found = std::find_if(chains.hooks.begin(), chains.hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (found == chains.hooks.end()) return 0;
    // The caller passes only its handle, so the kind that selects the chain comes from the hook's
    // own entry.
    kind = found->kind;
  }
  return Call(kind, code, wParam, lParam, hook);
}

bool Hooks::Has(int kind) {
  DWORD me = GetCurrentThreadId();
  Chains& chains = All();
  std::lock_guard lock(chains.lock);
  return std::any_of(chains.hooks.begin(), chains.hooks.end(), [&](const Hook& h) { return Applies(h, kind, me); });
}

bool Hooks::Retrieved(MSG* msg, bool removed) {
  // This hook gets the message itself and may change it, so the key test below must come after it.
  if (Has(WH_GETMESSAGE)) Call(WH_GETMESSAGE, HC_ACTION, removed ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
  bool key = msg->message >= WM_KEYDOWN && msg->message <= WM_SYSKEYUP && msg->message != WM_CHAR &&
             msg->message != WM_SYSCHAR;
  if (!key || !Has(WH_KEYBOARD)) return true;
  LRESULT swallow = Call(WH_KEYBOARD, removed ? HC_ACTION : HC_NOREMOVE, msg->wParam, msg->lParam);
  // A message that was only peeked at stays in the queue, so the keyboard hook's answer counts
  // only for a removed one.
  return !removed || swallow == 0;
}

}  // namespace platform

using platform::Hooks;

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (proc == nullptr || (kind != WH_MSGFILTER && kind != WH_KEYBOARD && kind != WH_GETMESSAGE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Hooks::Add(kind, proc, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (!Hooks::Remove(hook)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  return Hooks::CallNext(hook, code, wParam, lParam);
}

BOOL CallMsgFilterA(LPMSG msg, int code) {
  if (msg == nullptr || !Hooks::Has(WH_MSGFILTER)) return FALSE;
  // A nonzero answer from the hook tells the modal loop that the message has been dealt with.
  return Hooks::Call(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

BOOL MessageBeep(UINT) { return TRUE; }
