// Accelerator tables: loaded from a module or made from ACCEL rows, and the
// translation of key messages into WM_COMMAND.
#include <cstring>
#include <vector>

#include "core/HandleTable.h"
#include "menus/AcceleratorMenu.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "resource/ResourceDirectory.h"

namespace {
constexpr uint32_t kFirstAcceleratorHandle = 0x00500000;
constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;
constexpr WORD kFromAccelerator = 1;

// A row of an accelerator resource: flags (0x80 on the last row), key,
// command, padding.
struct AcceleratorRow {
  WORD flags;
  WORD key;
  WORD cmd;
  WORD padding;
};
static_assert(sizeof(AcceleratorRow) == 8);
constexpr WORD kLastRow = 0x80;

struct AcceleratorTable : platform::PlatformObject {
  std::vector<ACCEL> entries;
};

// Made on first use and not destroyed at exit, so destructors of other static objects can still
// use it.
platform::HandleTable& Table() {
  static platform::HandleTable* table = new platform::HandleTable(kFirstAcceleratorHandle);
  return *table;
}

HACCEL Add(std::vector<ACCEL> entries) {
  auto table = std::make_shared<AcceleratorTable>();
  table->entries = std::move(entries);
  return HACCEL(Table().Insert(table));
}

// The high bit of the key state means held down; the low bit is the toggle state and is masked
// off.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Virtual-key entries are matched against key-down messages and character entries against
// character messages, so one entry does not fire for both the key press and the character made
// from it.
bool Matches(const ACCEL& entry, const MSG& message) {
  bool keyMessage = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  bool charMessage = message.message == WM_CHAR || message.message == WM_SYSCHAR;
  if (entry.fVirt & FVIRTKEY) {
    if (!keyMessage || message.wParam != entry.key) return false;
    BYTE held = (Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) | (Down(VK_MENU) ? FALT : 0);
    // The modifiers must match exactly: an entry for Ctrl alone (8) does not match while Shift is
    // held too (4 + 8 = 12). The mask takes FVIRTKEY and other flags out of the comparison.
    return held == (entry.fVirt & kModifierFlags);
  }
  // A character entry: Alt decides between WM_CHAR and WM_SYSCHAR.
  if (!charMessage || message.wParam != entry.key) return false;
  return ((entry.fVirt & FALT) != 0) == (message.message == WM_SYSCHAR);
}
}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL accelerators, int count) {
  if (accelerators == nullptr || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Add(std::vector<ACCEL>(accelerators, accelerators + count));
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  const PlatformResource* resource = platform::ResourceDirectory::Find(instance, name, RT_ACCELERATOR);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::vector<ACCEL> entries;
  // An incomplete row at the end is ignored: 20 bytes without a last-row flag give two rows.
  for (uint64_t at = 0; at + sizeof(AcceleratorRow) <= resource->size; at += sizeof(AcceleratorRow)) {
    AcceleratorRow row;
    // Copied out because the resource bytes need not be aligned for the struct.
    std::memcpy(&row, resource->data + at, sizeof row);
    // The end marker belongs to the resource format, so it is removed from the flags kept in the
    // table.
    entries.push_back(ACCEL{static_cast<BYTE>(row.flags & ~kLastRow), row.key, row.cmd});
    if (row.flags & kLastRow) break;
  }
  return entries.empty() ? nullptr : Add(std::move(entries));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Table().Remove(table.raw()) != nullptr ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND window, HACCEL handle, LPMSG message) {
  // The shared pointer keeps the entries alive during SendMessageA, even if the window's handler
  // destroys this table.
  auto table = Table().FindAs<AcceleratorTable>(handle.raw());
  if (table == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (window == nullptr || message == nullptr) return 0;
  // Rows are tried in table order and the first match ends the search, so of two rows for one key
  // only the earlier one acts.
  for (const ACCEL& entry : table->entries) {
    if (Matches(entry, *message)) {
      // The key is taken even when its menu item refuses the command.
      if (platform::AcceleratorMenu::CommandAllowed(window, entry.cmd)) {
        // The high word of 1 tells the window that the command came from an accelerator.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, kFromAccelerator), 0);
      }
      return 1;
    }
  }
  return 0;
}
