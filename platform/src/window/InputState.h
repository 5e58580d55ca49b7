// The desktop's input state: where the mouse is, which keys and buttons are
// down, who has capture, focus and activation, the click a double click
// would pair with, and the window whose leaving is tracked. Guarded by
// WindowTree::Lock().
#pragma once

#include <array>
#include <deque>
#include <unordered_map>

#include "platform/window.h"

namespace platform {

struct InputState {
  static InputState& Get();

  POINT cursorPos{0, 0};
  HCURSOR cursor;
  std::array<BYTE, 256> keys{};  // 0x80 down, 0x01 toggled
  HWND capture;
  HWND focus;
  HWND active;
  UINT doubleClickTime = 500;

  struct Click {
    UINT message = 0;  // the button-down message of the last click, 0 for none
    HWND window;
    DWORD time = 0;
    POINT pos{0, 0};
  } lastClick;
  HWND tracked;  // TrackMouseEvent(TME_LEAVE) waits for the mouse to leave it
  bool trackedNonClient = false;
  // A display back end delivers the printable characters typed itself, in
  // the host's keyboard layout.
  bool hostTypesText = false;

  bool KeyDown(UINT virtualKey) const { return (keys[virtualKey & 0xFF] & 0x80) != 0; }
  // Posts an input message with the key state as it stands, which becomes
  // the receiving thread's GetKeyState when it retrieves the message.
  void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
  // A thread retrieved a message: input messages bring their key state.
  void Retrieved(const MSG& msg);
  // GetKeyState: the key state of the thread's last retrieved input
  // message, or the state now when it has retrieved none.
  BYTE ThreadKeyState(UINT virtualKey) const;
  // MK_ flags of the buttons and modifier keys down now.
  WPARAM MouseKeyFlags() const;
  // A window is going: nothing may keep pointing at it.
  void Forget(HWND window);

 private:
  struct Snapshot {
    MSG msg;
    std::array<BYTE, 256> keys;
  };
  // Input messages posted and not yet retrieved, per receiving thread.
  std::unordered_map<DWORD, std::deque<Snapshot>> pending_;
};

}  // namespace platform
