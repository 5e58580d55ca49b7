// The process's one drag image: a copy of the dragged image drawn straight
// onto a window's DC (frame included), with the pixels it covers kept so that
// hiding or moving it puts them back.
#pragma once

#include <memory>
#include <mutex>

#include "controls/ImageList.h"

namespace platform {

class DragImage {
 public:
  static DragImage& Instance();

  // A drag still running is ended first.
  bool Begin(std::shared_ptr<ImageList> image, POINT hotspot);
  // `at` is relative to the window's upper-left corner; null is the desktop.
  bool Enter(HWND window, POINT at);
  bool Move(POINT at);
  bool Show(bool show);
  // Harmless when no drag is running, as after End.
  void Leave();
  void End();

 private:
  DragImage() = default;
  // Under mutex_.
  void Paint();
  void Unpaint();

  std::mutex mutex_;
  std::shared_ptr<ImageList> image_;
  POINT hotspot_{};
  HWND window_;
  bool entered_ = false;
  bool shown_ = false;
  POINT at_{};
  bool drawn_ = false;
  POINT drawnAt_{};
  HDC savedDc_;
  HBITMAP saved_;
  HGDIOBJ savedPrevious_;
};

}  // namespace platform
