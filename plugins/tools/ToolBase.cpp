/*
 * Answers the host's queries for a drawing tool from a constant descriptor, hands the settings
 * page and parameter values to core_, and tracks the pointer through a stroke. MouseDown,
 * MouseMove and MouseUp record each position both as a pixel and as a fixed-point pixel centre,
 * and buttonDown_ tells hovering from dragging for GetCursor and UpdateStatus. SetHostInfo keeps
 * the category that GetVariantName reads later, so until it has run with a known category that
 * name stays empty. Derived classes supply MakePage and can override the mouse and status methods.
 */
#include "plugins/tools/ToolBase.h"

#include "framework/core/settings/RegistryTree.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/ToolPage.h"

namespace {

// These bits lie above the low 16, which GetCursor masks off as the key state, so the two never
// mix.
constexpr uint32_t kFlagAltCursors = 0x20000;
constexpr uint32_t kFlagAddToSelection = 0x40000;
constexpr uint32_t kFlagSubtractFromSelection = 0x80000;
constexpr uint32_t kFlagEraser = 0x400000;

// The cursor word for an exact key combination of Ctrl 8, Shift 4, Alt 32.
int KeyWord(uint32_t keys) {
  // The match is on the whole value, not bit by bit: 12 (Ctrl+Shift) gives 4, but 9, Ctrl with one
  // more low bit set, falls to 0, the plain cursor.
  switch (keys) {
    case 8: return 1;
    case 4: return 2;
    case 32: return 3;
    case 12: return 4;
    case 40: return 5;
    case 36: return 6;
    case 44: return 7;
    default: return 0;
  }
}

}  // namespace

// descriptor_ is held by reference, so the descriptor has to outlive the tool.
ToolBase::ToolBase(IUnknown* outer, const ToolDescriptor& descriptor, ParamValue* params)
    : PluginObject(outer),
      descriptor_(descriptor),
      core_(0, descriptor.dialogId, descriptor.paramCount, params) {}

IUnknown* ToolBase::FindInterface(REFIID riid) {
  // One ITool pointer answers for all three interfaces; no reference is added here.
  if (riid == IID_ITool || riid == IID_IPluginSettings || riid == IID_IPlugin) return static_cast<ITool*>(this);
  return nullptr;
}

// The erase flag is ignored here; SetHostInfo acts on the one inside HostInfo.
HRESULT ToolBase::Init(const uint32_t*) { return S_OK; }
HRESULT ToolBase::Terminate() { return S_OK; }

HRESULT ToolBase::GetCaps(uint32_t* categories, uint32_t* docKinds) {
  if (categories == nullptr || docKinds == nullptr) return E_INVALIDARG;
  *categories = descriptor_.categories;
  *docKinds = descriptor_.docKinds;
  return S_OK;
}

HRESULT ToolBase::GetNames(PluginNames* names) {
  if (names == nullptr) return E_INVALIDARG;
  names->Clear();
  for (int n = 0; n < 3; ++n) {
    // Text n goes to slot n + 1, the slots GetVariantName picks from: Tool 1, Selection 2, Path 3.
    // Id 0 leaves its slot as Clear left it, and a failed load stops with the earlier slots
    // already filled.
    const uint32_t id = descriptor_.variantNameIds[n];
    if (id == 0) continue;
    if (!LoadServerText(id, PluginNames::kNameLength, names->names[n + 1], PluginNames::kNameLength)) return E_FAIL;
  }
  return S_OK;
}

HRESULT ToolBase::SetHostInfo(const HostInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  AdoptHostMainWindow(info);
  // The stored settings are deleted before the reload, so that the reload cannot pick up the old
  // values. Without a module context both are skipped, and the host info is still kept.
  if (info->eraseFlag != 0) {
    if (ModuleContext* module = ModuleContext::Get()) {
      DeleteAppSettings(module->GetRegistryKey().c_str());
      ReloadServerSettings(module->GetRegistryKey().c_str());
    }
  }
  hostInfo_ = *info;
  return S_OK;
}

HRESULT ToolBase::CreatePage(IHostUI* site, HWND parent) {
  // MakePage runs only when core_ holds no page yet. Null therefore reaches core_ both when a page
  // exists and when a new one could not be allocated.
  const HRESULT created = core_.CreatePage(core_.page() ? nullptr : MakePage(site), parent);
  if (FAILED(created)) return created;
  return S_OK;
}

HRESULT ToolBase::DestroyPage() { return core_.DestroyPage(); }
HRESULT ToolBase::MovePage(HWND parent) { return core_.MovePage(parent); }

HRESULT ToolBase::GetParams(ParamValue** values, int32_t* count) { return core_.ReportParams(values, count); }

HRESULT ToolBase::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  return core_.ApplyParams(values, count, updatePage);
}

HRESULT ToolBase::GetParamCount(int32_t* count) { return core_.GetParamCount(count); }

HRESULT ToolBase::GetBitmap(uint32_t category, BOOL which, HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  // A value other than 0 or 1 is not an error: the caller gets success and a null bitmap.
  if (which != 0 && which != 1) return S_OK;
  uint32_t id = 0;
  // The category is tested bit by bit, so with several bits set Tool wins over Selection and
  // Selection over Path.
  if (category & kCategoryTool) {
    id = descriptor_.bitmapIds[0];
  } else if (category & kCategorySelection) {
    id = descriptor_.bitmapIds[1];
  } else if (category & kCategoryPath) {
    id = descriptor_.bitmapIds[2];
  }
  *bitmap = LoadServerBitmap(id);
  return S_OK;
}

HRESULT ToolBase::MouseDown(IDrawSurface*, ICanvasView*, const POINT* point, const POINT* aux, uint32_t) {
  if (point == nullptr) return E_INVALIDARG;
  buttonDown_ = 1;
  // Start and current coincide until the first move. Pixel 3 becomes 3 * 16384 + 8192 = 57344, its
  // centre.
  startFixed_ = currentFixed_ = PixelCentre(*point);
  startPixel_ = currentPixel_ = *point;
  // A null aux is allowed and leaves the previous value in place.
  if (aux) startAux_ = *aux;
  return S_OK;
}

HRESULT ToolBase::MouseUp(IDrawSurface*, ICanvasView*, const POINT* point, const POINT* aux, uint32_t) {
  if (point == nullptr) return E_INVALIDARG;
  buttonDown_ = 0;
  // The start point is left alone, so a derived tool can still read both ends of the stroke after
  // the release.
  endFixed_ = currentFixed_ = PixelCentre(*point);
  endPixel_ = currentPixel_ = *point;
  if (aux) endAux_ = *aux;
  return S_OK;
}

HRESULT ToolBase::MouseMove(IDrawSurface*, ICanvasView*, const POINT* point, const POINT* aux, uint32_t) {
  if (point == nullptr) return E_INVALIDARG;
  currentFixed_ = PixelCentre(*point);
  currentPixel_ = *point;
  if (aux) currentAux_ = *aux;
  return S_OK;
}

HRESULT ToolBase::GetCursor(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                            uint32_t flags, uint32_t mode, HCURSOR* cursor) {
  if (cursor == nullptr) return E_INVALIDARG;
  // The status text is refreshed from here only while no button is down. A null surface gives null
  // services, which the default UpdateStatus accepts.
  if (buttonDown_ == 0) UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  *cursor = nullptr;
  const bool alternative = (flags & kFlagAltCursors) != 0;
  const ToolCursorGroup* group = nullptr;
  // Unlike GetBitmap, this compares the whole value, so a mode with two category bits set fails
  // with a null cursor.
  if (mode == kCategoryTool) {
    group = alternative ? &descriptor_.altToolCursors : &descriptor_.toolCursors;
  } else if (mode == kCategorySelection) {
    group = alternative ? &descriptor_.altSelectionCursors : &descriptor_.selectionCursors;
  } else {
    return E_FAIL;
  }
  uint16_t id = 0;
  if (mode == kCategorySelection) {
    // Adding wins when both selection flags are set. Entry 9 means subtract in the Selection
    // groups and eraser in the Tool groups.
    if (flags & kFlagAddToSelection) {
      id = group->ids[8];
    } else if (flags & kFlagSubtractFromSelection) {
      id = group->ids[9];
    }
  } else if (flags & kFlagEraser) {
    id = group->ids[9];
  }
  // A special entry of 0 falls back to the cursor for the keys held, so a descriptor may leave
  // entries 8 and 9 empty.
  if (id == 0) id = group->ids[KeyWord(flags & 0xFFFF)];
  *cursor = LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(id));
  return S_OK;
}

HRESULT ToolBase::BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) { return E_NOTIMPL; }

HRESULT ToolBase::GetToolFlags(uint32_t flags[2]) {
  if (flags == nullptr) return E_INVALIDARG;
  flags[0] = descriptor_.startFlags;
  flags[1] = descriptor_.requirementFlags;
  return S_OK;
}

HRESULT ToolBase::UpdateStatus(IHostServices* services, ICanvasView*, const POINT*, const POINT*, uint32_t) {
  if (services == nullptr) return S_OK;
  services->ShowStatusText("");
  // GetCursor calls in with the button up, so the pane is cleared only for a call made during a
  // stroke.
  if (buttonDown_ == 1) services->SetStatusPaneText("");
  return S_OK;
}

int ToolBase::GetVariantName(String* name) {
  *name = String();
  PluginNames names;
  if (FAILED(GetNames(&names))) return 0x40002;
  int index = 0;
  switch (hostInfo_.category) {
    case kCategoryTool: index = 1; break;
    case kCategorySelection: index = 2; break;
    case kCategoryPath: index = 3; break;
    // A category outside the three modes is a success with an empty name.
    default: return 0;
  }
  *name = names.names[index];
  return 0;
}

void ToolBase::RefreshPage() {
  // The cast holds because the pages given to core_ come from MakePage, which returns a ToolPage.
  if (PluginPage* held = core_.page()) static_cast<ToolPage*>(held)->ShowQuietly(core_.params());
}
