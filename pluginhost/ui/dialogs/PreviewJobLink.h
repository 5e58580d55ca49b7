// A plug-in dialog's side of its preview thread: the worker started below
// normal priority with a bounded wait for it to run, records handed over
// with their messages (a record whose post fails stays the sender's and is
// let go here), the stop, and the answers drained when the dialog goes.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "operations/preview/JobWorker.h"

class PreviewJobLink {
 public:
  explicit PreviewJobLink(PluginCatalog& catalog) : m_worker(catalog) {}
  ~PreviewJobLink() { Stop(); }
  PreviewJobLink(const PreviewJobLink&) = delete;
  PreviewJobLink& operator=(const PreviewJobLink&) = delete;

  // false when the thread could not be started or did not come up.
  bool Start();
  bool IsAvailable() const { return m_available != 0; }
  // The worker gets a reference of its own with the message; false when the
  // post failed, and the record is then the sender's alone.
  bool Post(UINT message, HWND dialog, RefObject* record);
  void PostFlush(UINT message);
  // Hands a held step over and lets go of the hold; false when the post failed.
  template <typename Record>
  bool PostHeld(UINT message, HWND dialog, RefPtr<Record>& held) {
    RefPtr<Record> step = held;
    held.Set(nullptr);
    return Post(message, dialog, step.Get());
  }
  // Quits the thread and waits for it to end.
  void Stop();
  // The dialog's queued messages: those not input are dispatched (their
  // answers let go), input is dropped.
  static void DrainQueue(HWND dialog);

 private:
  JobWorker m_worker;
  uint32_t m_available = 0;
};
