/*
 * Edits a 16-bit BGRA colour through a swatch, an opacity slider in whole percent and a text
 * showing that percentage. The swatch holds the colour with its alpha, and the other two follow
 * it. A slider move writes the alpha back to the swatch and notifies; a colour changed in the
 * swatch moves the slider. m_updating holds these reactions off while the pane sets its own
 * controls.
 */
#include "pluginhost/ui/panes/ColorOpacityPane.h"

#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "framework/controls/layout/DlgLayoutRows.h"

namespace {

constexpr DWORD kSwatchStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr uint32_t kFullAlpha = 65535;
// In BGRA order, so the third channel is the red.
constexpr uint16_t kOpaqueRed[4] = {0, 0, 0xFFFF, 0xFFFF};

}  // namespace

// The slider takes the room a wider pane gives; the percentage stays at its right.
ColorOpacityPane::ColorOpacityPane(uint32_t compact) : m_compact(compact ? 1 : 0) {
  SetLayout({StretchedTo(kSliderId, kPercentId), AtRight(kPercentId)});
}

Status ColorOpacityPane::Create(HWND parent, UINT placeholderId) {
  return CreateInPlace(m_compact ? kCompactTemplate : kFullTemplate, parent, placeholderId);
}

void ColorOpacityPane::SetColor(const uint16_t bgra[4]) {
  // Restored at the end instead of cleared, so that a call from OnInitDialog does not end the
  // guard set there.
  const uint32_t was = m_updating;
  m_updating = 1;
  m_swatch.SetColor(ColorValue::From64(bgra, ColorType::Rgba16), FALSE);
  SliderFromAlpha(bgra[3]);
  m_updating = was;
}

// Read from the swatch, not the slider, so an alpha of 40000 set by SetColor comes back exactly
// although the slider shows 61.
void ColorOpacityPane::GetColor(uint16_t bgra[4]) const {
  ColorValue wide;
  m_swatch.GetColor().To64(wide, ColorType::Rgba16);
  wide.Channels64(bgra);
}

void ColorOpacityPane::OnInitDialog() {
  const HWND pane = GetHandle();
  m_swatch.CreateInPlace(pane, kSwatchId, kSwatchStyle, WS_EX_STATICEDGE);
  m_slider.CreateInPlace(pane, kSliderId, kSliderStyle);
  m_updating = 1;
  SetColor(kOpaqueRed);
  m_updating = 0;
}

void ColorOpacityPane::SliderFromAlpha(uint16_t alpha) {
  // The division rounds down: an alpha of 32767 gives 49.
  m_slider.SetValue(static_cast<int32_t>(alpha * 100u / kFullAlpha), TRUE, TRUE);
  UpdateLabel();
}

void ColorOpacityPane::OnSliderValue(int32_t percent) {
  // During SetColor a report would replace the exact alpha by its whole percent, turning 40000
  // into 39976.
  if (m_updating) return;
  uint16_t bgra[4];
  GetColor(bgra);
  // 50 percent gives 32767, which SliderFromAlpha would turn into 49; the slider is therefore left
  // where the user put it.
  bgra[3] = static_cast<uint16_t>(static_cast<uint32_t>(percent) * kFullAlpha / 100u);
  m_swatch.SetColor(ColorValue::From64(bgra, ColorType::Rgba16), FALSE);
  UpdateLabel();
  NotifyChange();
}

void ColorOpacityPane::UpdateLabel() {
  String text;
  FormatNumber(text, m_slider.GetValue(), NF_UNITS, 0);
  char shown[64] = {};
  GetDlgItemTextA(GetHandle(), kPercentId, shown, sizeof shown);
  // Written only when it differs, which spares a needless repaint.
  if (text != shown) SetDlgItemTextA(GetHandle(), kPercentId, text.c_str());
}

BOOL ColorOpacityPane::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      *result = TRUE;
      return TRUE;
    case MsgSliderValue:
      if (wParam == kSliderId) OnSliderValue(static_cast<int32_t>(lParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kSwatchId && header->code == kSwatchColorChanged && !m_updating) {
        uint16_t bgra[4];
        GetColor(bgra);
        // The slider's report sets the alpha to its whole percent and notifies.
        m_slider.SetValue(static_cast<int32_t>(bgra[3] * 100u / kFullAlpha), TRUE, TRUE);
        UpdateLabel();
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kEditButtonId && HIWORD(wParam) == BN_CLICKED) {
        if (!m_updating) m_swatch.EditColor();
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
