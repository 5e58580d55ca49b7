// The process's one display: the back end CORV_DISPLAY chooses, made when
// the main thread first finds its queue empty and served on that thread
// from then on.
#pragma once

#include <memory>
#include <optional>

#include "display/DisplayBackend.h"
#include "messages/HostEvents.h"

namespace platform {

enum class DisplayKind { Headless, Sdl };

class Display : public HostEventSource {
 public:
  static Display& Instance();

  // The back end for CORV_DISPLAY's value (null when unset) on a host with
  // or without a display of its own; none for a value that names no back
  // end.
  static std::optional<DisplayKind> Choose(const char* setting, bool hostHasDisplay);

  DWORD Serve() override;
  void CursorChanged() override;

 private:
  static bool OnOwnerThread();
  static std::unique_ptr<DisplayBackend> Start();

  std::unique_ptr<DisplayBackend> backend_;  // touched by the main thread only
};

}  // namespace platform
