/*
 * Turns the state of a colour-reduction form into an array of parameter values and back. The
 * format flags handed to Create decide which modes the combo lists; the selected mode then decides
 * the transparency choices, which controls are visible and the range of the colour count. User
 * edits arrive in OnPaneMessage and go through Edited, which refreshes the controls before telling
 * the listener. While code writes to the controls, m_updating is raised so that the resulting
 * notifications are not taken for edits. A registry record is loaded when the dialog is
 * initialised and written back once when the window or the object goes away.
 */
#include "pluginhost/ui/panes/DlgColorOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/preferences/PreferenceKey.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/String.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "framework/controls/layout/DlgLayoutRows.h"

namespace {

constexpr DWORD kCountStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr uint32_t kPaletted2 = 0, kPaletted16 = 1, kPaletted256 = 2, kPaletted65536 = 3;

// Mode texts by pixel format code; a text's first line is what the combo shows.
constexpr UINT kModeTexts[DlgColorOptions::kFormatCount] = {29500, 29501, 29502, 29503, 29504, 29505,
                                                            29506, 29507, 29508, 29509, 29506, 29508};
// Items are found again by their data, not by position, since positions shift when some items are
// left out.
struct ComboItem {
  UINT textId;
  LPARAM data;
};
// The data doubles as the item's bit in a format's flag word: flags of 0x15 mean offered (0x10)
// with the first and third items allowed (1 and 4).
constexpr ComboItem kAlphaItems[] = {{29510, 1}, {29511, 2}, {29512, 4}};
constexpr ComboItem kPaletteItems[] = {{29513, 0}, {29514, 1}, {29515, 3}, {29516, 4}, {29517, 5}};
constexpr uint32_t kNoTransparency = 1;

// The palette group, shown for the paletted formats.
constexpr int kPaletteGroup[] = {1274, 1275, 1286, 1283, 1284, 1015, 1279, 1278};
constexpr int kPerFrameGroup[] = {1014, 1287};

// Cuts the text at its first newline, or keeps it whole if there is none. The data goes to the
// index CB_ADDSTRING returns, and is skipped when adding fails with a negative result.
void AddItem(HWND combo, UINT textId, LPARAM data) {
  String text;
  text.LoadString(textId);
  const char* shown = text.c_str();
  std::string firstLine(shown, std::strcspn(shown, "\n"));
  const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(firstLine.c_str()));
  if (index >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

void SetDouble(ParamValue& value, double number) {
  value.SetType(kParamDouble);
  value.d = {number, 0.0, 1.0};
}

// Writes the type and the number but no limits; GetParams sets 0 and 1 itself for the two check
// boxes.
void SetInt(ParamValue& value, int32_t number) {
  value.SetType(kParamInt);
  value.i.value = number;
}

// Accepts whichever numeric type the caller stored. A double loses its fraction (2.9 gives 2),
// while NaN, infinity and other types give 0.
int32_t IntOf(const ParamValue& value) {
  if (value.type == kParamDouble) return std::isfinite(value.d.value) ? static_cast<int32_t>(value.d.value) : 0;
  if (value.type == kParamInt64) return static_cast<int32_t>(value.i64.value);
  return value.type == kParamInt ? value.i.value : 0;
}

// Integers take the route through IntOf, so a 64-bit value is narrowed to 32 bits before it
// becomes a double.
double DoubleOf(const ParamValue& value) {
  if (value.type == kParamDouble) return std::isfinite(value.d.value) ? value.d.value : 0;
  return IntOf(value);
}

}  // namespace

// The lists, the rules and the dither slider take the pane's width; the
// slider's percentage stays at its right.
DlgColorOptions::DlgColorOptions(IHostUI* listener) : m_listener(listener) {
  constexpr int kFirstRuleId = 1286, kSecondRuleId = 1287;
  SetLayout({Stretched(kModeComboId), Stretched(kAlphaComboId), Stretched(kPaletteComboId), Stretched(kFirstRuleId),
             Stretched(kSecondRuleId), StretchedTo(kDitherSliderId, kDitherLabelId), AtRight(kDitherLabelId)});
}

// Does nothing if OnDestroy has already saved, because SaveData clears its flag on the first run.
DlgColorOptions::~DlgColorOptions() { SaveData(); }

// The flags are copied, so the caller's array may go away afterwards. They must be stored before
// the window is made, as WM_INITDIALOG already fills the combos from them.
Status DlgColorOptions::Create(HWND parent, UINT placeholderId, const uint32_t formatFlags[kFormatCount],
                               uint32_t options) {
  std::copy(formatFlags, formatFlags + kFormatCount, m_formatFlags);
  m_options = options;
  return CreateInPlace(kTemplateId, parent, placeholderId);
}

// Without the flag, a pane whose dialog was never initialised would overwrite the stored record
// with defaults.
void DlgColorOptions::SaveData() {
  if (!m_dataLoaded) return;
  m_dataLoaded = false;
  PreferenceKey key(ModuleContext::Get() ? ModuleContext::Get()->GetShortName().c_str() : "", "Dialogs",
                    "DlgColorOptions", PreferenceKey::Mode::kSave, true);
  key.Value("Data", m_data, ColorOptionsData{}, PreferenceKey::Saved::kYes);
}

// The inner block closes the key before the controls are built. The count field and the slider
// must exist before FillModes, which reaches both through ResetCount and UpdateControls.
// Notifications are let through once the lists are filled.
void DlgColorOptions::OnInitDialog() {
  {
    PreferenceKey key(ModuleContext::Get() ? ModuleContext::Get()->GetShortName().c_str() : "", "Dialogs",
                      "DlgColorOptions", PreferenceKey::Mode::kLoad, false);
    key.Value("Data", m_data, ColorOptionsData{}, PreferenceKey::Saved::kYes);
    m_dataLoaded = true;
  }
  m_count.CreateInPlace(kCountId, GetHandle(), kCountStyle);
  m_dither.CreateInPlace(GetHandle(), kDitherSliderId, kSliderStyle);
  FillModes();
  FillAlpha();
  FillPalettes();
  m_updating = 0;
  UpdateControls();
}

// Falls back in steps when the combo has no selection: the mode last given to SetParams, then the
// first offered format, then 0. A negative m_lastMode counts as not set.
uint32_t DlgColorOptions::SelectedMode() const {
  const LRESULT data = ComboSelectedData(Item(kModeComboId));
  if (data != CB_ERR) return static_cast<uint32_t>(data);
  if (m_lastMode >= 0) return static_cast<uint32_t>(m_lastMode);
  for (uint32_t code = 0; code < kFormatCount; ++code) {
    if (m_formatFlags[code] & kOffered) return code;
  }
  return 0;
}

bool DlgColorOptions::Checked(int id) const { return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED; }

// Count minus one is taken as the position of the item just appended. With code 0 flagged 0x10 and
// code 2 flagged 0x30, the list has two items and index 1, code 2, is selected. If several formats
// are preselected the last wins; if none is, the first item is used.
void DlgColorOptions::FillModes() {
  const HWND combo = Item(kModeComboId);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  LRESULT preselected = CB_ERR;
  for (uint32_t code = 0; code < kFormatCount; ++code) {
    if (!(m_formatFlags[code] & kOffered)) continue;
    AddItem(combo, kModeTexts[code], static_cast<LPARAM>(code));
    if (m_formatFlags[code] & kPreselected) preselected = SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1;
  }
  SendMessageA(combo, CB_SETCURSEL, preselected == CB_ERR ? 0 : static_cast<WPARAM>(preselected), 0);
  ResetCount();
}

// Rebuilds the list for the current mode and tries to keep the earlier choice by its data, taking
// the first item if that choice is no longer allowed. With no earlier choice each added item
// selects itself, so the last allowed one stays: a mask of 5 ends on the item with data 4.
void DlgColorOptions::FillAlpha() {
  const HWND combo = Item(kAlphaComboId);
  const LRESULT previous = ComboSelectedData(combo);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const LRESULT mode = ComboSelectedData(Item(kModeComboId));
  const uint32_t allowed = mode == CB_ERR ? 0 : m_formatFlags[mode];
  for (const ComboItem& item : kAlphaItems) {
    if (!(allowed & static_cast<uint32_t>(item.data))) continue;
    AddItem(combo, item.textId, item.data);
    if (previous == CB_ERR) SendMessageA(combo, CB_SETCURSEL, SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1, 0);
  }
  if (previous != CB_ERR && SelectComboItemByData(combo, previous) < 0) SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// Drops the earlier selection in favour of the first item, so SetParams has to select its palette
// after this call.
void DlgColorOptions::FillPalettes() {
  const HWND combo = Item(kPaletteComboId);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const ComboItem& item : kPaletteItems) AddItem(combo, item.textId, item.data);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// UpdateControls comes first so that the new mode's range is in place when the number is set;
// 65536 would not fit a range still ending at 256. Modes without a palette leave the count as it
// was.
void DlgColorOptions::ResetCount() {
  UpdateControls();
  switch (SelectedMode()) {
    case kPaletted2:
      m_count.SetValue(2, FALSE);
      break;
    case kPaletted16:
      m_count.SetValue(16, FALSE);
      break;
    case kPaletted256:
      m_count.SetValue(256, FALSE);
      break;
    case kPaletted65536:
      m_count.SetValue(65536, FALSE);
      break;
    default:
      break;
  }
}

// Saves and restores m_updating instead of clearing it, so a call from inside SetParams does not
// let notifications through too early.
void DlgColorOptions::UpdateControls() {
  const uint32_t was = m_updating;
  m_updating = 1;
  EnableWindow(Item(kModeComboId), TRUE);
  const LRESULT selected = ComboSelectedData(Item(kModeComboId));
  if (selected != CB_ERR) {
    const uint32_t mode = static_cast<uint32_t>(selected);
    // The four paletted codes are 0 to 3, so one comparison covers them.
    const bool paletted = mode <= kPaletted65536;
    for (int id : kPaletteGroup) ShowWindow(Item(id), paletted ? SW_SHOW : SW_HIDE);
    // The per-frame box needs both a paletted mode and the caller's option bit.
    for (int id : kPerFrameGroup) ShowWindow(Item(id), paletted && (m_options & kPerFrameOption) ? SW_SHOW : SW_HIDE);
    const HWND count = m_count.GetHandle();
    switch (mode) {
      case kPaletted2:
        m_count.SetRange(2, 2, 0);
        EnableWindow(count, FALSE);
        break;
      case kPaletted16:
        m_count.SetRange(2, 16, 0);
        m_count.SetValue(16, FALSE);
        EnableWindow(count, FALSE);
        break;
      case kPaletted256:
        m_count.SetRange(2, 256, 0);
        EnableWindow(count, TRUE);
        break;
      case kPaletted65536:
        m_count.SetRange(2, 65536, 0);
        EnableWindow(count, TRUE);
        // Sets the current number again so that it passes through the field under the range just
        // given.
        m_count.SetValue(m_count.GetValue(), FALSE);
        break;
      default:
        break;
    }
  }
  EnableWindow(Item(kAlphaComboId), TRUE);
  EnableWindow(Item(kPaletteComboId), TRUE);
  const bool dither = Checked(kDitherId);
  EnableWindow(m_dither.GetHandle(), dither);
  String label;
  // With dithering off the label stays empty, which clears the old percentage.
  if (dither) FormatNumber(label, m_dither.GetValue(), NF_UNITS, 0);
  SetDlgItemTextA(GetHandle(), kDitherLabelId, label.c_str());
  m_updating = was;
}

// The controls are brought up to date first, so a listener that reads the parameters back from
// OnChange sees the settled state.
void DlgColorOptions::Edited() {
  UpdateControls();
  if (m_listener) m_listener->OnChange();
}

// Fills the array by fixed position, in the same order SetParams reads it. Percentages leave as
// fractions, so a slider at 75 gives 0.75. A combo without a selection yields a default instead of
// CB_ERR.
int DlgColorOptions::GetParams(ParamValue* values) {
  for (uint32_t i = 0; i < kParamCount; ++i) {
    values[i].animatable = 0;
    values[i].enabled = 1;
  }
  const LRESULT alpha = ComboSelectedData(Item(kAlphaComboId));
  const LRESULT palette = ComboSelectedData(Item(kPaletteComboId));
  SetInt(values[0], static_cast<int32_t>(SelectedMode()));
  SetInt(values[1], alpha == CB_ERR ? static_cast<int32_t>(kNoTransparency) : static_cast<int32_t>(alpha));
  SetInt(values[2], static_cast<int32_t>(m_count.GetValue()));
  SetInt(values[3], Checked(kPerFrameId) ? 1 : 0);
  values[3].i.minimum = 0;
  values[3].i.maximum = 1;
  // No control edits this value; it is kept from SetParams as a whole percentage. An incoming
  // 0.125 becomes 12 and is returned as 0.12.
  SetDouble(values[4], m_secondPercent / 100.0);
  SetInt(values[5], palette == CB_ERR ? 0 : static_cast<int32_t>(palette));
  SetInt(values[6], Checked(kDitherId) ? 1 : 0);
  values[6].i.minimum = 0;
  values[6].i.maximum = 1;
  SetDouble(values[7], m_dither.GetValue() / 100.0);
  return 0;
}

// The order matters: the mode sets the count's range and the allowed transparency items, and the
// refills reset selections, so the alpha, count and palette values are applied after them. The
// listener is not called, as m_updating is raised until the controls are written.
int DlgColorOptions::SetParams(const ParamValue* values) {
  const uint32_t was = m_updating;
  m_updating = 1;
  m_lastMode = IntOf(values[0]);
  SelectComboItemByData(Item(kModeComboId), m_lastMode);
  // Skipped while no mode is selected; SelectedMode then answers with the m_lastMode stored above.
  if (ComboSelectedData(Item(kModeComboId)) != CB_ERR) ResetCount();
  FillAlpha();
  FillPalettes();
  SelectComboItemByData(Item(kAlphaComboId), IntOf(values[1]));
  m_count.SetValue(IntOf(values[2]), FALSE);
  CheckDlgButton(GetHandle(), kPerFrameId, IntOf(values[3]) ? BST_CHECKED : BST_UNCHECKED);
  m_secondPercent = static_cast<int32_t>(std::clamp(DoubleOf(values[4]) * 100, 0.0, 100.0));
  SelectComboItemByData(Item(kPaletteComboId), IntOf(values[5]));
  CheckDlgButton(GetHandle(), kDitherId, IntOf(values[6]) ? BST_CHECKED : BST_UNCHECKED);
  m_dither.SetValue(static_cast<int32_t>(std::clamp(DoubleOf(values[7]) * 100, 0.0, 100.0)), TRUE, FALSE);
  m_updating = was;
  UpdateControls();
  return 0;
}

BOOL DlgColorOptions::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      *result = TRUE;
      return TRUE;
    case MsgSliderValue:
      if (wParam == kDitherSliderId && !m_updating) Edited();
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kCountId && header->code == kPaneChanged && !m_updating) Edited();
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      // While code is writing to the controls, commands are reported as handled and dropped,
      // except IDCANCEL, which is passed on as unhandled.
      if (m_updating) return id != IDCANCEL;
      if ((id == kPerFrameId || id == kDitherId) && code == BN_CLICKED) {
        Edited();
        return TRUE;
      }
      if ((id == kAlphaComboId || id == kPaletteComboId) && code == CBN_SELCHANGE) {
        Edited();
        return TRUE;
      }
      // A new mode changes the allowed transparency and the count, so both are renewed before the
      // listener hears of the edit.
      if (id == kModeComboId && code == CBN_SELCHANGE) {
        FillAlpha();
        ResetCount();
        Edited();
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
