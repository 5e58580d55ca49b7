/*
 * Freezes the user's current drawing choice and later turns it into plug-in instances for one
 * operation. Capture copies the choice, parameter values and colours from the host, then the
 * window preferences. CreatePlugins afterwards replaces the shared kept instances with fresh ones
 * loaded from the captured values, so capturing has to come first.
 */
#include "pluginhost/tools/ToolSet.h"

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

// A fresh instance of the entry for the interface, loaded with the values.
template <class Interface>
HRESULT CreateLoaded(PluginCatalog& catalog, int32_t index, REFIID iid, const ParameterSet& values,
                     PluginRef<Interface>& holder) {
  Interface* instance = nullptr;
  if (FAILED(catalog.CreateInstance(index, iid, reinterpret_cast<void**>(&instance))) || !instance) return E_FAIL;
  // The holder owns the instance before the values are set, so a refusal in SetParams does not
  // leak it.
  holder.Adopt(instance);
  // An empty set skips SetParams, and the instance keeps the values it was created with.
  if (!values.empty() && FAILED(instance->SetParams(values.values(), values.count(), FALSE))) return E_FAIL;
  return S_OK;
}

}  // namespace

ToolSet::ToolSet() { CopyDocPrefs(nullptr); }

uint32_t ToolSet::GetToolCategory(const PluginCatalog& catalog, const ToolChoice& choice) {
  if (!choice.toolInstance) return 0;
  const PluginEntry* found = catalog.entry(catalog.IndexOfInstance(choice.toolInstance.get()));
  return found ? found->category : 0;
}

void ToolSet::ClearCaptured() {
  for (ParameterSet& set : captured_) set.Clear();
}

Status ToolSet::Capture(ToolSetHost& host) {
  CaptureFromApp(host);
  WindowDrawPrefs window;
  CopyDocPrefs(host.ActiveWindowPrefs(window) ? &window : nullptr);
  return kStatusOk;
}

Status ToolSet::CaptureFromApp(ToolSetHost& host) {
  CopyChoices(host.CurrentChoice());
  // The choices must already be copied, because this call and CaptureParams read them from this
  // object.
  toolCategory = GetToolCategory(host.Catalog(), *this);
  CaptureParams(host.Catalog(), host.HostUI());
  CurrentColors& colors = host.Colors();
  outline = colors.Outline();
  fill = colors.Fill();
  background = colors.GetBackground();
  return kStatusOk;
}

// Instances are shared, not cloned: each assignment takes another reference to the kept plug-in.
void ToolSet::CopyChoices(const ToolChoice& other) {
  tool = other.tool;
  outlineFilter = other.outlineFilter;
  fillFilter = other.fillFilter;
  brush = other.brush;
  toolMode = other.toolMode;
  toolInstance = other.toolInstance;
  brushInstance = other.brushInstance;
  outlineInstance = other.outlineInstance;
  fillInstance = other.fillInstance;
}

Status ToolSet::CaptureParams(const PluginCatalog& catalog, IHostUI* hostUI) {
  ClearCaptured();
  IUnknown* const held[kSlotCount] = {toolInstance.get(), brushInstance.get(), outlineInstance.get(),
                                      fillInstance.get()};
  // Both arrays follow the order of Slot, so one slot number selects the instance, its catalogue
  // index and its captured set.
  const int32_t indices[kSlotCount] = {tool, brush, outlineFilter, fillFilter};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!held[slot]) continue;
    ParamValue* values = nullptr;
    int32_t count = 0;
    if (CurrentPluginValues(held[slot], &values, &count) == kStatusOk && count > 0) {
      captured_[slot].Assign(values, count);
    } else if (catalog.CurrentParams(indices[slot], hostUI, captured_[slot]) != kStatusOk) {
      // Clearing after a failed query leaves the slot empty, which makes CreateLoaded skip
      // SetParams.
      captured_[slot].Clear();
    }
  }
  return kStatusOk;
}

HRESULT ToolSet::CreatePlugins(PluginCatalog& catalog) {
  // Drops the references to the kept instances first, so a failure part way cannot leave one of
  // them in use.
  toolInstance.Reset();
  brushInstance.Reset();
  outlineInstance.Reset();
  fillInstance.Reset();
  if (FAILED(CreateLoaded(catalog, tool, IID_ITool, captured_[kTool], toolInstance))) return E_FAIL;
  if (FAILED(CreateLoaded(catalog, brush, IID_IPixelFilter, captured_[kBrush], brushInstance))) return E_FAIL;
  // Outline and fill filters are optional and skipped at kNone, whereas tool and brush must both
  // be created.
  if (outlineFilter != kNone &&
      FAILED(CreateLoaded(catalog, outlineFilter, IID_IColorFilter, captured_[kOutline], outlineInstance))) {
    return E_FAIL;
  }
  if (fillFilter != kNone &&
      FAILED(CreateLoaded(catalog, fillFilter, IID_IColorFilter, captured_[kFill], fillInstance))) {
    return E_FAIL;
  }
  return S_OK;
}

Status ToolSet::CopyDocPrefs(const WindowDrawPrefs* window) {
  prefs = window ? *window : WindowDrawPrefs{};
  return kStatusOk;
}
