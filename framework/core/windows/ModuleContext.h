// What every window, dialog and drawing helper of the process reaches of the
// module object: the instance, the main window, the names, the registered
// parent-destroy message, the display settings and the GDI cache. The module
// object (AppModule) derives it; there is one per process.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/settings/DisplaySettings.h"
#include "platform/types.h"

class FrameWindow;
class GdiCache;

class ModuleContext {
 public:
  ModuleContext();
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;
  virtual ~ModuleContext();

  // The process's module object, or null before it exists.
  static ModuleContext* Get();

  // The main frame's window, or the fallback main window while no frame is set.
  HWND GetMainWnd() const;
  FrameWindow* GetMainFrame() const { return m_mainFrame; }
  void SetMainFrame(FrameWindow* frame) { m_mainFrame = frame; }
  void SetFallbackMainWnd(HWND window) { m_fallbackMainWnd = window; }

  HINSTANCE GetInstance() const { return m_instance; }
  void SetInstance(HINSTANCE instance) { m_instance = instance; }
  const String& GetShortName() const { return m_shortName; }
  const String& GetTitle() const { return m_title; }
  const String& GetRegistryKey() const { return m_registryKey; }
  // The short name is also the registry key, unless a key is set after it.
  void SetShortName(const String& name);
  void SetRegistryKey(const String& key) { m_registryKey = key; }
  void SetTitle(const String& title) { m_title = title; }

  UINT ParentDestroyMessage() const { return m_parentDestroyMessage; }
  DisplaySettings& GetDisplaySettings() { return m_displaySettings; }
  GdiCache* GetGdiCache() const { return m_gdiCache; }
  uint32_t GetSettingsErased() const { return m_settingsErased; }
  void SetSettingsErased(uint32_t erased) { m_settingsErased = erased; }

 protected:
  UINT m_parentDestroyMessage = 0;
  GdiCache* m_gdiCache = nullptr;

 private:
  FrameWindow* m_mainFrame = nullptr;
  HWND m_fallbackMainWnd{};
  HINSTANCE m_instance{};
  String m_shortName;
  String m_title;
  String m_registryKey;
  DisplaySettings m_displaySettings;
  uint32_t m_settingsErased = 0;
};

// The instance of the module object, or of the program when there is none.
HINSTANCE ModuleInstance();
