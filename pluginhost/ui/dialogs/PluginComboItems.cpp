#include "pluginhost/ui/dialogs/PluginComboItems.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

namespace {

constexpr size_t kComboNameLength = 100;

}  // namespace

bool AnswersInterface(const PluginEntry& entry, REFIID iid) {
  IUnknown* answer = nullptr;
  if (!entry.instance || FAILED(entry.instance->QueryInterface(iid, reinterpret_cast<void**>(&answer)))) return false;
  answer->Release();
  return true;
}

void AddPluginItem(HWND combo, const PluginEntry& entry, int32_t index) {
  PluginNames names;
  names.Clear();
  entry.instance->GetNames(&names);
  char name[kComboNameLength + 1] = {};
  WideToMultiByte(name, names.names[0], static_cast<int>(kComboNameLength));
  name[kComboNameLength] = 0;
  const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), index);
}

const char* DialogsApplicationKey() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetShortName().c_str() : "";
}

String ResourceString(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}
