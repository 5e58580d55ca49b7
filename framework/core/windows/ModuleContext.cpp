/*
 * Keeps the process-wide pointer to the module object, set by its constructor, through which other
 * code reaches the main window and the instance.
 */
#include "framework/core/windows/ModuleContext.h"

#include "framework/core/windows/FrameWindow.h"
#include "platform/kernel.h"

namespace {

ModuleContext* g_module = nullptr;

}  // namespace

ModuleContext::ModuleContext() { g_module = this; }

ModuleContext::~ModuleContext() {
  // A context built later has replaced the pointer, and the end of an older one must not clear it.
  if (g_module == this) {
    g_module = nullptr;
  }
}

ModuleContext* ModuleContext::Get() { return g_module; }

HWND ModuleContext::GetMainWnd() const { return m_mainFrame ? m_mainFrame->GetHandle() : m_fallbackMainWnd; }

void ModuleContext::SetShortName(const String& name) {
  m_shortName = name;
  m_registryKey = name;
}

HINSTANCE ModuleInstance() {
  ModuleContext* module = ModuleContext::Get();
  // Falls back to the program's own handle when there is no module object or its instance is not
  // set yet.
  return module && module->GetInstance() ? module->GetInstance() : GetModuleHandleA(nullptr);
}
