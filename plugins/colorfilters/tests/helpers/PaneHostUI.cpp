#include "plugins/colorfilters/tests/helpers/PaneHostUI.h"

#include <cstring>

#include "platform/dialogs.h"
#include "platform/notify.h"

namespace {

ColorOpacityPane* PaneOf(PaneHostUI* host) { return reinterpret_cast<ColorOpacityPane*>(host); }

}  // namespace

HRESULT PaneHostUI::CreateColorPane(HWND parent, int32_t placeholderId, uint32_t, ColorOpacityPane** pane) {
  HWND placeholder = GetDlgItem(parent, placeholderId);
  if (placeholder == nullptr || pane == nullptr) return E_FAIL;
  RECT place{};
  GetWindowRect(placeholder, &place);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  DestroyWindow(placeholder);
  paneWindow_ = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent,
                                HMENU(static_cast<uint32_t>(placeholderId)), nullptr, nullptr);
  paneId_ = placeholderId;
  *pane = PaneOf(this);
  return paneWindow_ ? S_OK : E_FAIL;
}

HRESULT PaneHostUI::DestroyPane(ColorOpacityPane* pane) {
  if (pane != PaneOf(this)) return E_INVALIDARG;
  ++colourPanesDestroyed;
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
  if (pane != PaneOf(this) || paneWindow_ == nullptr) return E_FAIL;
  *window = paneWindow_;
  return S_OK;
}

void PaneHostUI::PickColor(const uint16_t colour[4]) {
  std::memcpy(colour_, colour, sizeof colour_);
  NMHDR header{paneWindow_, static_cast<UINT_PTR>(paneId_), 1};
  SendMessageA(GetParent(paneWindow_), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}
