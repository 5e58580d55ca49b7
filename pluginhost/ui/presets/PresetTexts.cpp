/*
 * Fetches string resources and combo texts as std::string, so that callers need no buffers of
 * their own.
 */
#include "pluginhost/ui/presets/PresetTexts.h"

#include <vector>

#include "framework/core/base/String.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

namespace {

constexpr int kLongestText = 65536;

}  // namespace

std::string LoadText(uint32_t stringId) {
  String text;
  text.LoadString(stringId);
  return text.c_str();
}

std::string ComboText(HWND combo, int index) {
  std::vector<char> text(kLongestText + 1, '\0');
  if (index < 0) {
    GetWindowTextA(combo, text.data(), kLongestText + 1);
  } else {
    // CB_GETLBTEXT takes no buffer size, so the length is checked first; a bad index or an entry
    // too long gives an empty text.
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || length > kLongestText) return std::string();
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  }
  return text.data();
}
