/*
 * Maps key presses to commands through entries read from an ini section. A line's name is parsed
 * into modifiers and a key name, its value into a command from the command target's table and an
 * argument. A key message is matched by held modifiers and key name, checked for a disabled
 * command, then run as a processor record or a main-window message; the same entries label menus.
 * The command target must be set before loading, since lines are refused without one.
 */
#include "framework/core/keys/ShortcutKeys.h"

#include <cstring>
#include <new>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/presets/UserFiles.h"
#include "framework/core/settings/IniFile.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace {

constexpr int kCtrlString = 12;
constexpr int kAltString = 13;
constexpr int kShiftString = 14;
constexpr UINT kSectionString = 28238;
constexpr LPARAM kKeyNameIgnoredBit = 0x00800000;
constexpr int kKeyNameLength = 260;
constexpr uint32_t kEnabledQuery = 2;
constexpr int32_t kEnabledBit = 1;
constexpr int32_t kShortcutRecordCode = 10;
constexpr uint32_t kShortcutRecordFlags = 1;
constexpr int kMenuTextLength = 512;

// GetKeyState answers a negative value for a key that is down, as of the message being handled
// rather than the present instant.
uint32_t HeldModifiers() {
  uint32_t modifiers = 0;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kShortcutShift;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kShortcutCtrl;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kShortcutAlt;
  return modifiers;
}

// The words come from the module's strings, so the key file must use the same ones. 0 means the
// word is no modifier and ends the prefix in Add.
uint32_t ModifierOf(const String& word) {
  const CommonStrings& strings = CommonStrings::Module();
  if (word == strings.Get(kCtrlString)) return kShortcutCtrl;
  if (word == strings.Get(kAltString)) return kShortcutAlt;
  if (word == strings.Get(kShiftString)) return kShortcutShift;
  return 0;
}

// The order is fixed as Shift, Ctrl, Alt, whatever order the key file used.
String ShortcutText(const ShortcutEntry& entry) {
  const CommonStrings& strings = CommonStrings::Module();
  String text;
  if ((entry.modifiers & kShortcutShift) != 0) text += strings.Get(kShiftString) + "-";
  if ((entry.modifiers & kShortcutCtrl) != 0) text += strings.Get(kCtrlString) + "-";
  if ((entry.modifiers & kShortcutAlt) != 0) text += strings.Get(kAltString) + "-";
  return text + entry.keyName;
}

// The pointer's window sets its cursor again, as after a mouse move, since
// the command may have changed what the cursor should be.
void RefreshCursor() {
  POINT point{};
  if (!GetCursorPos(&point)) return;
  HWND window = WindowFromPoint(point);
  if (!window) return;
  // WM_NCHITTEST takes screen coordinates, so the cursor position goes in unconverted.
  // WM_SETCURSOR then wants the hit code in the low word and the mouse message in the high one.
  LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  SendMessageA(window, WM_SETCURSOR, static_cast<WPARAM>(window.raw()),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

}  // namespace

ShortcutKeys::ShortcutKeys() : m_entries(16, 16) {}

ShortcutKeys::~ShortcutKeys() = default;

Status ShortcutKeys::SetCmdTarget(CmdTarget* commands) {
  m_commands = commands;
  return 0;
}

Status ShortcutKeys::LoadFile(const char* path) {
  String section;
  section.LoadString(kSectionString);
  IniEntryList lines;
  IniFile(path).ReadSection(section, lines);
  // Add's answer is not kept: a malformed line is passed over and the rest of the file still
  // loads.
  for (int32_t i = 0; i < lines.GetCount(); ++i) Add(lines.GetAt(i)->name, lines.GetAt(i)->value);
  return 0;
}

Status ShortcutKeys::Add(const char* keys, const char* command) {
  uint32_t modifiers = 0;
  String rest = keys;
  // Asking for a dash beyond position 0 lets the dash itself be a key: "Ctrl--" takes off "Ctrl-"
  // and leaves "-" as the key name.
  for (int dash = rest.FindChar('-'); dash > 0; dash = rest.FindChar('-')) {
    uint32_t modifier = ModifierOf(rest.Left(dash));
    // The dash then belongs to the key name, which is kept whole.
    if (modifier == 0) break;
    modifiers |= modifier;
    rest = rest.Mid(dash + 1, rest.GetLength() - dash - 1);
    if (rest.IsEmpty()) return kStatusMalformedShortcut;
  }
  if (rest.IsEmpty()) return kStatusMalformedShortcut;

  String text = command;
  int open = text.FindChar('(');
  // Taking the last parenthesis lets the argument hold some of its own: "Open(a(b))" gives the
  // command Open and the argument "a(b)".
  int close = text.ReverseFindChar(')');
  if (open < 0 || close < open) return kStatusMalformedShortcut;
  const CmdTableEntry* row = m_commands != nullptr ? m_commands->FindCommand(text.Left(open)) : nullptr;
  if (row == nullptr) return kStatusMalformedShortcut;

  auto* entry = new (std::nothrow) ShortcutEntry;
  if (entry == nullptr) return kStatusOutOfMemory;
  entry->modifiers = modifiers;
  entry->keyName = rest;
  entry->command = row->command;
  entry->commandFlag = row->flags;
  entry->argument = text.Mid(open + 1, close - open - 1);
  if (m_entries.Add(entry) != 0) {
    delete entry;
    return kStatusOutOfMemory;
  }
  return 0;
}

// Modifiers must be equal, not merely included, and the name's case counts. Duplicates are not
// refused by Add, so the earliest entry for a key wins.
const ShortcutEntry* ShortcutKeys::Find(uint32_t modifiers, const char* keyName) const {
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    const ShortcutEntry* entry = m_entries.GetAt(i);
    if (entry->modifiers == modifiers && std::strcmp(entry->keyName, keyName) == 0) return entry;
  }
  return nullptr;
}

BOOL ShortcutKeys::Translate(const MSG* message, ShortcutProcessor* processor) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  // A modifier pressed alone is no shortcut; it is read as held when the key it goes with arrives.
  if (message->wParam == VK_SHIFT || message->wParam == VK_CONTROL || message->wParam == VK_MENU) return FALSE;
  char name[kKeyNameLength + 1] = {};
  // The system names the key from the scan code and extended-key bit in lParam, so the key file
  // must spell keys as the system does.
  if (GetKeyNameTextA(static_cast<LONG>(message->lParam & ~kKeyNameIgnoredBit), name, kKeyNameLength) <= 0) {
    return FALSE;
  }
  const ShortcutEntry* entry = Find(HeldModifiers(), name);
  if (entry == nullptr) return FALSE;
  // kCommandUnknown, also used without a command target, does not hold the command back; only a
  // known state with the enabled bit clear does.
  int32_t state = m_commands != nullptr ? m_commands->QueryState(entry->command, kEnabledQuery) : kCommandUnknown;
  // A disabled command swallows its key, so the focus window does not get it either.
  if ((state & kEnabledBit) == 0 && state != kCommandUnknown) return TRUE;
  return Run(*entry, processor);
}

BOOL ShortcutKeys::Run(const ShortcutEntry& entry, ShortcutProcessor* processor) {
  if (processor == nullptr) {
    AppServices* services = AppServices::Get();
    if (services == nullptr) return FALSE;
    // SendMessageA returns only after the window has handled the message, so the argument can be
    // passed as a pointer into the entry. A nonzero reply counts as the key being used.
    return SendMessageA(services->GetMainWnd(), kMsgShortcutCommand, entry.command,
                        reinterpret_cast<LPARAM>(entry.argument.c_str())) != 0;
  }
  // For commands without table flags, the window holding the mouse capture is told to cancel its
  // mode, and then the focus window is notified, both before the command runs.
  if (entry.commandFlag == 0) {
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    if (HWND focus = GetFocus()) SendMessageA(focus, kMsgBeforeShortcut, 0, 0);
  }
  CmdRecord record{};
  record.code = kShortcutRecordCode;
  for (int32_t& key : record.key) key = kCmdAnyKey;
  record.flags = kShortcutRecordFlags;
  record.parameter = entry.command;
  // The record was zeroed, so copying one character less than the size keeps a terminator; a
  // longer argument is cut.
  std::strncpy(record.args, entry.argument, kCmdArgsSize - 1);
  Status status = processor->Execute(&record, 0);
  RefreshCursor();
  // A status counts as handled when its low two bits are clear. 0x40002 has 2 there, so the answer
  // is FALSE and the key is not swallowed.
  return (status & 3) == 0;
}

Status ShortcutKeys::AnnotateMenu(HMENU menu) {
  int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    // An item that opens a submenu gets no label itself; its items are annotated by recursion.
    if (HMENU submenu = GetSubMenu(menu, position)) {
      AnnotateMenu(submenu);
      continue;
    }
    UINT id = GetMenuItemID(menu, position);
    // The last entry for the command labels the item, while GetShortcutText answers the first, so
    // the two differ when a command has several shortcuts.
    const ShortcutEntry* last = nullptr;
    for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
      if (m_entries.GetAt(i)->command == id) last = m_entries.GetAt(i);
    }
    if (last == nullptr) continue;
    char text[kMenuTextLength] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, kMenuTextLength, MF_BYPOSITION);
    // Cutting at the tab first drops an earlier shortcut label, so annotating a menu again
    // replaces the text instead of lengthening it.
    String label = String(text).SpanExcluding("\t") + "\t" + ShortcutText(*last);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(label.c_str());
    SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
  }
  return 0;
}

// When no entry has the command, text keeps what it held.
Status ShortcutKeys::GetShortcutText(uint32_t command, String& text) const {
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (m_entries.GetAt(i)->command != command) continue;
    text = ShortcutText(*m_entries.GetAt(i));
    return 0;
  }
  return kStatusFailed;
}

Status LoadShortcutFile(ShortcutKeys& keys, const char* fileName) {
  String path;
  Status status = ResolveIniFile(path, fileName);
  // Only a status whose low two bits are 2 stops here; with others the resolved path is still
  // loaded.
  if ((status & 3) == 2) return status;
  return keys.LoadFile(path);
}
