// Events of the host desktop (a display back end's window) enter the window
// manager on one thread, the one that owns the display. That thread serves
// them whenever it finds its queue empty, in GetMessageA, PeekMessageA,
// WaitMessage and MsgWaitForMultipleObjects(Ex), so they come after posted
// messages as input does; it never sleeps longer than the source asks before
// serving again. Other threads' calls answer at once.
#pragma once

#include "platform/types.h"

namespace platform {

class HostEventSource {
 public:
  virtual ~HostEventSource();

  // Called on any thread; serves only on the owner. Answers how long the
  // calling thread may sleep before the next call (INFINITE: as long as it
  // likes).
  virtual DWORD Serve() = 0;
  // SetCursor changed the desktop's cursor. Called on any thread; the owner
  // shows it at once, so a cursor set before a long task shows during it.
  virtual void CursorChanged() = 0;
};

// Null takes the source away.
void InstallHostEventSource(HostEventSource* source);
// Serves the installed source; INFINITE without one. Events go in one after
// another, in order: a window procedure that looks at its queue while they
// are delivered serves none (and is told INFINITE).
DWORD ServeHostEvents();
// Tells the installed source the cursor changed.
void HostCursorChanged();

}  // namespace platform
