/*
 * Keeps clipboard contents as a list of format and global block pairs, guarded by one mutex. A
 * thread opens the clipboard, empties, sets or reads it, and closes it; a thread id of 0 means
 * closed. Blocks accepted by Set belong to the clipboard until they are replaced or emptied. Text
 * set while open is copied out at Close, so the caller can pass it on after the mutex is released.
 */
#include "clipboard/Clipboard.h"

#include <cstring>

#include "kernel/GlobalBlock.h"
#include "kernel/KernelHandles.h"

namespace platform {

Clipboard& Clipboard::Instance() {
  // Never destroyed: blocks still on the clipboard at exit stay in the kernel's table.
  static Clipboard* clipboard = new Clipboard();
  return *clipboard;
}

bool Clipboard::OpenHere() const {
  if (openThread_ != 0 && openThread_ == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

bool Clipboard::Open(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (openThread_ != 0) {
    // Opening again with the same window succeeds but isn't counted: a single Close ends it. A
    // different window is refused even on the same thread.
    if (openThread_ == GetCurrentThreadId() && openWindow_ == window) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  openThread_ = GetCurrentThreadId();
  openWindow_ = window;
  textSet_ = false;
  return true;
}

bool Clipboard::Close(bool* textSet, std::string* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OpenHere()) return false;
  *textSet = textSet_;
  if (textSet_) {
    for (const auto& [format, data] : formats_) {
      if (format == CF_TEXT) *text = TextOf(data);
    }
  }
  openThread_ = 0;
  openWindow_ = nullptr;
  textSet_ = false;
  return true;
}

bool Clipboard::Empty() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OpenHere()) return false;
  FreeAll();
  // The window given to Open becomes the owner, and it may be null.
  owner_ = openWindow_;
  return true;
}

HANDLE Clipboard::Set(UINT format, HANDLE data) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OpenHere()) return nullptr;
  // Opened without a window and emptied, the clipboard has nobody to own data.
  if (!owner_) owner_ = openWindow_;
  if (!owner_) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // The handle must be a live global block. On this and the earlier failures the block stays the
  // caller's.
  if (format == 0 || KernelHandles::FindAs<GlobalBlock>(data) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool replaced = false;
  for (auto& entry : formats_) {
    if (entry.first != format) continue;
    // Setting the same block again must not free it, as the entry goes on using it.
    if (entry.second != data) GlobalFree(entry.second);
    entry.second = data;
    replaced = true;
  }
  if (!replaced) formats_.emplace_back(format, data);
  if (format == CF_TEXT) textSet_ = true;
  return data;
}

HANDLE Clipboard::Get(UINT format) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OpenHere()) return nullptr;
  for (const auto& [known, data] : formats_) {
    // The block remains the clipboard's, so the caller must not free it.
    if (known == format) return data;
  }
  return nullptr;
}

bool Clipboard::Has(UINT format) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& entry : formats_) {
    if (entry.first == format) return true;
  }
  return false;
}

UINT Clipboard::Next(UINT format) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!OpenHere()) return 0;
  // Cleared so that a 0 at the end of the list can be told from a 0 for a clipboard that isn't
  // open. With formats 1 and 0xC000 set, 0 yields 1, 1 yields 0xC000, and 0xC000 yields 0.
  SetLastError(NO_ERROR);
  if (format == 0) return formats_.empty() ? 0 : formats_.front().first;
  for (size_t i = 0; i + 1 < formats_.size(); ++i) {
    if (formats_[i].first == format) return formats_[i + 1].first;
  }
  return 0;
}

bool Clipboard::ReplaceWithText(const char* text) {
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
  if (!block) return false;
  std::memcpy(GlobalLock(block), text, length + 1);
  GlobalUnlock(block);
  std::lock_guard<std::mutex> lock(mutex_);
  // Refused while any thread has it open, the caller's included. The block was made before
  // locking, so it is freed here.
  if (openThread_ != 0) {
    GlobalFree(block);
    return false;
  }
  FreeAll();
  owner_ = nullptr;
  // textSet_ stays false, so the host's own text isn't reported back to it at the next Close.
  formats_.emplace_back(CF_TEXT, block);
  return true;
}

// Needs mutex_ held by the caller.
void Clipboard::FreeAll() {
  for (const auto& entry : formats_) GlobalFree(entry.second);
  formats_.clear();
}

std::string Clipboard::TextOf(HANDLE data) const {
  auto block = KernelHandles::FindAs<GlobalBlock>(data);
  if (block == nullptr || block->Size() == 0) return {};
  const char* bytes = static_cast<const char*>(block->Lock());
  // The length is bounded by the block's size, since the data may lack a terminating zero.
  std::string text(bytes, strnlen(bytes, block->Size()));
  bool wasLocked = false;
  block->Unlock(&wasLocked);
  return text;
}

}  // namespace platform
