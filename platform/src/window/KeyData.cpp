/*
 * Translates between virtual keys, their positions on the board and their names. KeyDataOf goes
 * from a virtual key to the scan code and extended bit of the key data, and GetKeyNameTextA goes
 * from such key data back to a name. Both use the same tables, so a new entry affects both
 * directions. Letters, digits and function keys are worked out from their index or range; the
 * other keys are searched for in kPlaces.
 */
#include "window/KeyData.h"

#include <cstdio>
#include <cstring>

#include "platform/window.h"

namespace platform {
namespace {

constexpr LPARAM kExtended = LPARAM{1} << 24;
// Set by a caller of GetKeyNameTextA that does not care whether a key is the left or the right
// one.
constexpr LPARAM kDontCare = LPARAM{1} << 25;

// Scan code and extended bit together make a position: 0x47 is Num 7 without the bit and Home with
// it. Several virtual keys may share a position, and a search takes the first entry that fits.
struct KeyPlace {
  UINT virtualKey;
  BYTE scan;
  bool extended;
  const char* name;  // null: the character the key makes
};

// The keys beside letters and digits, by their set-1 positions.
constexpr KeyPlace kPlaces[] = {
    {VK_ESCAPE, 0x01, false, "Esc"},
    {VK_OEM_MINUS, 0x0C, false, "-"},
    {VK_OEM_PLUS, 0x0D, false, "="},
    {VK_BACK, 0x0E, false, "Backspace"},
    {VK_TAB, 0x0F, false, "Tab"},
    {VK_OEM_4, 0x1A, false, "["},
    {VK_OEM_6, 0x1B, false, "]"},
    {VK_RETURN, 0x1C, false, "Enter"},
    {VK_CONTROL, 0x1D, false, "Ctrl"},
    {VK_LCONTROL, 0x1D, false, "Ctrl"},
    {VK_OEM_1, 0x27, false, ";"},
    {VK_OEM_7, 0x28, false, "'"},
    {VK_OEM_3, 0x29, false, "`"},
    {VK_SHIFT, 0x2A, false, "Shift"},
    {VK_LSHIFT, 0x2A, false, "Shift"},
    {VK_OEM_5, 0x2B, false, "\\"},
    {VK_OEM_COMMA, 0x33, false, ","},
    {VK_OEM_PERIOD, 0x34, false, "."},
    {VK_OEM_2, 0x35, false, "/"},
    {VK_RSHIFT, 0x36, false, "Right Shift"},
    {VK_MULTIPLY, 0x37, false, "Num *"},
    {VK_MENU, 0x38, false, "Alt"},
    {VK_LMENU, 0x38, false, "Alt"},
    {VK_SPACE, 0x39, false, "Space"},
    {VK_CAPITAL, 0x3A, false, "Caps Lock"},
    {VK_PAUSE, 0x45, false, "Pause"},
    {VK_SCROLL, 0x46, false, "Scroll Lock"},
    {VK_NUMPAD0 + 7, 0x47, false, "Num 7"},
    {VK_NUMPAD0 + 8, 0x48, false, "Num 8"},
    {VK_NUMPAD0 + 9, 0x49, false, "Num 9"},
    {VK_SUBTRACT, 0x4A, false, "Num -"},
    {VK_NUMPAD0 + 4, 0x4B, false, "Num 4"},
    {VK_NUMPAD0 + 5, 0x4C, false, "Num 5"},
    {VK_CLEAR, 0x4C, false, "Num 5"},
    {VK_NUMPAD0 + 6, 0x4D, false, "Num 6"},
    {VK_ADD, 0x4E, false, "Num +"},
    {VK_NUMPAD0 + 1, 0x4F, false, "Num 1"},
    {VK_NUMPAD0 + 2, 0x50, false, "Num 2"},
    {VK_NUMPAD0 + 3, 0x51, false, "Num 3"},
    {VK_NUMPAD0, 0x52, false, "Num 0"},
    {VK_DECIMAL, 0x53, false, "Num Del"},
    {0, 0x1C, true, "Num Enter"},  // the displays give it as Enter
    {VK_RCONTROL, 0x1D, true, "Right Ctrl"},
    {VK_DIVIDE, 0x35, true, "Num /"},
    {VK_RMENU, 0x38, true, "Right Alt"},
    {VK_NUMLOCK, 0x45, true, "Num Lock"},
    {VK_HOME, 0x47, true, "Home"},
    {VK_UP, 0x48, true, "Up"},
    {VK_PRIOR, 0x49, true, "Page Up"},
    {VK_LEFT, 0x4B, true, "Left"},
    {VK_RIGHT, 0x4D, true, "Right"},
    {VK_END, 0x4F, true, "End"},
    {VK_DOWN, 0x50, true, "Down"},
    {VK_NEXT, 0x51, true, "Page Down"},
    {VK_INSERT, 0x52, true, "Insert"},
    {VK_DELETE, 0x53, true, "Delete"},
    {VK_LWIN, 0x5B, true, "Left Windows"},
    {VK_RWIN, 0x5C, true, "Right Windows"},
    {VK_APPS, 0x5D, true, "Application"},
};

// Set-1 codes of the letters in alphabetical order, of F1 to F24.
constexpr BYTE kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                   0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the key's distance from F1. The codes are not consecutive: F10 is 0x44 but F11 is
// 0x57, so they cannot be calculated.
constexpr BYTE kFunctionScans[24] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
                                     0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

// Puts the scan code in bits 16 to 23: 0x48 with the extended bit gives 0x01480000.
LPARAM Data(BYTE scan, bool extended) { return (LPARAM{scan} << 16) | (extended ? kExtended : 0); }

}  // namespace

LPARAM KeyDataOf(UINT virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return Data(kLetterScans[virtualKey - 'A'], false);
  // The digit row runs from 1 to 9 and then 0, so 5 gives 0x02 + 4 = 0x06, while 0 needs its own
  // line with 0x0B.
  if (virtualKey >= '1' && virtualKey <= '9') return Data(static_cast<BYTE>(0x02 + virtualKey - '1'), false);
  if (virtualKey == '0') return Data(0x0B, false);
  if (virtualKey >= VK_F1 && virtualKey <= VK_F24) return Data(kFunctionScans[virtualKey - VK_F1], false);
  for (const KeyPlace& place : kPlaces) {
    if (place.virtualKey == virtualKey) return Data(place.scan, place.extended);
  }
  return 0;
}

}  // namespace platform

// Tries letters, digits, function keys and then the table, and stops at the first name. Only the
// table knows extended keys, so the earlier searches are skipped for them. A position without a
// name yields an empty string and 0.
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size) {
  using platform::kPlaces;
  const BYTE scan = static_cast<BYTE>((lParam >> 16) & 0xFF);
  const bool extended = (lParam & platform::kExtended) != 0;
  const bool dontCare = (lParam & platform::kDontCare) != 0;
  // Zero-filled, so a single character written at the front is already terminated. It must live as
  // long as name, which may point into it.
  char made[8] = {};
  const char* name = nullptr;
  for (int letter = 0; letter < 26 && !name && !extended; ++letter) {
    if (platform::kLetterScans[letter] == scan) {
      made[0] = static_cast<char>('A' + letter);
      name = made;
    }
  }
  if (!name && !extended && scan >= 0x02 && scan <= 0x0B) {
    made[0] = scan == 0x0B ? '0' : static_cast<char>('1' + scan - 0x02);
    name = made;
  }
  for (int key = 0; key < 24 && !name && !extended; ++key) {
    if (platform::kFunctionScans[key] == scan) {
      std::snprintf(made, sizeof(made), "F%d", key + 1);
      name = made;
    }
  }
  for (const platform::KeyPlace& place : kPlaces) {
    if (name) break;
    // The left-hand entries share position and name with the generic ones, so skipping them loses
    // no name.
    if (place.scan == scan && place.extended == extended && place.virtualKey != VK_LCONTROL &&
        place.virtualKey != VK_LSHIFT && place.virtualKey != VK_LMENU) {
      name = place.name;
    }
  }
  // Without a left-right distinction the right-hand keys are the plain ones.
  if (name && dontCare) {
    // Right Ctrl becomes Ctrl. The arrow key's name is Right with no space after it, so it does
    // not match and stays whole.
    if (std::strncmp(name, "Right ", 6) == 0) name += 6;
  }
  if (!buffer || size <= 0) return 0;
  // A name longer than the buffer is cut, as the system does.
  const int length = name ? static_cast<int>(std::strlen(name)) : 0;
  // One byte is kept for the terminator: Backspace in a buffer of 5 becomes Back, and 4 is
  // returned.
  const int copied = length < size ? length : size - 1;
  std::memcpy(buffer, name ? name : "", static_cast<size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}
