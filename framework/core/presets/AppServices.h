// What the preset store, the user files, the shortcuts, the shell helpers and
// help ask of the application's module object. The module object implements
// it and registers itself; tests register a double.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/settings/KernelSettings.h"
#include "platform/types.h"

class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual KernelSettings& GetKernelSettings() = 0;
  virtual const String& GetShortName() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual HWND GetMainWnd() const = 0;
  // A message box that may remember its answer under box id; answers the
  // button pressed (or remembered).
  virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t flags,
                             uint32_t boxId) = 0;

  // Null until a module registers.
  static AppServices* Get();
  static void Set(AppServices* services);
};
