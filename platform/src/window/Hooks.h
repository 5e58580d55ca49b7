// Hook chains: procedures a thread (or, with thread 0, every thread) puts in
// front of its keyboard messages, retrieved messages and modal loops; the
// latest one is called first and passes on with CallNextHookEx.
#pragma once

#include "platform/window.h"

namespace platform {

class Hooks {
 public:
  static HHOOK Add(int kind, HOOKPROC proc, DWORD threadId);
  static bool Remove(HHOOK hook);
  // The first hook of the kind for this thread (after `after`, when given),
  // called with the arguments; 0 when there is none.
  static LRESULT Call(int kind, int code, WPARAM wParam, LPARAM lParam, HHOOK after = nullptr);
  // The hook after this one in its own chain.
  static LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
  static bool Has(int kind);
  // What the message retrieval asks: WH_GETMESSAGE sees every message,
  // WH_KEYBOARD the key messages and may swallow a removed one.
  static bool Retrieved(MSG* msg, bool removed);
};

}  // namespace platform
