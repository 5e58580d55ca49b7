/*
 * Fills in a window class from plain ids and registers it with the module instance, the same one
 * that Window::Create passes, so that class lookups by name match.
 */
#include "framework/core/windows/WindowClass.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"

Status RegisterWindowClass(LPCSTR className, UINT style, int backgroundColor, UINT iconId, UINT cursorId, UINT menuId,
                           WNDPROC procedure) {
  const HINSTANCE instance = ModuleInstance();
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  if (iconId) {
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(WORD(iconId)));
    windowClass.hIconSm = windowClass.hIcon;
  }
  if (cursorId) {
    windowClass.hCursor = LoadCursorA(HINSTANCE(), MAKEINTRESOURCEA(WORD(cursorId)));
  }
  // Windows takes a system colour index plus one in place of a brush: index 5 is stored as 6, and
  // -1 becomes 0, which means no background brush.
  windowClass.hbrBackground = HBRUSH(static_cast<uint32_t>(backgroundColor + 1));
  windowClass.lpszMenuName = menuId ? MAKEINTRESOURCEA(WORD(menuId)) : nullptr;
  windowClass.lpszClassName = className;
  return RegisterClassExA(&windowClass) ? 0 : kStatusFailed;
}

Status UnregisterWindowClass(LPCSTR className) {
  // The result is dropped, so a class that is not registered or still has windows also yields 0.
  UnregisterClassA(className, ModuleInstance());
  return 0;
}

HCURSOR LoadModuleCursor(UINT id) { return LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(WORD(id))); }
