// What the reel needs of the animation window it shows, beyond the document
// window base: its redraw fan-out, frame changes, playback and whether it
// shows its reel. The document windows implement it.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CtlReel;

class ReelHost {
 public:
  virtual void UpdateFromReel(uint32_t changed, uint32_t invalid, uint32_t now) = 0;
  // The frame becomes the window's current one; the selection stays.
  virtual void GoToFrameFromReel(uint32_t frame) = 0;
  virtual void SeekPlayback(uint32_t frame) = 0;
  virtual bool IsReelShown() const = 0;
  virtual CtlReel* GetReel() = 0;
  // The window that shows the busy state of thumbnail work; null without one.
  virtual HWND BusyWindow() = 0;
  // Where Tab takes the keyboard focus from the reel: the status strip, or
  // the document window while no strip shows.
  virtual HWND FocusAfterReel() = 0;

 protected:
  ~ReelHost() = default;
};
