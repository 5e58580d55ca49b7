// A plug-in's default values: what its settings page holds right after it is
// made, read without showing anything.
#include "platform/window.h"
#include "pluginhost/PluginCatalog.h"
#include "pluginhost/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"

Status PluginCatalog::CurrentParams(int32_t index, IHostUI* hostUI, ParameterSet& values) const {
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(found->instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;
  const Status status =
      found->StartParams.empty() ? DefaultParams(settings, hostUI, values) : values.CopyFrom(found->StartParams);
  settings->Release();
  return status;
}

Status PluginCatalog::DefaultParams(IPluginSettings* settings, IHostUI* hostUI, ParameterSet& values) const {
  // The settings page needs a parent, so it gets a zero-sized popup created without WS_VISIBLE,
  // and nothing appears on screen.
  const HWND holder =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, mainWindow_, HMENU{}, HINSTANCE{}, nullptr);
  if (!holder) return kStatusFailed;
  if (FAILED(settings->CreatePage(hostUI, holder))) {
    DestroyWindow(holder);
    return kStatusFailed;
  }
  IExportWriter* writer = QueryPlugin<IExportWriter>(settings, IID_IExportWriter);
  const bool optionsShown = writer && SUCCEEDED(writer->ShowOptionsPage(hostUI, mainWindow_, kDocKindAll));
  Status status = kStatusFailed;
  ParamValue* read = nullptr;
  int32_t count = 0;
  // Without a writer the settings page alone is read. With a writer whose options page opened,
  // both pages are up during the read. With a writer whose options page failed, nothing is read
  // and the status stays kStatusFailed.
  if ((!writer || optionsShown) && SUCCEEDED(settings->GetParams(&read, &count))) status = values.Assign(read, count);
  // Teardown reverses the set-up: the options page if it was shown, the writer's reference, the
  // settings page, and last the window that holds it.
  if (optionsShown) writer->HideOptionsPage();
  if (writer) writer->Release();
  settings->DestroyPage();
  DestroyWindow(holder);
  return status;
}
