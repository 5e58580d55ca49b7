/*
 * Moves settings between the preference structures and the controls of four pages. In each page
 * Fill reads the settings into the controls and OnApply writes them back, so the two must agree on
 * order and format. Mouse actions travel as the position of a radio button in an array, option
 * lists write through field pointers, and colours pass through swatches that hold the edited value
 * until OnApply.
 */
#include "app/dialogs/preferences/ViewPages.h"

#include <algorithm>

#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/String.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

constexpr UINT kTitleText = 5033;
constexpr DWORD kSwatchStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable;
// Zoom type bit 1: a fixed zoom without a fixed window size.
constexpr uint32_t kZoomFreeSize = 2;

// The position in the array is the code: with 1371 checked among the right-button radios the
// result is 2. With none checked it is 0.
uint32_t CheckedCode(HWND page, const std::array<int, 6>& radios) {
  for (size_t code = 0; code < radios.size(); ++code) {
    if (IsDlgButtonChecked(page, radios[code]) == BST_CHECKED) return static_cast<uint32_t>(code);
  }
  return 0;
}

void CheckCode(HWND page, const std::array<int, 6>& radios, uint32_t code) {
  // CheckRadioButton takes the lowest and highest id of the group, and the arrays are not sorted:
  // the right-button one starts with 1375 but spans 1370 to 1375. A code of 6 or more checks
  // nothing, and OnApply then stores 0.
  const auto [first, last] = std::minmax_element(radios.begin(), radios.end());
  if (code < radios.size()) CheckRadioButton(page, *first, *last, radios[code]);
}

ColorValue FromArgb(uint32_t argb) { return ColorValue::From32(argb, ColorType::Rgba8); }

// The swatch's colour is converted to 8-bit RGBA first, so that the packed word has the layout
// FromArgb reads.
uint32_t ToArgb(const CtlSwatch& swatch) {
  ColorValue eight;
  swatch.GetColor().To32(eight, ColorType::Rgba8);
  return eight.Channels32();
}

}  // namespace

void PPEdit::Fill() {
  const FrameSettings& frame = *m_targets.frame;
  CheckCode(GetHandle(), kRightButton, frame.DrBmpWin_MouseAction_RButton);
  CheckCode(GetHandle(), kMiddleButton, frame.DrBmpWin_MouseAction_MButton);
}

void PPEdit::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  frame.DrBmpWin_MouseAction_RButton = CheckedCode(GetHandle(), kRightButton);
  frame.DrBmpWin_MouseAction_MButton = CheckedCode(GetHandle(), kMiddleButton);
}

void PPView::Fill() {
  FrameSettings& frame = *m_targets.frame;
  // The list keeps the addresses of these fields, and Store writes straight into the frame
  // settings.
  m_options.Create(GetHandle(), kOptions,
                   {{"Horizontal ruler", &frame.Ruler_Horz_Show},
                    {"Vertical ruler", &frame.Ruler_Vert_Show},
                    {"Reel", &frame.View_Reel_Show},
                    {"Image status bar", &frame.View_StatusBar_Show},
                    {"Cursor", &frame.View_Cursor_Show},
                    {"Red channel", &frame.View_ViewChannelRed},
                    {"Green channel", &frame.View_ViewChannelGreen},
                    {"Blue channel", &frame.View_ViewChannelBlue}});
}

void PPView::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  m_options.Store();
  // Tested after Store, which has just put the new check states into the fields. With all three
  // channels off, red is switched back on, so at least one stays visible.
  if (frame.View_ViewChannelRed == 0 && frame.View_ViewChannelGreen == 0 && frame.View_ViewChannelBlue == 0) {
    String text;
    String caption;
    text.LoadString(kNoChannelText);
    caption.LoadString(kTitleText);
    MessageBoxA(GetHandle(), text, caption, MB_ICONEXCLAMATION | MB_OK);
    frame.View_ViewChannelRed = 1;
  }
}

PPZoom::PPZoom(const PreferenceTargets& targets)
    : PreferencePage(kTemplateId, targets),
      m_percent(5, 6400, 100, NF_PLAIN, 0, 1, 10, 0),
      m_width(25, 2000, 400, NF_PLAIN, 0, 1, 10, 0),
      m_height(25, 2000, 300, NF_PLAIN, 0, 1, 10, 0) {}

void PPZoom::Fill() {
  const HWND page = GetHandle();
  FrameSettings& frame = *m_targets.frame;
  m_percent.CreateInPlace(kPercent, page, kValueFieldStyle);
  // The setting is a factor and the field a percentage: 1.5 is shown as 150.
  m_percent.SetValue(static_cast<double>(frame.ImageWin_Zoom) * 100.0, FALSE);
  m_width.CreateInPlace(kWidth, page, kValueFieldStyle);
  // The size is kept as a rectangle, so the width is the distance between its sides.
  m_width.SetValue(frame.ImageWin_WinSize.right - frame.ImageWin_WinSize.left, FALSE);
  m_height.CreateInPlace(kHeight, page, kValueFieldStyle);
  m_height.SetValue(frame.ImageWin_WinSize.bottom - frame.ImageWin_WinSize.top, FALSE);
  const uint32_t type = frame.ImageWin_ZoomType;
  CheckRadioButton(page, kAutomatic, kFixed, type == 0 ? kAutomatic : kFixed);
  // Type 1 checks the box; type 3 has the free-size bit and leaves it clear. Type 0 is automatic
  // and leaves it clear as well.
  SetCheck(kSameSize, type != 0 && (type & kZoomFreeSize) == 0);
  m_options.Create(page, kOptions,
                   {{"Resize window after zooming in", &frame.ImageWin_Resize_ZoomIn},
                    {"Resize window after zooming out", &frame.ImageWin_Resize_ZoomOut},
                    {"Automatically adjust window size after image size change", &frame.ImageWin_Resize_Resize},
                    {"Automatically adjust zoom factor after image size change", &frame.ImageWin_Resize_CalcZoom},
                    {"Zoom in and out by predetermined zoom values", &frame.Zoom_ByPredeterminedZoomValues}});
}

void PPZoom::UpdateEnabling() {
  const bool fixed = !IsChecked(kAutomatic);
  for (int id : {kPercent, kPercentLabel, kSameSize}) Enable(id, fixed);
  // The size fields need both a fixed zoom and the same-size box. Disabling keeps their numbers,
  // and OnApply stores them all the same.
  const bool sized = fixed && IsChecked(kSameSize);
  for (int id : {kWidthLabel, kWidth, kHeightLabel, kHeight}) Enable(id, sized);
}

void PPZoom::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  // Gives 0 for automatic, 1 for a fixed zoom with a fixed window size and 3 for a fixed zoom
  // alone, the values Fill tells apart.
  frame.ImageWin_ZoomType = IsChecked(kAutomatic) ? 0 : IsChecked(kSameSize) ? 1 : 3;
  frame.ImageWin_Zoom = static_cast<float>(m_percent.GetValue() / 100.0);
  // The rectangle starts at 0,0, so a width of 400 and a height of 300 become right 400 and bottom
  // 300.
  frame.ImageWin_WinSize = RECT{0, 0, static_cast<LONG>(WholeValue(m_width)), static_cast<LONG>(WholeValue(m_height))};
  m_options.Store();
}

PPDisplay::PPDisplay(const PreferenceTargets& targets)
    : PreferencePage(kTemplateId, targets),
      m_checkerWidth(1, 100, 5, NF_PLAIN, 0, 1, 10, 0),
      m_checkerHeight(1, 100, 5, NF_PLAIN, 0, 1, 10, 0) {}

void PPDisplay::Fill() {
  const HWND page = GetHandle();
  const FrameSettings& frame = *m_targets.frame;
  const DisplaySettings& display = *m_targets.display;
  // The swatches must exist before their colours are set. Swatch n belongs to well n, and the
  // fixed indexes below rely on the order of kWells.
  for (size_t n = 0; n < kWells.size(); ++n) m_swatches[n].CreateInPlace(page, kWells[n].swatch, kSwatchStyle, 0);
  m_swatches[0].SetColor(FromArgb(frame.FloatingSelection_Color1), FALSE);
  m_swatches[1].SetColor(FromArgb(frame.FloatingSelection_Color2), FALSE);
  m_swatches[2].SetColor(FromArgb(frame.Selection_Color1), FALSE);
  m_swatches[3].SetColor(FromArgb(frame.Selection_Color2), FALSE);
  // The checkerboard colours are the framework's colour words.
  m_swatches[4].SetColor(ColorValue::FromColorRef16(display.checkerLightBlock, 0xFFFF), FALSE);
  m_swatches[5].SetColor(ColorValue::FromColorRef16(display.checkerDarkBlock, 0xFFFF), FALSE);
  m_checkerWidth.CreateInPlace(kCheckerWidth, page, kValueFieldStyle);
  m_checkerWidth.SetValue(frame.Transparency_BlockWidth, FALSE);
  m_checkerHeight.CreateInPlace(kCheckerHeight, page, kValueFieldStyle);
  m_checkerHeight.SetValue(frame.Transparency_BlockHeight, FALSE);
}

// An Edit button opens the colour of the swatch with the same index; other ids do nothing. The
// settings change only in OnApply.
void PPDisplay::OnControl(int id) {
  for (size_t n = 0; n < kWells.size(); ++n) {
    if (kWells[n].edit == id) m_swatches[n].EditColor();
  }
}

void PPDisplay::OnApply() {
  FrameSettings& frame = *m_targets.frame;
  DisplaySettings& display = *m_targets.display;
  frame.FloatingSelection_Color1 = ToArgb(m_swatches[0]);
  frame.FloatingSelection_Color2 = ToArgb(m_swatches[1]);
  frame.Selection_Color1 = ToArgb(m_swatches[2]);
  frame.Selection_Color2 = ToArgb(m_swatches[3]);
  // The checker colours go back as colour words, not as the packed 32-bit form of the four above.
  // With the block sizes below they are what ChangesDisplay compares after OK.
  display.checkerLightBlock = m_swatches[4].GetColor().ToColorRef();
  display.checkerDarkBlock = m_swatches[5].GetColor().ToColorRef();
  frame.Transparency_BlockWidth = WholeValue(m_checkerWidth);
  frame.Transparency_BlockHeight = WholeValue(m_checkerHeight);
}
