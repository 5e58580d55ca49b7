// Keyboard input: key presses to the focus window as key messages with
// their key data, the key state tables, and the characters TranslateMessage
// makes of key messages.
#include <cctype>
#include <cstring>

#include "messages/QueueHooks.h"
#include "messages/ThreadQueue.h"
#include "platform/desktop.h"
#include "window/HelpKey.h"
#include "window/HostTyping.h"
#include "window/InputState.h"
#include "window/KeyData.h"
#include "window/WindowTree.h"

using platform::InputState;
using platform::WindowTree;

namespace {
// Key data bits of WM_KEYDOWN and friends.
constexpr LPARAM kAltDown = LPARAM{1} << 29;
// Set on auto-repeat and on the release of a held key.
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

// Takes the lock that guards the input state, which PostInput itself does not take.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  std::lock_guard lock(WindowTree::Lock());
  InputState::Get().PostInput(window, message, wParam, lParam, time);
}

// The sided keys also move their generic key.
UINT GenericOf(UINT virtualKey) {
  switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return virtualKey;
  }
}

// Indexed by the digit, so it starts with the character of 0; Shift with 2 gives @.
const char kShiftedDigits[] = ")!@#$%^&*(";

struct OemKey {
  UINT virtualKey;
  char plain;
  char shifted;
};
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
    {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},      {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

// The character a key makes under the current modifiers; 0 for none.
int CharacterOf(UINT virtualKey, bool shift, bool control, bool capsLock) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Control with a letter gives its place in the alphabet: Ctrl+C is 3.
    if (control) return static_cast<int>(virtualKey - 'A' + 1);
    // Shift and Caps Lock cancel each other out, so both together give a small letter.
    return (shift != capsLock) ? static_cast<int>(virtualKey) : std::tolower(static_cast<int>(virtualKey));
  }
  if (control) return 0;
  if (virtualKey >= '0' && virtualKey <= '9') return shift ? kShiftedDigits[virtualKey - '0'] : static_cast<int>(virtualKey);
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return static_cast<int>('0' + virtualKey - VK_NUMPAD0);
  switch (virtualKey) {
    // The virtual-key codes of these four equal their control characters: 8, 9, 13 and 27.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      return static_cast<int>(virtualKey);
    default:
      break;
  }
  for (const OemKey& key : kOemKeys) {
    if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
  }
  return 0;
}
}  // namespace

// Updates the key tables first and then posts the key message to the focus window, or to the
// active window if none has the focus. The tables change even when there is no window to tell. A
// time of 0 means now.
void InjectKey(UINT virtualKey, bool down, DWORD time) {
  time = time != 0 ? time : GetTickCount();
  virtualKey &= 0xFF;
  bool wasDown;
  bool altDown;
  bool controlDown;
  HWND target;
  {
    std::lock_guard lock(WindowTree::Lock());
    InputState& state = InputState::Get();
    // Read before the tables change, since it decides both the toggle below and the previous-state
    // bit of the message.
    wasDown = state.KeyDown(virtualKey);
    auto press = [&](UINT key) {
      BYTE& entry = state.keys[key];
      if (down) {
        // Only a fresh press flips the toggle bit; auto-repeat leaves it alone. From 0x00, Caps
        // Lock goes to 0x81 when pressed and 0x01 when released, then to 0x80 and back to 0x00 the
        // second time.
        entry = static_cast<BYTE>((wasDown ? entry : entry ^ 0x01) | 0x80);
      } else {
        entry = static_cast<BYTE>(entry & ~0x80);
      }
    };
    press(virtualKey);
    if (GenericOf(virtualKey) != virtualKey) press(GenericOf(virtualKey));
    // Read after the change, so pressing Alt counts as Alt down while releasing it does not. That
    // is why the system test below also asks for the Alt key itself.
    altDown = state.KeyDown(VK_MENU);
    controlDown = state.KeyDown(VK_CONTROL);
    target = state.focus;
    if (!target) target = state.active;
  }
  if (!target) return;
  // The 1 is the repeat count. A first press of A without Alt gives 0x001E0001, and its release
  // gives 0xC01E0001.
  LPARAM data = 1 | platform::KeyDataOf(virtualKey);
  if (wasDown) data |= kWasDown;
  if (!down) data |= kReleased;
  // Alt makes system keys, unless Control is down too; F10 always does, and
  // with no focus the active window gets system keys.
  bool system = (altDown && !controlDown) || GenericOf(virtualKey) == VK_MENU || virtualKey == VK_F10 ||
                !GetFocus();
  if (altDown) data |= kAltDown;
  UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  Post(target, message, virtualKey, data, time);
}

void InjectText(LPCSTR text) {
  HWND target = GetFocus();
  if (!target || text == nullptr) return;
  DWORD time = GetTickCount();
  for (const char* at = text; *at != '\0'; ++at) {
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 stays
    // 0xE9.
    Post(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*at)), 1, time);
  }
}

void platform::InjectKeyAsHost(UINT virtualKey, bool down) {
  // The key goes first, so its message is queued before the character and the tables below include
  // this press.
  InjectKey(virtualKey, down);
  if (!down) return;
  int character = 0;
  {
    std::lock_guard lock(WindowTree::Lock());
    const InputState& state = InputState::Get();
    // When the host does not type text, TranslateMessage makes the character, and posting one here
    // would double it.
    if (!state.hostTypesText || state.KeyDown(VK_CONTROL) || state.KeyDown(VK_MENU)) return;
    character = CharacterOf(virtualKey & 0xFF, state.KeyDown(VK_SHIFT), false, (state.keys[VK_CAPITAL] & 0x01) != 0);
  }
  // Drops both 0, for a key without a character, and the control characters.
  if (character < ' ') return;
  const char text[2] = {static_cast<char>(character), '\0'};
  InjectText(text);
}

// Answers from the thread's last retrieved input, unlike GetAsyncKeyState, which reads the keys as
// they are now. An entry of 0x81 becomes 0x8001, which is negative as a SHORT.
SHORT GetKeyState(int virtualKey) {
  std::lock_guard lock(WindowTree::Lock());
  BYTE entry = InputState::Get().ThreadKeyState(static_cast<UINT>(virtualKey));
  return static_cast<SHORT>(((entry & 0x80) != 0 ? 0x8000 : 0) | (entry & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().KeyDown(static_cast<UINT>(virtualKey)) ? static_cast<SHORT>(0x8000) : SHORT{0};
}

namespace {
// What TranslateMessage makes of a key goes to the front of the queue, so it
// comes before any later input.
BOOL PostFirst(const MSG& key, UINT message, WPARAM wParam) {
  auto queue = platform::InstalledQueueHooks()->QueueOfWindow(key.hwnd);
  if (queue == nullptr) return FALSE;
  // The new message keeps the key's data, time and mouse position.
  queue->PostFirst(MSG{key.hwnd, message, wParam, key.lParam, key.time, key.pt});
  return TRUE;
}
}  // namespace

// Works from the key state that came with the retrieved message, so a Shift released since then
// still gives a capital. Returns TRUE only when a message was posted; keys without a character,
// such as the arrows, give FALSE.
BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (platform::HelpKey::IsHelpKey(*msg)) return PostFirst(*msg, platform::HelpKey::kHelpKeyMessage, 0);
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool capsLock = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
  int character = CharacterOf(static_cast<UINT>(msg->wParam), shift, control, capsLock);
  if (character == 0) return FALSE;
  // Then only control characters and the Alt characters of menus come from
  // here.
  if (msg->message == WM_KEYDOWN && character >= ' ') {
    std::lock_guard lock(WindowTree::Lock());
    if (InputState::Get().hostTypesText) return FALSE;
  }
  return PostFirst(*msg, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(character));
}
