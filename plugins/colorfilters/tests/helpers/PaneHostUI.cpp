/*
 * Answers the pane calls of a settings page without any real pane object: the host's own address,
 * cast to the pane type, serves as the handle, and later calls are checked against it. Creating a
 * pane swaps the placeholder for a child window and stores its id; getters and setters then copy
 * between the caller and public fields that tests can also read directly. A pick changes those
 * fields first and notifies the page afterwards, so a page that asks back at once finds the new
 * value. One host holds one pane of each kind, since a second creation overwrites the state of the
 * first.
 */
#include "plugins/colorfilters/tests/helpers/PaneHostUI.h"

#include <cstring>

#include "platform/dialogs.h"
#include "platform/notify.h"

namespace {

// The result is an identity to compare with, not a pane; dereferencing it would read the host's
// memory as another type.
ColorOpacityPane* PaneOf(PaneHostUI* host) { return reinterpret_cast<ColorOpacityPane*>(host); }
FillModePane* FillPaneOf(PaneHostUI* host) { return reinterpret_cast<FillModePane*>(host); }

// A child window over the placeholder, keeping its id.
HWND ReplacePlaceholderWindow(HWND parent, int32_t placeholderId) {
  HWND placeholder = GetDlgItem(parent, placeholderId);
  if (placeholder == nullptr) return HWND{};
  RECT place{};
  GetWindowRect(placeholder, &place);
  // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
  // coordinates. The RECT is converted as two points, hence the 2.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  // Destroyed before the new window exists, so that the id belongs to one child and GetDlgItem
  // finds the replacement.
  DestroyWindow(placeholder);
  // For a child window the menu argument carries the control id.
  return CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, parent, HMENU(static_cast<uint32_t>(placeholderId)), nullptr,
                         nullptr);
}

void Notify(HWND pane, int32_t id) {
  NMHDR header{pane, static_cast<UINT_PTR>(id), 1};
  // SendMessage returns after the parent has handled the notification, so the header may live on
  // the stack and the page's reaction is complete when a pick returns.
  SendMessageA(GetParent(pane), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Keeps the low 16 bits without clamping: 65535 stays, 65536 becomes 0 and -1 becomes 65535.
uint16_t Word(const ParamValue& value) { return static_cast<uint16_t>(value.i.value & 0xFFFF); }

}  // namespace

HRESULT PaneHostUI::CreateColorPane(HWND parent, int32_t placeholderId, uint32_t, ColorOpacityPane** pane) {
  if (pane == nullptr) return E_INVALIDARG;
  // colour_ is left as it was, so a test may set it beforehand; the fill-mode pane below starts
  // from cleared fields instead.
  paneWindow_ = ReplacePlaceholderWindow(parent, placeholderId);
  paneId_ = placeholderId;
  *pane = PaneOf(this);
  // The handle has been given out even when no window could be made; only the result tells the
  // caller.
  return paneWindow_ ? S_OK : E_FAIL;
}

HRESULT PaneHostUI::DestroyPane(ColorOpacityPane* pane) {
  if (pane != PaneOf(this)) return E_INVALIDARG;
  // Counts accepted calls, not windows, so a second destroy of the same pane shows up in a test.
  ++colourPanesDestroyed;
  // The window may already be gone, because destroying a parent destroys its children while
  // paneWindow_ keeps the old value.
  if (paneWindow_ && IsWindow(paneWindow_)) DestroyWindow(paneWindow_);
  paneWindow_ = {};
  return S_OK;
}

HRESULT PaneHostUI::GetColor(ColorOpacityPane* pane, uint16_t colour[4]) {
  if (pane != PaneOf(this)) return E_INVALIDARG;
  std::memcpy(colour, colour_, sizeof colour_);
  return S_OK;
}

HRESULT PaneHostUI::SetColor(ColorOpacityPane* pane, const uint16_t colour[4]) {
  if (pane != PaneOf(this)) return E_INVALIDARG;
  std::memcpy(colour_, colour, sizeof colour_);
  return S_OK;
}

HRESULT PaneHostUI::GetPaneWindow(ColorOpacityPane* pane, HWND* window) {
  // Fails after DestroyPane too, as that clears the window but leaves the handle value unchanged.
  if (pane != PaneOf(this) || paneWindow_ == nullptr) return E_FAIL;
  *window = paneWindow_;
  return S_OK;
}

void PaneHostUI::PickColor(const uint16_t colour[4]) {
  std::memcpy(colour_, colour, sizeof colour_);
  Notify(paneWindow_, paneId_);
}

HRESULT PaneHostUI::CreateFillModePane(HWND parent, int32_t placeholderId, uint32_t offered, FillModePane** pane) {
  if (pane == nullptr) return E_INVALIDARG;
  fillWindow_ = ReplacePlaceholderWindow(parent, placeholderId);
  fillId_ = placeholderId;
  offeredModes_ = offered;
  // A new pane starts in mode 0 with its controls enabled.
  mode_ = 0;
  std::memset(fillColour_, 0, sizeof fillColour_);
  fillEnabled_ = 1;
  *pane = FillPaneOf(this);
  return fillWindow_ ? S_OK : E_FAIL;
}

HRESULT PaneHostUI::DestroyPane(FillModePane* pane) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  ++fillPanesDestroyed;
  if (fillWindow_ && IsWindow(fillWindow_)) DestroyWindow(fillWindow_);
  fillWindow_ = {};
  return S_OK;
}

HRESULT PaneHostUI::GetFillMode(FillModePane* pane, uint32_t* mode) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  *mode = mode_;
  return S_OK;
}

HRESULT PaneHostUI::SetFillMode(FillModePane* pane, uint32_t mode) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  // Taken as given, without a look at offeredModes_, and without a notification: only PickMode and
  // PickColor send one.
  mode_ = mode;
  return S_OK;
}

HRESULT PaneHostUI::GetFillModeColor(FillModePane* pane, uint16_t colour[4]) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  std::memcpy(colour, fillColour_, sizeof fillColour_);
  return S_OK;
}

HRESULT PaneHostUI::SetFillModeColor(FillModePane* pane, const uint16_t colour[4]) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  std::memcpy(fillColour_, colour, sizeof fillColour_);
  return S_OK;
}

HRESULT PaneHostUI::GetPaneWindow(FillModePane* pane, HWND* window) {
  if (pane != FillPaneOf(this) || fillWindow_ == nullptr) return E_FAIL;
  *window = fillWindow_;
  return S_OK;
}

// As the host's: mode, then red, green, blue, alpha.
HRESULT PaneHostUI::GetFillModeParams(FillModePane* pane, ParamValue* values) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  values[0].SetType(kParamInt);
  values[0].i = {static_cast<int32_t>(mode_), 0, 6};
  values[0].animatable = 0;
  // Maps the order of the values to the stored blue, green, red, alpha: stored {10, 20, 30, 40}
  // comes out as 30, 20, 10, 40.
  const int word[4] = {2, 1, 0, 3};
  for (int n = 0; n < 4; ++n) {
    values[1 + n].SetType(kParamInt);
    values[1 + n].i = {fillColour_[word[n]], 0, 65535};
    values[1 + n].animatable = 1;
    values[1 + n].enabled = 1;
  }
  HWND window{};
  const HRESULT found = GetPaneWindow(pane, &window);
  // Without a window the call fails, although by now all but the mode's enabled flag has been
  // written.
  if (FAILED(found)) return found;
  values[0].enabled = fillEnabled_ & 1;
  return S_OK;
}

HRESULT PaneHostUI::SetFillModeParams(FillModePane* pane, const ParamValue* values) {
  if (pane != FillPaneOf(this)) return E_INVALIDARG;
  // The reverse of the order in GetFillModeParams: values[3] is blue and goes first, values[1] is
  // red and goes third.
  const uint16_t colour[4] = {Word(values[3]), Word(values[2]), Word(values[1]), Word(values[4])};
  SetFillModeColor(pane, colour);
  SetFillMode(pane, static_cast<uint32_t>(values[0].i.value));
  HWND window{};
  const HRESULT found = GetPaneWindow(pane, &window);
  // Colour and mode are already stored at this point; a missing window costs only the enabled
  // flags.
  if (FAILED(found)) return found;
  // The first colour value speaks for the whole colour part. A disabled mode with an enabled
  // colour gives 0 | 2 = 2.
  fillEnabled_ = (values[0].enabled & 1) | ((values[1].enabled & 1) << 1);
  return S_OK;
}

void PaneHostUI::PickMode(uint32_t mode) {
  mode_ = mode;
  Notify(fillWindow_, fillId_);
}
