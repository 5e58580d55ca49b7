/*
 * Window procedure of the value edit and the character test behind it. A message goes first to the
 * hook, whose nonzero answer ends the matter with the result it filled in. WM_CHAR must then pass
 * EditAcceptsChar, and what is left goes to the subclassed control.
 */
#include "framework/controls/fields/EditCtl.h"

namespace {
// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z reach the edit as these characters.
constexpr unsigned kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26;
}  // namespace

bool EditAcceptsChar(uint32_t filterFlags, unsigned character) {
  // Bits 16 to 23 pick the extra characters; the default 0x1000000 gives kind 0, hence only
  // digits, minus, comma and the editing keys.
  const uint32_t kind = (filterFlags >> 16) & 0xFF;
  switch (character) {
    case kCopy:
    case kPaste:
    case kCut:
    case kUndo:
    case 8:
    case '-':
    case ',':
      return true;
    case '.':
      return kind == 2 || kind == 3 || kind == 4;
    case '"':
      return kind == 4;
    case ':':
      return kind == 3;
    default:
      break;
  }
  if (character >= '0' && character <= '9') {
    return true;
  }
  const bool hexDigit = (character >= 'A' && character <= 'F') || (character >= 'a' && character <= 'f');
  return hexDigit && (filterFlags & 0x10000) != 0;
}

LRESULT EditCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (m_hook && m_hook->OnEditMessage(window, message, wParam, lParam, &result)) {
    return result;
  }
  if (message == WM_CHAR && !EditAcceptsChar(m_filterFlags, static_cast<unsigned>(wParam))) {
    // Answering 0 without calling the base swallows the character.
    return 0;
  }
  return SubclassWindow::WindowProc(window, message, wParam, lParam);
}
