// The process's clipboard: who has it open, who owns its contents, and each
// format's global memory block in the order the formats were set.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/clipboard.h"

namespace platform {

class Clipboard {
 public:
  static Clipboard& Instance();

  bool Open(HWND window);
  // Answers the text to hand the host, when CF_TEXT was set while open.
  bool Close(bool* textSet, std::string* text);
  bool Empty();
  HANDLE Set(UINT format, HANDLE data);
  HANDLE Get(UINT format);
  bool Has(UINT format);
  UINT Next(UINT format);
  bool ReplaceWithText(const char* text);

 private:
  Clipboard() = default;
  // Under mutex_: whether the calling thread has the clipboard open, setting
  // ERROR_CLIPBOARD_NOT_OPEN when not.
  bool OpenHere() const;
  void FreeAll();
  std::string TextOf(HANDLE data) const;

  std::mutex mutex_;
  DWORD openThread_ = 0;
  HWND openWindow_;
  HWND owner_;
  bool textSet_ = false;
  std::vector<std::pair<UINT, HANDLE>> formats_;
};

}  // namespace platform
