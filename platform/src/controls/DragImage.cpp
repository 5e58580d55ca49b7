/*
 * Runs a drag in a fixed order: Begin takes the image and makes a bitmap for the covered pixels,
 * Enter picks the window and draws, Move and Show redraw or hide, and Leave or End restores the
 * window. Public calls on the instance take the mutex, while Paint and Unpaint expect it held and
 * work as a pair around drawn_.
 */
#include "controls/DragImage.h"

#include "platform/window.h"

namespace platform {
namespace {
constexpr DWORD kDragDcFlags = DCX_WINDOW | DCX_CACHE;
}

DragImage& DragImage::Instance() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static DragImage* drag = new DragImage();
  return *drag;
}

bool DragImage::Begin(std::shared_ptr<ImageList> image, POINT hotspot) {
  // End locks the mutex itself, so it must run before the lock below; std::mutex is not recursive.
  End();
  std::lock_guard<std::mutex> lock(mutex_);
  SIZE size = image->ImageSize();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP saved = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
  HGDIOBJ previous = dc && saved ? SelectObject(dc, saved) : HGDIOBJ();
  if (!previous) {
    DeleteObject(saved);
    DeleteDC(dc);
    return false;
  }
  image_ = std::move(image);
  hotspot_ = hotspot;
  savedDc_ = dc;
  saved_ = saved;
  savedPrevious_ = previous;
  return true;
}

bool DragImage::Enter(HWND window, POINT at) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (image_ == nullptr) return false;
  // Must precede the change of window_, because the saved pixels belong to the old window.
  Unpaint();
  window_ = window ? window : GetDesktopWindow();
  entered_ = true;
  shown_ = true;
  at_ = at;
  Paint();
  return true;
}

bool DragImage::Move(POINT at) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!entered_) return false;
  Unpaint();
  at_ = at;
  if (shown_) Paint();
  return true;
}

bool DragImage::Show(bool show) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!entered_) return false;
  shown_ = show;
  if (show && !drawn_) Paint();
  if (!show) Unpaint();
  return true;
}

void DragImage::Leave() {
  std::lock_guard<std::mutex> lock(mutex_);
  Unpaint();
  entered_ = false;
}

void DragImage::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Needs image_ for the size and savedDc_ for the pixels, so it comes before both are given up.
  Unpaint();
  entered_ = false;
  if (image_ == nullptr) return;
  SelectObject(savedDc_, savedPrevious_);
  DeleteObject(saved_);
  DeleteDC(savedDc_);
  image_ = nullptr;
}

void DragImage::Paint() {
  HDC dc = GetDCEx(window_, nullptr, kDragDcFlags);
  if (!dc) return;
  SIZE size = image_->ImageSize();
  POINT topLeft{at_.x - hotspot_.x, at_.y - hotspot_.y};
  // The background is saved before drawing; painting twice without Unpaint would save the image
  // itself. A point of (100, 80) with hotspot (8, 8) puts the corner at (92, 72).
  BitBlt(savedDc_, 0, 0, size.cx, size.cy, dc, topLeft.x, topLeft.y, SRCCOPY);
  IMAGELISTDRAWPARAMS params{};
  params.cbSize = sizeof params;
  params.hdcDst = dc;
  params.x = topLeft.x;
  params.y = topLeft.y;
  params.rgbBk = CLR_NONE;
  params.rgbFg = CLR_NONE;
  params.fStyle = ILD_TRANSPARENT;
  image_->Draw(params);
  ReleaseDC(window_, dc);
  drawn_ = true;
  drawnAt_ = topLeft;
}

void DragImage::Unpaint() {
  if (!drawn_) return;
  drawn_ = false;
  HDC dc = GetDCEx(window_, nullptr, kDragDcFlags);
  if (!dc) return;
  SIZE size = image_->ImageSize();
  // Uses drawnAt_, the corner actually painted, whatever at_ holds now.
  BitBlt(dc, drawnAt_.x, drawnAt_.y, size.cx, size.cy, savedDc_, 0, 0, SRCCOPY);
  ReleaseDC(window_, dc);
}

}  // namespace platform
