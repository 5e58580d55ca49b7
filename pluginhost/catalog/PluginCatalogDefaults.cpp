// A plug-in's starting values: its stored start values, the defaults its
// settings page holds right after it is made (read without showing
// anything), and the save options an export filter makes of a file.
#include "platform/window.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

// The save options a fresh export filter makes of a file's parameters.
Status TranslateFileParams(IExportFilter* filter, const ParameterSet& file, ParameterSet& options) {
  // The filter takes the file's parameters first; reading its values back then yields the options
  // it made of them.
  if (FAILED(filter->SetExportParams(file.values(), file.count(), FALSE))) return kStatusFailed;
  ParamValue* values = nullptr;
  int32_t count = 0;
  if (CurrentPluginValues(filter, &values, &count) != kStatusOk) return kStatusFailed;
  return options.Assign(values, count);
}

}  // namespace

Status PluginCatalog::CurrentParams(int32_t index, IHostUI* hostUI, ParameterSet& values) const {
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(found->instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;
  // Stored start values win; only an entry without them has its page made to read the defaults.
  // The result is held in status so that settings is released either way.
  const Status status =
      found->StartParams.empty() ? DefaultParams(settings, hostUI, values) : values.CopyFrom(found->StartParams);
  settings->Release();
  return status;
}

Status PluginCatalog::DefaultParams(IPluginSettings* settings, IHostUI* hostUI, ParameterSet& values) const {
  // Without WS_VISIBLE and with zero size, the holder serves only as the page's parent and never
  // appears.
  const HWND holder =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, mainWindow_, HMENU{}, HINSTANCE{}, nullptr);
  if (!holder) return kStatusFailed;
  if (FAILED(settings->CreatePage(hostUI, holder))) {
    DestroyWindow(holder);
    return kStatusFailed;
  }
  IExportWriter* writer = QueryPlugin<IExportWriter>(settings, IID_IExportWriter);
  // A plug-in without IExportWriter is read right after CreatePage; one with it is read only if
  // its options page came up too.
  const bool optionsShown = writer && SUCCEEDED(writer->ShowOptionsPage(hostUI, mainWindow_, kDocKindAll));
  Status status = kStatusFailed;
  ParamValue* read = nullptr;
  int32_t count = 0;
  // Must come before the teardown below, which undoes the setup in reverse order: the values are
  // those held while the pages exist.
  if ((!writer || optionsShown) && SUCCEEDED(settings->GetParams(&read, &count))) status = values.Assign(read, count);
  if (optionsShown) writer->HideOptionsPage();
  if (writer) writer->Release();
  settings->DestroyPage();
  DestroyWindow(holder);
  return status;
}

// Prefers options made from the file when its import plug-in names this export filter as
// companion. Every other case, a failed translation included, falls back to CurrentParams.
Status PluginCatalog::LoadSaveOptions(const DocDataBase& content, int32_t exportIndex, bool translateFileParams,
                                      IHostUI* hostUI, ParameterSet& options) {
  options.Clear();
  if (translateFileParams && content.ImportPlugin() != DocDataBase::kNoPlugin &&
      CompanionIndex(content.ImportPlugin()) == exportIndex) {
    IExportFilter* filter = nullptr;
    // A new instance takes the file's parameters, so the entry's kept one is not altered by them.
    if (SUCCEEDED(CreateInstance(exportIndex, IID_IExportFilter, reinterpret_cast<void**>(&filter))) && filter) {
      const Status translated = TranslateFileParams(filter, content.FileParams(), options);
      filter->Release();
      if (translated == kStatusOk) return kStatusOk;
    }
  }
  return CurrentParams(exportIndex, hostUI, options);
}
