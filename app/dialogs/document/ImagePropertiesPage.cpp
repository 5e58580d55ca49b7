/*
 * Shows one NewDocRecord in a modeless child dialog and turns the user's edits back into a record.
 * ValuesToControls fills the controls from m_values, and ToRecord reads them back through
 * ControlsToValues. DialogProc answers control changes by refreshing what depends on them and then
 * calling NotifyParent. While m_updating is set NotifyParent stays silent, so filling the page
 * ends in a single notification. The depth command decides how freely the opacity may move, and
 * the opacity in turn sets the alpha of the swatch.
 */
#include "app/dialogs/document/ImagePropertiesPage.h"

#include "app/preferences/FrameSettings.h"
#include "app/dialogs/common/ChildPage.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "platform/listcontrols.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

constexpr UINT kPageChanged = static_cast<UINT>(-1);
constexpr UINT kOpacityFormat = 5136;
struct DepthItem {
  UINT text;
  uint32_t command;
};
// Each string id is paired with the command stored as its item data. In BitsOfDepth 14155 gives 32
// bits and 14156 gives 64.
constexpr DepthItem kDepthItems[] = {{14179, 14155}, {14181, 14156}};

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The values start from the built-in record of the type, so ToRecord has a complete record to
// return before the window exists.
ImagePropertiesPage::ImagePropertiesPage(uint32_t typeIndex)
    : m_typeIndex(typeIndex),
      m_values(DefaultNewDocRecord(typeIndex)),
      m_lengthDelay(0),
      m_opacity(0, 0, 100, 10, 1, 1) {}

Status ImagePropertiesPage::Create(HWND parent, UINT placeholderId, UINT pageId) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(parent, placeholderId, &rect);
  if (CreateModeless(kTemplateId, parent, pageId) != 0 || !GetHandle()) return kStatusFailed;
  // The page goes directly after the placeholder in z-order, which is also the tab order. Without
  // a placeholder SWP_NOZORDER leaves its position alone.
  SetWindowPos(GetHandle(), placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOACTIVATE | (placeholder ? 0 : SWP_NOZORDER));
  // A bitmap has no length or delay, so those controls are greyed and the length stays at one
  // frame. This runs after CreateModeless because the child controls must exist.
  if (m_typeIndex == 0) {
    for (int id : {kAnimationGroup, kLengthDelayPane, kLengthLabel, kDelayLabel}) {
      EnableWindow(GetDlgItem(GetHandle(), id), FALSE);
    }
    m_lengthDelay.SetLengthInFrames(1);
  }
  return kStatusOk;
}

void ImagePropertiesPage::OnInitDialog(HWND window) {
  const HWND combo = GetDlgItem(window, kDepthCombo);
  for (const DepthItem& item : kDepthItems) {
    // CB_ADDSTRING returns the index the entry received, and the command is attached to that
    // index, so the pairing holds even if the list sorts its entries. The temporary string lives
    // until SendMessageA returns.
    const auto at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Loaded(item.text).c_str()));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(item.command));
  }
  // The first entry is the selection that remains when no entry matches the record's depth.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  m_width.Create(window, kWidthPane, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_height.Create(window, kHeightPane, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_resolution.Create(window, kResolutionPane, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_lengthDelay.Create(window, kLengthDelayPane);
  m_opacity.CreateInPlace(window, kOpacitySlider, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_swatch.CreateInPlace(window, kSwatch, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable, 0);
  // Comes last because it writes to the panes created above.
  ValuesToControls();
}

uint16_t ImagePropertiesPage::OpacityAlpha() const {
  // Scales 0..100 percent to 0..65535, rounding down: 50 gives 3276750 / 100 = 32767, and 100
  // gives 65535.
  return static_cast<uint16_t>(static_cast<uint32_t>(m_opacity.GetValue()) * 65535u / 100u);
}

// Refreshes the swatch as well as the text. The slider's alpha goes into a copy, so m_color keeps
// the chosen colour however often the opacity moves.
void ImagePropertiesPage::UpdateOpacityText() {
  String text;
  text.Format(Loaded(kOpacityFormat).c_str(), m_opacity.GetValue());
  SetDlgItemTextA(GetHandle(), kOpacityText, text);
  ColorValue shown;
  m_color.To64(shown, ColorType::Rgba16);
  shown.type = ColorType::Rgba16;
  uint16_t channels[4];
  shown.Channels64(channels);
  // Index 3 is the alpha; blue, green and red come before it.
  channels[3] = OpacityAlpha();
  m_swatch.SetColor(ColorValue::From64(channels), FALSE);
}

void ImagePropertiesPage::UpdateOpacityRange() {
  const uint32_t bits = BitsOfDepth(m_values.depthCommand);
  const HWND slider = m_opacity.GetHandle();
  // These depths allow no transparency here: the slider is set to 100 and disabled.
  if (bits == 1 || bits == 4 || bits == 16 || bits == 24) {
    m_opacity.SetLineSize(100);
    m_opacity.SetValue(100, TRUE, FALSE);
    EnableWindow(slider, FALSE);
  } else if (bits == 8) {
    m_opacity.SetLineSize(100);
    // At 8 bits the background is either fully transparent or fully opaque, so the value snaps to
    // the nearer end: 49 becomes 99 / 100 * 100 = 0, and 50 becomes 100.
    m_opacity.SetValue((m_opacity.GetValue() + 50) / 100 * 100, TRUE, FALSE);
    EnableWindow(slider, TRUE);
  } else {
    m_opacity.SetLineSize(1);
    EnableWindow(slider, TRUE);
  }
  UpdateOpacityText();
}

void ImagePropertiesPage::ValuesToControls() {
  if (!GetHandle()) return;
  // Keeps the parent from being told of a half-filled page when the panes report the values set
  // below.
  m_updating = true;
  const HWND combo = GetDlgItem(GetHandle(), kDepthCombo);
  const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (static_cast<uint32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) ==
        m_values.depthCommand) {
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
  }
  m_resolution.SelectUnit(static_cast<int32_t>(m_values.resolutionUnit));
  m_resolution.SetDpi(m_values.resolution);
  // Lengths are stored in nanometres, so their pixel size depends on the resolution: 101600000 nm
  // is 4 inches, or 300 pixels at 75 dots per inch. The panes therefore get the resolution before
  // the lengths.
  m_width.SetResolution(m_values.resolution);
  m_height.SetResolution(m_values.resolution);
  m_width.SelectUnit(static_cast<int32_t>(m_values.widthUnit));
  m_width.SetLength(LengthNm::FromInt64(m_values.widthNm), FALSE);
  m_height.SelectUnit(static_cast<int32_t>(m_values.heightUnit));
  m_height.SetLength(LengthNm::FromInt64(m_values.heightNm), FALSE);
  m_lengthDelay.SelectDelayUnit(static_cast<int32_t>(m_values.delayUnit));
  m_lengthDelay.SetDelay(TimeSpan(m_values.delayNs));
  m_lengthDelay.SelectLengthUnit(static_cast<int32_t>(m_values.lengthUnit));
  m_lengthDelay.SetLength(TimeSpan(m_values.lengthNs));
  // Must follow SetLength, since it replaces the stored length for a bitmap.
  if (m_typeIndex == 0) m_lengthDelay.SetLengthInFrames(1);
  // Fields restored from a stored record are held to the slider's range.
  const double opacity = m_values.opacity >= 0 && m_values.opacity <= 100 ? m_values.opacity : 0.0;
  m_opacity.SetValue(static_cast<int32_t>(opacity), TRUE, FALSE);
  // Set before UpdateOpacityRange, which ends by drawing the swatch from m_color.
  m_color = ColorValue::From64(m_values.background.data(), ColorType::Rgba16);
  // Runs after the slider is set because the depth may override the stored opacity: a 24-bit
  // record ends at 100.
  UpdateOpacityRange();
  // Cleared before NotifyParent, which would otherwise return without sending anything.
  m_updating = false;
  NotifyParent();
}

// Needs the window; ToRecord checks for it before calling.
void ImagePropertiesPage::ControlsToValues() {
  const HWND combo = GetDlgItem(GetHandle(), kDepthCombo);
  const auto selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // With no selection CB_GETCURSEL gives -1, and the previous depth is kept.
  if (selected >= 0) {
    m_values.depthCommand = static_cast<uint32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  }
  LengthNm length;
  m_width.GetLength(length);
  m_values.widthNm = length.nanometres;
  m_values.widthUnit = static_cast<uint32_t>(m_width.GetUnit());
  m_height.GetLength(length);
  m_values.heightNm = length.nanometres;
  m_values.heightUnit = static_cast<uint32_t>(m_height.GetUnit());
  // Starts from the stored resolution, so that value stays if GetDpi writes nothing.
  double dpi = m_values.resolution;
  m_resolution.GetDpi(&dpi);
  m_values.resolution = dpi;
  m_values.resolutionUnit = static_cast<uint32_t>(m_resolution.GetUnitKind());
  m_values.delayNs = m_lengthDelay.GetDelay().nanoseconds;
  m_values.delayUnit = static_cast<uint32_t>(m_lengthDelay.GetDelayUnitKind());
  TimeSpan span;
  m_lengthDelay.GetLength(span);
  m_values.lengthNs = span.nanoseconds;
  m_values.lengthUnit = static_cast<uint32_t>(m_lengthDelay.GetLengthUnit());
  const int64_t frames = m_lengthDelay.GetLengthInFrames();
  // Holds the 64-bit count within 1..UINT32_MAX before narrowing it.
  m_values.frames = frames < 1 ? 1 : frames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(frames);
  // The page has no control for layers. The count comes from the preference for the type, with 0
  // raised to 1.
  m_values.layers = m_typeIndex == 0 ? Preferences().DlgNew_NumLayersToCreate0 : Preferences().DlgNew_NumLayersToCreate1;
  if (m_values.layers == 0) m_values.layers = 1;
  const int64_t width = m_width.GetLengthInPixels();
  const int64_t height = m_height.GetLengthInPixels();
  m_values.widthPx = static_cast<int32_t>(width > INT32_MAX ? INT32_MAX : width);
  m_values.heightPx = static_cast<int32_t>(height > INT32_MAX ? INT32_MAX : height);
  m_values.opacity = m_opacity.GetValue();
  ColorValue wide;
  // Reads the swatch and not m_color, so the channels include the alpha that UpdateOpacityText put
  // there.
  m_swatch.GetColor().To64(wide, ColorType::Rgba16);
  wide.Channels64(m_values.background.data());
  // Derived from the depth read above: 14155 gives format 8 and 14156 gives 9.
  m_values.pixelFormat = PixelFormatOfDepth(m_values.depthCommand);
}

NewDocRecord ImagePropertiesPage::ToRecord() {
  if (GetHandle()) ControlsToValues();
  NewDocRecord record = m_values;
  record.kind = m_typeIndex == 0 ? 1 : 2;
  // The alpha is worked out again from the whole percent, replacing the one read from the swatch:
  // 50 gives 32767.5, cut to 32767.
  record.background[3] = static_cast<uint16_t>(static_cast<int32_t>(record.opacity) * 65535.0 * 0.01);
  if (m_typeIndex == 0) record.frames = 1;
  return record;
}

// Before the window exists this just stores the record, and OnInitDialog shows it later. With a
// window the controls are refilled and the parent is notified once.
void ImagePropertiesPage::FromRecord(const NewDocRecord& record) {
  m_values = record;
  ValuesToControls();
}

void ImagePropertiesPage::NotifyParent() {
  if (m_updating || !GetHandle()) return;
  // SendMessageA returns after the parent has handled the message, so a header on the stack lives
  // long enough.
  NMHDR header{GetHandle(), static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle())), kPageChanged};
  SendMessageA(GetParent(GetHandle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

INT_PTR ImagePropertiesPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const int from = static_cast<int>(header->idFrom);
      if ((from == kWidthPane || from == kHeightPane || from == kLengthDelayPane) &&
          (header->code == kPaneChanged || header->code == kPaneUnitChanged)) {
        NotifyParent();
      } else if (from == kResolutionPane && header->code == kPaneChanged) {
        // Both length panes convert with the resolution, so they receive the new one before the
        // parent is told and may ask for the record.
        double dpi = m_values.resolution;
        m_resolution.GetDpi(&dpi);
        m_width.SetResolution(dpi);
        m_height.SetResolution(dpi);
        NotifyParent();
      } else if (from == kSwatch && header->code == kSwatchColorChanged && !m_updating) {
        m_color = m_swatch.GetColor();
        // A newly picked colour becomes fully opaque; at the default opacity of 0 it would stay
        // transparent.
        m_opacity.SetValue(100, TRUE, FALSE);
        UpdateOpacityText();
        NotifyParent();
      }
      return TRUE;
    }
    case MsgSliderValue:
      if (static_cast<int>(wParam) == kOpacitySlider) {
        UpdateOpacityText();
        NotifyParent();
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kEditColor) {
        m_swatch.EditColor();
        return TRUE;
      }
      if (LOWORD(wParam) == kDepthCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        const HWND combo = GetDlgItem(window, kDepthCombo);
        auto selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (selected < 0) {
          selected = 0;
          SendMessageA(combo, CB_SETCURSEL, 0, 0);
        }
        // Stored first because UpdateOpacityRange takes the depth from m_values and not from the
        // list.
        m_values.depthCommand = static_cast<uint32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        UpdateOpacityRange();
        NotifyParent();
        return TRUE;
      }
      if (ForwardCancelToParent(window, wParam)) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
