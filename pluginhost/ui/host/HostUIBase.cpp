/*
 * Creates panes for plug-in pages, records them in m_panes and turns later calls into calls on the
 * pane found there. Adopt records a pane once its window exists, Find and Lookup test a handle
 * against the records, and Destroy takes the record out before deleting the pane. The parameter
 * methods convert between ParamValue arrays in RGBA order and 16-bit channels in BGRA order,
 * clamping the numbers a plug-in supplies.
 */
#include "pluginhost/ui/host/HostUIBase.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/window.h"
#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "pluginhost/ui/panes/DlgColorOptions.h"
#include "pluginhost/ui/panes/FillModePane.h"

namespace {

constexpr int32_t kChannelMax = 65535;
constexpr int32_t kFillModeMax = 6;
constexpr DWORD kFillPaneStyle = WS_CHILD | WS_VISIBLE;
enum BgraIndex { kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3 };

// A plug-in's number as an integer in [minimum, maximum].
int32_t Saturated(const ParamValue& value, int32_t minimum, int32_t maximum) {
  // A double can take the three number types, so clamping happens before the narrowing cast: in
  // the range 0 to 65535, 70000 becomes 65535 and -3 becomes 0. A value of another type counts as
  // 0 before clamping.
  double number = 0;
  switch (value.type) {
    case kParamInt:
      number = value.i.value;
      break;
    case kParamInt64:
      number = static_cast<double>(value.i64.value);
      break;
    case kParamDouble:
      // Clamping would let NaN through, and casting it to an integer is undefined. Infinities
      // become 0 as well, not the nearer limit.
      number = std::isfinite(value.d.value) ? value.d.value : 0;
      break;
    default:
      break;
  }
  return static_cast<int32_t>(std::clamp(number, static_cast<double>(minimum), static_cast<double>(maximum)));
}

// Leaves the enabled flag alone; callers set it where they need it.
void SetInt(ParamValue& value, int32_t number, int32_t minimum, int32_t maximum, uint16_t animatable) {
  value.SetType(kParamInt);
  value.i = {number, minimum, maximum};
  value.animatable = animatable;
}

// RGBA parameters from and into BGRA channels.
void ChannelsToParams(const uint16_t bgra[4], ParamValue* rgba, uint16_t enabled) {
  // Entry i names the channel that parameter i takes: channels {10, 20, 30, 40} become the
  // parameters 30, 20, 10, 40.
  const int order[4] = {kRed, kGreen, kBlue, kAlpha};
  for (int i = 0; i < 4; ++i) {
    SetInt(rgba[i], bgra[order[i]], 0, kChannelMax, 1);
    rgba[i].enabled = enabled;
  }
}

// The reverse of ChannelsToParams for the numbers alone; the enabled flags are left to the
// callers.
void ParamsToChannels(const ParamValue* rgba, uint16_t bgra[4]) {
  bgra[kRed] = static_cast<uint16_t>(Saturated(rgba[0], 0, kChannelMax));
  bgra[kGreen] = static_cast<uint16_t>(Saturated(rgba[1], 0, kChannelMax));
  bgra[kBlue] = static_cast<uint16_t>(Saturated(rgba[2], 0, kChannelMax));
  bgra[kAlpha] = static_cast<uint16_t>(Saturated(rgba[3], 0, kChannelMax));
}

}  // namespace

// Destroy erases the record it is given, which ends the loop; starting at the back spares moving
// the others.
HostUIBase::~HostUIBase() {
  while (!m_panes.empty()) Destroy(m_panes.back().handle);
}

// The result points into m_panes and is good only until a pane is next added or erased.
const HostUIBase::LivePane* HostUIBase::Find(const void* handle) const {
  if (!handle) return nullptr;
  for (const LivePane& live : m_panes) {
    if (live.handle == handle) return &live;
  }
  return nullptr;
}

template <typename Pane>
Pane* HostUIBase::Lookup(const void* handle, PaneKind kind) const {
  const LivePane* live = Find(handle);
  // The downcast is valid because Adopt recorded the kind together with the pane's real type, so
  // the kind has to match first.
  return live && live->kind == kind ? static_cast<Pane*>(live->pane) : nullptr;
}

// The callables run before Adopt returns, so they may capture the caller's arguments by reference.
// The output is written on success alone.
template <typename Pane, typename Construct, typename CreateWindow>
HRESULT HostUIBase::Adopt(Pane** out, PaneKind kind, Construct construct, CreateWindow create) {
  if (!out) return E_INVALIDARG;
  Pane* pane = construct();
  if (!pane) return E_FAIL;
  if (create(*pane) != 0) {
    // The window side is cleaned up before the object goes, as in Destroy; the pane was not yet
    // recorded, so no handle to it exists.
    pane->Destroy();
    delete pane;
    return E_FAIL;
  }
  // The first copy is the address the plug-in will hand back, the second the base pointer used for
  // calls. They are kept apart because converting to a base may change an address.
  m_panes.push_back({pane, pane, kind});
  *out = pane;
  return S_OK;
}

HRESULT HostUIBase::Destroy(const void* handle) {
  const LivePane* live = Find(handle);
  if (!live) return E_INVALIDARG;
  // Copied out first, since the erase invalidates live. With the record gone before the window is
  // destroyed, a call arriving meanwhile with this handle is refused.
  ValuePane* pane = live->pane;
  m_panes.erase(m_panes.begin() + (live - m_panes.data()));
  pane->Destroy();
  delete pane;
  return S_OK;
}

HRESULT HostUIBase::WindowOf(const void* handle, HWND* window) const {
  const LivePane* live = Find(handle);
  if (!live || !window) return E_INVALIDARG;
  *window = live->pane->GetHandle();
  return S_OK;
}

HRESULT HostUIBase::CreateColorPane(HWND parent, int32_t placeholderId, uint32_t compact, ColorOpacityPane** out) {
  return Adopt(
      out, PaneKind::Color, [&] { return new (std::nothrow) ColorOpacityPane(compact); },
      [&](ColorOpacityPane& pane) { return pane.Create(parent, static_cast<UINT>(placeholderId)); });
}

// These overloads can share one path because destroying a pane and reading its window need nothing
// beyond ValuePane.
HRESULT HostUIBase::DestroyPane(ColorOpacityPane* pane) { return Destroy(pane); }
HRESULT HostUIBase::DestroyPane(DlgColorOptions* pane) { return Destroy(pane); }
HRESULT HostUIBase::DestroyPane(FillModePane* pane) { return Destroy(pane); }
HRESULT HostUIBase::GetPaneWindow(ColorOpacityPane* pane, HWND* window) { return WindowOf(pane, window); }
HRESULT HostUIBase::GetPaneWindow(DlgColorOptions* pane, HWND* window) { return WindowOf(pane, window); }
HRESULT HostUIBase::GetPaneWindow(FillModePane* pane, HWND* window) { return WindowOf(pane, window); }

HRESULT HostUIBase::GetColor(ColorOpacityPane* handle, uint16_t rgba[4]) {
  auto* pane = Lookup<ColorOpacityPane>(handle, PaneKind::Color);
  if (!pane || !rgba) return E_INVALIDARG;
  // The array is in BGRA order despite its name: it goes to the pane without reordering, and
  // SetColor expects the same.
  pane->GetColor(rgba);
  return S_OK;
}

HRESULT HostUIBase::SetColor(ColorOpacityPane* handle, const uint16_t rgba[4]) {
  auto* pane = Lookup<ColorOpacityPane>(handle, PaneKind::Color);
  if (!pane || !rgba) return E_INVALIDARG;
  pane->SetColor(rgba);
  return S_OK;
}

HRESULT HostUIBase::GetColorParams(ColorOpacityPane* handle, ParamValue* values) {
  auto* pane = Lookup<ColorOpacityPane>(handle, PaneKind::Color);
  if (!pane || !values) return E_INVALIDARG;
  uint16_t bgra[4];
  pane->GetColor(bgra);
  // The four parameters share one enabled flag, taken from the pane's window. The caller's array
  // needs room for four values.
  ChannelsToParams(bgra, values, IsWindowEnabled(pane->GetHandle()) ? 1 : 0);
  return S_OK;
}

HRESULT HostUIBase::SetColorParams(ColorOpacityPane* handle, const ParamValue* values) {
  auto* pane = Lookup<ColorOpacityPane>(handle, PaneKind::Color);
  if (!pane || !values) return E_INVALIDARG;
  uint16_t bgra[4];
  ParamsToChannels(values, bgra);
  pane->SetColor(bgra);
  HWND window{};
  const HRESULT result = GetPaneWindow(handle, &window);
  // The red parameter's low bit decides for the whole pane; the flags of the other three are not
  // read.
  if (result == S_OK) EnableWindow(window, (values[0].enabled & 1) != 0);
  return result;
}

HRESULT HostUIBase::CreateColorReductionPane(HWND parent, int32_t placeholderId, IHostUI* listener,
                                             const uint32_t formatFlags[kColorFormatFlagWords], uint32_t options,
                                             DlgColorOptions** out) {
  // Tested here because Adopt checks nothing but the output pointer.
  if (!formatFlags) return E_INVALIDARG;
  return Adopt(
      out, PaneKind::ColorReduction, [&] { return new (std::nothrow) DlgColorOptions(listener); },
      [&](DlgColorOptions& pane) { return pane.Create(parent, static_cast<UINT>(placeholderId), formatFlags, options); });
}

HRESULT HostUIBase::GetColorReductionParams(DlgColorOptions* handle, ParamValue** values) {
  auto* pane = Lookup<DlgColorOptions>(handle, PaneKind::ColorReduction);
  // The array comes through a second pointer, so both levels are tested before the pane gets it.
  if (!pane || !values || !*values) return E_INVALIDARG;
  // The pane's own status is reduced to success or E_FAIL; its number does not reach the plug-in.
  return pane->GetParams(*values) == 0 ? S_OK : E_FAIL;
}

HRESULT HostUIBase::SetColorReductionParams(DlgColorOptions* handle, ParamValue** values) {
  auto* pane = Lookup<DlgColorOptions>(handle, PaneKind::ColorReduction);
  if (!pane || !values || !*values) return E_INVALIDARG;
  return pane->SetParams(*values) == 0 ? S_OK : E_FAIL;
}

HRESULT HostUIBase::CreateFillModePane(HWND parent, int32_t placeholderId, uint32_t paneFlags, FillModePane** out) {
  return Adopt(
      out, PaneKind::FillMode, [] { return new (std::nothrow) FillModePane; },
      [&](FillModePane& pane) {
        return pane.Create(parent, static_cast<UINT>(placeholderId), paneFlags, kFillPaneStyle);
      });
}

HRESULT HostUIBase::GetFillMode(FillModePane* handle, uint32_t* mode) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane || !mode) return E_INVALIDARG;
  *mode = pane->GetMode();
  return S_OK;
}

HRESULT HostUIBase::SetFillMode(FillModePane* handle, uint32_t mode) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane) return E_INVALIDARG;
  // Passed on as given, while SetFillModeParams clamps the mode to 0 to 6 first.
  pane->SetMode(mode);
  return S_OK;
}

HRESULT HostUIBase::GetFillModeColor(FillModePane* handle, uint16_t rgba[4]) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane || !rgba) return E_INVALIDARG;
  pane->GetColor(rgba);
  return S_OK;
}

HRESULT HostUIBase::SetFillModeColor(FillModePane* handle, const uint16_t rgba[4]) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane || !rgba) return E_INVALIDARG;
  pane->SetColor(rgba);
  return S_OK;
}

HRESULT HostUIBase::GetFillModeParams(FillModePane* handle, ParamValue* values) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane || !values) return E_INVALIDARG;
  uint16_t bgra[4];
  pane->GetColor(bgra);
  // The array holds five values: the mode at 0 and red, green, blue and alpha at 1 to 4. The mode
  // is marked as not animatable, the channels as animatable.
  SetInt(values[0], static_cast<int32_t>(pane->GetMode()), 0, kFillModeMax, 0);
  ChannelsToParams(bgra, values + 1, 1);
  HWND window{};
  const HRESULT result = GetPaneWindow(handle, &window);
  if (result == S_OK) values[0].enabled = (pane->GetEnabledStates() & FillModePane::kModesEnabled) ? 1 : 0;
  return result;
}

HRESULT HostUIBase::SetFillModeParams(FillModePane* handle, const ParamValue* values) {
  auto* pane = Lookup<FillModePane>(handle, PaneKind::FillMode);
  if (!pane || !values) return E_INVALIDARG;
  uint16_t bgra[4];
  ParamsToChannels(values + 1, bgra);
  pane->SetColor(bgra);
  // A mode of 9 becomes 6 here, and a negative one 0.
  pane->SetMode(static_cast<uint32_t>(Saturated(values[0], 0, kFillModeMax)));
  HWND window{};
  const HRESULT result = GetPaneWindow(handle, &window);
  if (result == S_OK) {
    // Mode and colour are enabled separately: the mode by its own flag, the colour by the red
    // parameter's flag at index 1.
    pane->SetEnabledStates(((values[0].enabled & 1) ? FillModePane::kModesEnabled : 0) |
                           ((values[1].enabled & 1) ? FillModePane::kColorEnabled : 0));
  }
  return result;
}
