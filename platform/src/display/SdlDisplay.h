// The desktop in one SDL2 window of the host, as large as the desktop: the
// window's mouse, keyboard, typed text, wheel, dropped files and clipboard
// text go into the window manager, and what the desktop changed is copied
// to the window, which shows the cursor the desktop's windows set.
// Control+Shift+F12 saves the desktop as a PNG.
#pragma once

#include <SDL.h>

#include <bitset>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayBackend.h"
#include "display/SdlCursors.h"
#include "gdi/ChangedArea.h"

namespace platform {

class SdlDisplay : public DisplayBackend {
 public:
  // Null, with SDL's reason in *error, when no window can be had.
  static std::unique_ptr<SdlDisplay> Open(std::string* error);
  ~SdlDisplay() override;

  DWORD Serve() override;
  void FollowCursor() override;

 private:
  explicit SdlDisplay(SDL_Window* window);

  void Deliver(const SDL_Event& event);
  void DeliverWindowEvent(const SDL_WindowEvent& event);
  void DeliverButton(const SDL_MouseButtonEvent& button);
  void DeliverKey(const SDL_KeyboardEvent& key);
  void DeliverText(const char* text);
  void DeliverDrop();
  void ReleaseKeys();
  void TakeHostText();
  void GiveHostText();
  void FollowDesktopSize();
  void Present();
  static void ClipboardTextSet(const char* text, void* context);

  SDL_Window* window_;
  std::shared_ptr<ChangedArea> changes_;
  std::unique_ptr<SdlCursors> cursors_;  // freed before SDL closes
  SIZE size_;                      // the size last asked of the window
  std::vector<std::string> drop_;  // the files of a drop still coming in
  std::bitset<256> keysDown_;      // pressed here, released when focus goes
  bool chordDown_ = false;         // its key's release is not delivered either
  Uint16 typingModifiers_ = 0;     // held at the last press, whose text follows it
  std::string hostText_;           // the host clipboard's text as last seen
  bool takeHostText_ = true;       // at the first serve, or once the clipboard closes
  std::mutex givenMutex_;
  std::optional<std::string> given_;  // clipboard text for the host, under givenMutex_
};

}  // namespace platform
