/*
 * Keeps the program's one list of window classes and registers, removes and finds them by name or
 * atom. Register, Unregister and Find do their searching and changing under a single lock. The
 * list holds shared pointers, so a class taken out of it lives on for whoever still has one. Find
 * first makes sure the standard classes are registered.
 */
#include <strings.h>

#include <mutex>

#include "controls/StandardClasses.h"
#include "window/WindowClass.h"

namespace platform {

namespace {
// Class atoms share the range the system gives string atoms.
constexpr ATOM kFirstClassAtom = 0xC000;

struct Classes {
  std::mutex lock;
  std::vector<std::shared_ptr<WindowClass>> all;
  ATOM nextAtom = kFirstClassAtom;
};

// Made on first use and not freed, so the list still stands while other static objects are torn
// down at exit.
Classes& All() {
  static Classes* classes = new Classes;
  return *classes;
}

// A name that is really a small integer is compared as an atom, any other by text without regard
// to case.
bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return strcasecmp(windowClass.name.c_str(), name) == 0;
}

bool IsGlobal(const WindowClass& windowClass) { return (windowClass.style & CS_GLOBALCLASS) != 0; }

// A module's own class comes first, then a global one; a null module stands
// for the program and finds any class of the name.
std::shared_ptr<WindowClass> FindLocked(Classes& classes, LPCSTR name, HINSTANCE instance) {
  std::shared_ptr<WindowClass> global;
  std::shared_ptr<WindowClass> anyModule;
  for (const auto& windowClass : classes.all) {
    if (!NameMatches(*windowClass, name)) continue;
    if (!IsGlobal(*windowClass) && windowClass->instance == instance) return windowClass;
    if (IsGlobal(*windowClass)) global = windowClass;
    // The last match wins. A class registered with a null instance also serves a module that has
    // no class of its own.
    if (instance == nullptr || windowClass->instance == nullptr) anyModule = windowClass;
  }
  return global != nullptr ? global : anyModule;
}
}  // namespace

ATOM ClassTable::Register(const WNDCLASSEXA& info) {
  if (info.lpszClassName == nullptr || info.lpfnWndProc == nullptr || info.cbClsExtra < 0 || info.cbWndExtra < 0 ||
      (!IS_INTRESOURCE(info.lpszClassName) && info.lpszClassName[0] == '\0')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Classes& classes = All();
  std::lock_guard lock(classes.lock);
  // Two modules may each have a local class of one name, but a global class, old or new, clashes
  // with every other class of its name.
  for (const auto& existing : classes.all) {
    if (NameMatches(*existing, info.lpszClassName) &&
        (IsGlobal(*existing) || (info.style & CS_GLOBALCLASS) != 0 || existing->instance == info.hInstance)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto windowClass = std::make_shared<WindowClass>();
  if (IS_INTRESOURCE(info.lpszClassName)) {
    windowClass->atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(info.lpszClassName));
  } else {
    windowClass->name = info.lpszClassName;
    windowClass->atom = classes.nextAtom++;
  }
  windowClass->style = info.style;
  windowClass->proc = info.lpfnWndProc;
  windowClass->windowExtra = info.cbWndExtra;
  windowClass->instance = info.hInstance;
  windowClass->icon = info.hIcon;
  windowClass->smallIcon = info.hIconSm;
  windowClass->cursor = info.hCursor;
  windowClass->background = info.hbrBackground;
  // A null menu name counts as an integer resource and gives menuId 0, so menuName is not assigned
  // from a null pointer.
  if (IS_INTRESOURCE(info.lpszMenuName)) {
    windowClass->menuId = reinterpret_cast<uintptr_t>(info.lpszMenuName);
  } else {
    windowClass->menuName = info.lpszMenuName;
  }
  windowClass->extra.assign(static_cast<size_t>(info.cbClsExtra), 0);
  classes.all.push_back(windowClass);
  return windowClass->atom;
}

bool ClassTable::Unregister(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Classes& classes = All();
  std::lock_guard lock(classes.lock);
  // Calling Find here would deadlock, as std::mutex cannot be locked twice by one thread.
  std::shared_ptr<WindowClass> found = FindLocked(classes, name, instance);
  if (found == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  if (found->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return false;
  }
  std::erase(classes.all, found);
  return true;
}

std::shared_ptr<WindowClass> ClassTable::Find(LPCSTR name, HINSTANCE instance) {
  static std::once_flag standardClasses;
  // Run before the lock is taken, which leaves the registering code free to call Register.
  std::call_once(standardClasses, RegisterStandardClasses);
  if (name == nullptr) return nullptr;
  Classes& classes = All();
  std::lock_guard lock(classes.lock);
  return FindLocked(classes, name, instance);
}

}  // namespace platform
