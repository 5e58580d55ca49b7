/*
 * Edits a colour as four numbers, in RGB or HSL and in one of five number formats. m_channels
 * holds the channels on the 16-bit scale; the fields show them converted by ChannelToField, and an
 * edit comes back through FieldToChannel. Edits go on to CurrentColors, and changes of the current
 * colour arrive through OnCurrentColorChanged. A new model or format rewrites the fields and, with
 * the lock on, is copied to the display preferences as well.
 */
#include "panels/dock/ColorPickerEdit.h"

#include <cmath>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/settings/SettingsKey.h"
#include "platform/notify.h"
#include "views/frame/MainViewFrame.h"
#include "views/windows/ImageWin.h"

namespace {
constexpr DWORD kFieldStyle = 0x50000080;
constexpr DWORD kSampleStyle = 0x50800000;
constexpr DWORD kButtonStyle = 0x50030000;
// A channel field tells of a committed value so.
constexpr UINT kFieldChanged = static_cast<UINT>(-1);

struct FormatRow {
  double maximum;
  uint32_t code;
  double smallStep;
  double largeStep;
  uint32_t displayFormat;  // "Colors.Display.Format" when locked
};
// Rows are in the order of kFormatChoices, and ChannelToField and FieldToChannel rely on it too: 0
// and 1 are the 8-bit scale, 2 and 3 the 16-bit one, and 4 runs from 0 to 1.
constexpr FormatRow kFormats[kColorEditFormats] = {
    {255, 0x1000002, 1, 10, 0},         {255, 0x1010003, 1, 10, 2},     {65535, 0x1000002, 1, 2000, 1},
    {65535, 0x1010003, 1, 2000, 3},     {1, 0x1020001, 0.001, 0.1, 4},
};
constexpr MenuButtonChoice kModelChoices[] = {{5019, 5019, 5019}, {5020, 5020, 5020}};
constexpr MenuButtonChoice kFormatChoices[] = {
    {5021, 5021, 5021}, {5022, 5022, 5022}, {5023, 5023, 5023}, {5024, 5024, 5024}, {5025, 5025, 5025}};
constexpr const char* kLabelTexts[2][4] = {{"R:", "G:", "B:", "A:"}, {"H:", "S:", "L:", "A:"}};
// The channels' place among a colour's four u16: red or hue third, green or
// saturation second, blue or lightness first, alpha fourth.
constexpr int kWordOf[4] = {2, 1, 0, 3};

ColorType TypeOf(uint32_t model) { return model == ColorPickerEdit::kHsla ? ColorType::Hsla16 : ColorType::Rgba16; }

int Decimals(uint32_t format) {
  return format == 4 ? static_cast<int>(Preferences().Colors_Display_DecimalPlaces) : 0;
}

bool Locked() { return Preferences().Colors_Display_LockToColorEditor != 0; }

String KeyOwner() {
  AppServices* services = AppServices::Get();
  return services ? services->GetShortName() : String();
}
}  // namespace

double ChannelToField(uint32_t format, double channel) {
  // An 8-bit field value survives the round trip: 128 becomes 128 * 257 = 32896, and 32896 / 256 =
  // 128.5 is cut to 128.
  if (format <= 1) return std::trunc(channel / 256);
  if (format == 4) return channel / 65535;
  return channel;
}

double FieldToChannel(uint32_t format, double field) {
  // 257 rather than 256, so that 255 reaches the full 65535.
  if (format <= 1) return field * 257;
  if (format == 4) return std::trunc(field * 65535);
  return field;
}

// The fields start in format 0, and OnFormatChanged sets them for the stored one. panes may be
// null.
ColorPickerEdit::ColorPickerEdit(CurrentColors& colors, ColorInfoPanes* panes)
    : DockPanel(kIcon),
      m_colors(colors),
      m_panes(panes),
      m_fields{NumEdit(0, 255, 0, 0x1000002, 0, 1, 10, 0), NumEdit(0, 255, 0, 0x1000002, 0, 1, 10, 0),
               NumEdit(0, 255, 0, 0x1000002, 0, 1, 10, 0), NumEdit(0, 255, 0, 0x1000002, 0, 1, 10, 0)} {}

ColorValue ColorPickerEdit::BuildColor() const {
  uint16_t words[4] = {};
  // The cast needs channels from 0 to 65535. Red, at index 0, goes to word 2.
  for (int i = 0; i < 4; ++i) words[kWordOf[i]] = static_cast<uint16_t>(m_channels[static_cast<size_t>(i)]);
  return ColorValue::From64(words, TypeOf(m_model));
}

void ColorPickerEdit::ShowColor(const ColorValue& color) {
  ColorValue wide;
  wide.type = TypeOf(m_model);
  // Converted to the model on show first, so an RGB colour gives hue, saturation and lightness
  // when HSL is chosen.
  color.To64(wide, TypeOf(m_model));
  uint16_t words[4];
  wide.Channels64(words);
  for (int i = 0; i < 4; ++i) m_channels[static_cast<size_t>(i)] = words[kWordOf[i]];
  ShowChannels();
}

void ColorPickerEdit::ShowChannels() {
  for (int i = 0; i < 4; ++i) {
    if (m_fields[static_cast<size_t>(i)].GetHandle()) {
      // Just the display loses precision: a channel of 33000 shows as 128 in format 0 but stays
      // 33000 until its field is edited.
      m_fields[static_cast<size_t>(i)].SetValue(ChannelToField(m_format, m_channels[static_cast<size_t>(i)]), FALSE);
    }
  }
}

void ColorPickerEdit::OnCurrentColorChanged(const ColorValue& color, uint32_t) {
  ShowColor(color);
  if (m_sample.GetHandle()) m_sample.SetColor(color, FALSE);
}

void ColorPickerEdit::OnFormatChanged() {
  // No selection counts as 0, and the remainder keeps the index inside kFormats.
  const uint32_t format = static_cast<uint32_t>(std::max(0, m_formatButton.GetCurSel())) % kColorEditFormats;
  const FormatRow& row = kFormats[format];
  m_format = format;
  for (NumEdit& field : m_fields) {
    if (!field.GetHandle()) continue;
    // The new range has to be in place before ShowChannels, as 65535 lies outside the old 0 to
    // 255.
    field.SetRange(0, row.maximum, Decimals(format));
    field.SetFormat(row.code, FALSE);
    field.SetSmallStep(row.smallStep);
    field.SetLargeStep(row.largeStep);
  }
  ShowChannels();
  if (Locked()) {
    Preferences().Colors_Display_Format = row.displayFormat;
    RefreshColorTexts();
  }
}

void ColorPickerEdit::OnModelChanged() {
  const uint32_t model = m_modelButton.GetCurSel() == 1 ? kHsla : kRgba;
  if (model != m_model) {
    // BuildColor reads the channels by m_model, so the colour is taken before the model changes
    // and shown again after.
    const ColorValue before = BuildColor();
    m_model = model;
    ShowColor(before);
  }
  for (int i = 0; i < 4; ++i) {
    // Set even when the model is unchanged, since OnInitDialog relies on this for the first
    // labels.
    SetDlgItemTextA(GetHandle(), static_cast<int>(kLabels[static_cast<size_t>(i)]), kLabelTexts[model][i]);
  }
  if (Locked()) {
    Preferences().Colors_Display_Type = model == kHsla ? 3 : 1;
    RefreshColorTexts();
  }
}

void ColorPickerEdit::FollowDisplayPrefs() {
  // The display format's number for each of the editor's formats.
  constexpr int kFormatOfDisplay[kColorEditFormats] = {0, 2, 1, 3, 4};
  const uint32_t display = Preferences().Colors_Display_Format;
  // Display format 1 is the editor's 2 and the other way round; an unknown number falls back to 0.
  m_formatButton.SetCurSel(display < kColorEditFormats ? kFormatOfDisplay[display] : 0);
  const uint32_t type = Preferences().Colors_Display_Type;
  m_modelButton.SetCurSel(type == 2 || type == 3 ? kHsla : kRgba);
}

void ColorPickerEdit::RefreshColorTexts() {
  if (ViewFrame* frame = MainViewFrame()) {
    if (auto* window = dynamic_cast<ImageWin*>(frame->GetActiveChild())) window->RefreshCursorStatus();
  }
  if (m_panes) m_panes->RefreshColorInfoPanes();
}

void ColorPickerEdit::OnFieldChanged(int index) {
  m_channels[static_cast<size_t>(index)] = FieldToChannel(m_format, m_fields[static_cast<size_t>(index)].GetValue());
  const ColorValue color = BuildColor();
  if (m_sample.GetHandle()) {
    m_sample.SetColor(color, FALSE);
    // Paints the sample at once, before SetCurrent runs.
    UpdateWindow(m_sample.GetHandle());
  }
  m_colors.SetCurrent(color);
}

BOOL ColorPickerEdit::OnInitDialog() {
  const HWND panel = GetHandle();
  for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].CreateInPlace(kFields[i], panel, kFieldStyle);
  RECT rect{};
  if (const HWND placeholder = FindPlaceholder(panel, kSample, &rect)) {
    DestroyWindow(placeholder);
    m_sample.Create("", kSampleStyle, WS_EX_CLIENTEDGE, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, this, kSample);
  }
  m_modelButton.SetItems(kModelChoices, 2);
  m_modelButton.CreateInPlace(panel, kModelButton, kButtonStyle);
  m_formatButton.SetItems(kFormatChoices, static_cast<int>(kColorEditFormats));
  m_formatButton.CreateInPlace(panel, kFormatButton, kButtonStyle);
  // The stored pair, 0 where nothing is stored.
  SettingsKey key(KeyOwner().c_str(), kKeyName, "Dialogs");
  uint32_t format = 0, model = 0;
  // A missing or out-of-range entry counts as 0, so both numbers are valid as selections and table
  // indexes.
  if (!key.Read("CurSel", format) || format >= kColorEditFormats) format = 0;
  if (!key.Read("CurSelMode", model) || model > kHsla) model = 0;
  // The selections come first because both handlers read them from the buttons. With the lock on,
  // the handlers also write them to the display preferences.
  m_formatButton.SetCurSel(static_cast<int>(format));
  m_modelButton.SetCurSel(static_cast<int>(model));
  OnModelChanged();
  OnFormatChanged();
  // Comes last, when the channels can be shown in the restored model and format.
  ShowColor(m_colors.Mode() == CurrentColors::kFill ? m_colors.Fill() : m_colors.Outline());
  return 0;
}

void ColorPickerEdit::SaveState() {
  {
    SettingsKey key(KeyOwner().c_str(), kKeyName, "Dialogs");
    key.Write("CurSel", m_format);
    key.Write("CurSelMode", m_model);
  }
  DockPanel::SaveState();
}

INT_PTR ColorPickerEdit::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const UINT from = static_cast<UINT>(header->idFrom);
    for (size_t i = 0; i < kFields.size(); ++i) {
      // A field's place in kFields is also its channel number.
      if (from == kFields[i] && header->code == kFieldChanged) {
        OnFieldChanged(static_cast<int>(i));
        return TRUE;
      }
    }
    if (from == kSample && header->code == kSwatchColorChanged) {
      // This colour does not come from the fields, so they are brought up to date before it is set
      // as current.
      ShowColor(m_sample.GetColor());
      m_colors.SetCurrent(m_sample.GetColor());
      return TRUE;
    }
    if (from == kModelButton && header->code == MenuButton::kSelectionChanged) {
      OnModelChanged();
      return TRUE;
    }
    if (from == kFormatButton && header->code == MenuButton::kSelectionChanged) {
      OnFormatChanged();
      return TRUE;
    }
  }
  return DockPanel::DialogProc(window, message, wParam, lParam);
}
