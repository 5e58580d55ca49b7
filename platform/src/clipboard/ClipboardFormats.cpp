/*
 * Hands out format numbers by position in a list of lower-cased names. Names are never removed, so
 * a number stays valid for the life of the process.
 */
#include "clipboard/ClipboardFormats.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "platform/clipboard.h"

namespace platform {
namespace {
// Names are atoms of at most this many characters.
constexpr size_t kMaxNameLength = 255;
constexpr UINT kLastFormat = 0xFFFF;
}  // namespace

ClipboardFormats& ClipboardFormats::Instance() {
  static ClipboardFormats* formats = new ClipboardFormats();
  return *formats;
}

UINT ClipboardFormats::Register(const char* name) {
  if (name == nullptr || *name == '\0' || std::strlen(name) > kMaxNameLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key(name);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == key) return kFirstRegisteredClipboardFormat + static_cast<UINT>(i);
  }
  // Numbers 0xC000 to 0xFFFF leave room for 16384 names. Known names were already answered above,
  // so they still resolve when the list is full.
  if (kFirstRegisteredClipboardFormat + names_.size() > kLastFormat) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  names_.push_back(std::move(key));
  return kFirstRegisteredClipboardFormat + static_cast<UINT>(names_.size() - 1);
}

}  // namespace platform
