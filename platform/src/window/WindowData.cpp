// What a window keeps for its program: the GWL_ values and extra bytes,
// class data, properties and the window text.
#include <strings.h>

#include <cstring>

#include "window/WindowTree.h"

using platform::Window;
using platform::WindowTree;

namespace {
// The extra bytes of a window or class hold pointer-sized values at any
// byte offset that leaves room for one.
bool ExtraSlot(std::vector<uint8_t>& extra, int index, LONG_PTR** slot) {
  // The sign is tested before the cast, which would turn a negative index into a huge offset. With
  // 12 extra bytes and an 8-byte LONG_PTR, index 4 is the last that fits, as 4 + 8 = 12. Negative
  // indexes that a caller's switch doesn't handle also end here.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  *slot = reinterpret_cast<LONG_PTR*>(extra.data() + index);
  return true;
}

// A slot may start at an odd offset, where reading through the pointer would be a misaligned
// access. Copying the bytes works at any offset; WriteSlot does the same for storing.
LONG_PTR ReadSlot(const LONG_PTR* slot) {
  LONG_PTR value;
  std::memcpy(&value, slot, sizeof(value));
  return value;
}

void WriteSlot(LONG_PTR* slot, LONG_PTR value) { std::memcpy(slot, &value, sizeof(value)); }

// Properties named by an atom keep the atom as their name.
std::string PropertyName(LPCSTR name) {
  // Atom 49152 becomes "#49152", so the atom and that string name the same property.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// Changes one of the two style words between WM_STYLECHANGING and WM_STYLECHANGED. The lock is
// dropped around both messages because a window procedure must not run with it held. Returns false
// when the window is gone before the new style is stored.
bool ChangeStyle(HWND window, int index, DWORD value, DWORD* old) {
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return false;
    *old = index == GWL_STYLE ? found->style : found->exStyle;
  }
  // The window procedure gets a pointer to this record and may alter styleNew. Whatever it leaves
  // there is what gets stored and then reported by WM_STYLECHANGED.
  STYLESTRUCT change{*old, value};
  SendMessageA(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    std::lock_guard lock(WindowTree::Lock());
    // The window is looked up afresh because the handler of WM_STYLECHANGING may have destroyed
    // it.
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return false;
    (index == GWL_STYLE ? found->style : found->exStyle) = change.styleNew;
  }
  // This function changes just the stored bits; it neither recomputes the client area nor asks for
  // a repaint.
  SendMessageA(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return true;
}
}  // namespace

// Indexes with a case of their own read a field of the window, and the others are byte offsets
// into its extra bytes. A result of 0 may be a stored 0 as well as a failure.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(found->proc);
    case GWLP_HINSTANCE:
      return static_cast<LONG_PTR>(found->instance.raw());
    case GWLP_HWNDPARENT:
      // A child answers with its parent and a top-level window with its owner, though both are
      // asked for by the same index.
      return static_cast<LONG_PTR>((found->style & WS_CHILD) != 0 ? found->parent.raw() : found->owner.raw());
    case GWL_STYLE:
      return static_cast<LONG_PTR>(found->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(found->exStyle);
    case GWLP_USERDATA:
      return found->userData;
    case GWLP_ID:
      // The id index has two meanings as well: a child's id, or the menu of a top-level window.
      return (found->style & WS_CHILD) != 0 ? found->id : static_cast<LONG_PTR>(found->menu.raw());
    default: {
      LONG_PTR* slot = nullptr;
      return ExtraSlot(found->extra, index, &slot) ? ReadSlot(slot) : 0;
    }
  }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  // Styles are handled before the lock is taken, since ChangeStyle sends messages. The other
  // indexes are plain swaps under the lock that return the old value and send nothing.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    DWORD old = 0;
    return ChangeStyle(window, index, static_cast<DWORD>(value), &old) ? static_cast<LONG_PTR>(old) : 0;
  }
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is refused, so the window keeps one that messages can be delivered to.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(found->proc);
      found->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = static_cast<LONG_PTR>(found->instance.raw());
      // Handles are built from 32-bit values, so the upper half of a 64-bit argument is dropped.
      found->instance = HINSTANCE(static_cast<uint32_t>(value));
      return old;
    case GWLP_HWNDPARENT:
      // Only a top-level window's owner changes this way.
      if ((found->style & WS_CHILD) != 0) return 0;
      old = static_cast<LONG_PTR>(found->owner.raw());
      found->owner = HWND(static_cast<uint32_t>(value));
      return old;
    case GWLP_USERDATA:
      old = found->userData;
      found->userData = value;
      return old;
    case GWLP_ID:
      if ((found->style & WS_CHILD) == 0) {
        // The replaced menu is not destroyed here. Its handle goes back to the caller, and the
        // window will destroy the new one when it goes.
        old = static_cast<LONG_PTR>(found->menu.raw());
        found->menu = HMENU(static_cast<uint32_t>(value));
        return old;
      }
      old = found->id;
      found->id = value;
      return old;
    default: {
      LONG_PTR* slot = nullptr;
      if (!ExtraSlot(found->extra, index, &slot)) return 0;
      // The old value has to be read before the write, as both use the same bytes.
      old = ReadSlot(slot);
      WriteSlot(slot, value);
      return old;
    }
  }
}

LONG_PTR GetWindowLongA(HWND window, int index) { return GetWindowLongPtrA(window, index); }

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) { return SetWindowLongPtrA(window, index, value); }

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Calls the procedure directly on the calling thread, without the tree lock and without going
  // through SendMessageA. A null procedure counts as answering 0.
  return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The shorter record has no small icon, so the last field is passed as null and both
  // registration calls share one path.
  WNDCLASSEXA info{sizeof(WNDCLASSEXA), windowClass->style, windowClass->lpfnWndProc, windowClass->cbClsExtra,
                   windowClass->cbWndExtra, windowClass->hInstance, windowClass->hIcon, windowClass->hCursor,
                   windowClass->hbrBackground, windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return platform::ClassTable::Register(info);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // The size field tells which record the caller filled in, and any other size is refused before
  // the rest is read.
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return platform::ClassTable::Register(*windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  return platform::ClassTable::Unregister(className, instance) ? TRUE : FALSE;
}

// Looks the class up as the given module sees it and copies out its settings. The shared pointer
// keeps the class alive while they are read, even if it is unregistered meanwhile.
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA info) {
  auto found = platform::ClassTable::Find(className, instance);
  if (found == nullptr || info == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  info->style = found->style;
  info->lpfnWndProc = found->proc;
  info->cbClsExtra = static_cast<int>(found->extra.size());
  info->cbWndExtra = found->windowExtra;
  info->hInstance = found->instance;
  info->hIcon = found->icon;
  info->hCursor = found->cursor;
  info->hbrBackground = found->background;
  info->lpszMenuName = nullptr;
  // Hands back the caller's own name or atom, not a pointer into the class record, so the result
  // doesn't depend on how long the class lives.
  info->lpszClassName = className;
  info->hIconSm = found->smallIcon;
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA info) {
  // The longer record is filled first and then copied without its size and small icon, which the
  // shorter one has no room for.
  WNDCLASSEXA full{};
  full.cbSize = sizeof(full);
  if (info == nullptr || !GetClassInfoExA(instance, className, &full)) return FALSE;
  *info = WNDCLASSA{full.style,   full.lpfnWndProc, full.cbClsExtra,    full.cbWndExtra,   full.hInstance,
                    full.hIcon,   full.hCursor,     full.hbrBackground, full.lpszMenuName, full.lpszClassName};
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR name, int size) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr || name == nullptr || size <= 0 || found->windowClass == nullptr) return 0;
  const std::string& className = found->windowClass->name;
  // One byte is kept for the terminator: "Button" with a size of 5 gives "Butt" and returns 4. The
  // test above ensures that size - 1 is not negative before the cast.
  size_t count = std::min(className.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, className.data(), count);
  name[count] = '\0';
  return static_cast<int>(count);
}

// Reads from the class record that the window shares with the others of its class. Indexes without
// a case are byte offsets into the class's extra bytes, not the window's.
ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr || found->windowClass == nullptr) return 0;
  platform::WindowClass& windowClass = *found->windowClass;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return windowClass.background.raw();
    case GCLP_HCURSOR:
      return windowClass.cursor.raw();
    case GCLP_HICON:
      return windowClass.icon.raw();
    case GCLP_HICONSM:
      return windowClass.smallIcon.raw();
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(windowClass.proc);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(windowClass.windowExtra);
    case GCL_CBCLSEXTRA:
      return windowClass.extra.size();
    case GCL_STYLE:
      return windowClass.style;
    default: {
      LONG_PTR* slot = nullptr;
      return ExtraSlot(windowClass.extra, index, &slot) ? static_cast<ULONG_PTR>(ReadSlot(slot)) : 0;
    }
  }
}

// A change here reaches every window that shares the class record, not just the one passed in. The
// procedure and the byte counts can be read by GetClassLongPtrA but have no case here; their
// negative indexes fail in ExtraSlot.
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr || found->windowClass == nullptr) return 0;
  platform::WindowClass& windowClass = *found->windowClass;
  ULONG_PTR old = 0;
  auto handleValue = static_cast<uint32_t>(value);
  switch (index) {
    case GCLP_HBRBACKGROUND:
      old = windowClass.background.raw();
      // The old brush is handed back and not deleted. The cursor and icons below are swapped the
      // same way.
      windowClass.background = HBRUSH(handleValue);
      return old;
    case GCLP_HCURSOR:
      old = windowClass.cursor.raw();
      windowClass.cursor = HCURSOR(handleValue);
      return old;
    case GCLP_HICON:
      old = windowClass.icon.raw();
      windowClass.icon = HICON(handleValue);
      return old;
    case GCLP_HICONSM:
      old = windowClass.smallIcon.raw();
      windowClass.smallIcon = HICON(handleValue);
      return old;
    case GCL_STYLE:
      old = windowClass.style;
      windowClass.style = static_cast<UINT>(value);
      return old;
    default: {
      LONG_PTR* slot = nullptr;
      if (!ExtraSlot(windowClass.extra, index, &slot)) return 0;
      old = static_cast<ULONG_PTR>(ReadSlot(slot));
      WriteSlot(slot, value);
      return old;
    }
  }
}

// Names are compared without regard to case, so "Data" and "DATA" are one property. An existing
// entry gets the new value in place, which keeps a single entry for a name. The handle is stored
// as it is, and this file never frees it.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string key = PropertyName(name);
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return FALSE;
  for (auto& [existing, value] : found->properties) {
    if (strcasecmp(existing.c_str(), key.c_str()) == 0) {
      value = data;
      return TRUE;
    }
  }
  found->properties.emplace_back(key, data);
  return TRUE;
}

// Null means that the window or property wasn't found, but a property stored with a null handle
// looks the same.
HANDLE GetPropA(HWND window, LPCSTR name) {
  if (name == nullptr) return nullptr;
  std::string key = PropertyName(name);
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return nullptr;
  for (const auto& [existing, value] : found->properties) {
    if (strcasecmp(existing.c_str(), key.c_str()) == 0) return value;
  }
  return nullptr;
}

// Takes the entry off the window and returns its handle, leaving the caller to release whatever it
// stands for.
HANDLE RemovePropA(HWND window, LPCSTR name) {
  if (name == nullptr) return nullptr;
  std::string key = PropertyName(name);
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return nullptr;
  auto& properties = found->properties;
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    if (strcasecmp(it->first.c_str(), key.c_str()) == 0) {
      // The value is copied out first because erasing invalidates the iterator. Returning at once
      // also keeps the loop from stepping on from it.
      HANDLE value = it->second;
      properties.erase(it);
      return value;
    }
  }
  return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text travels as a message, so the window procedure decides what to do with it and whether
  // the call succeeds. Nothing is written to the window's stored text here, and the lock that
  // IsWindow took is already free.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR text, int size) {
  if (text == nullptr || size <= 0) return 0;
  // Emptied first, so the caller has a valid string even if the window procedure writes nothing.
  text[0] = '\0';
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }
