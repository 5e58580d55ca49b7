/*
 * Shows an editable palette in a dock panel and carries it between sessions through the registry.
 * Two dialogs are nested: a selection change in the palette list goes to the controls dialog,
 * which sends it on to the panel, which shows the colour in the information pane. PaletteRecord
 * and ApplyPaletteRecord convert between palette and bytes for both the presets and the registry.
 * LoadState tries the stored preset name first, then the stored record, then the web-safe preset,
 * and last the palette's own web-safe colours.
 */
#include "panels/dock/SwatchesPanel.h"

#include <cstring>
#include <string>

#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/base/Memory.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/settings/SettingsKey.h"
#include "platform/notify.h"
#include "platform/registry.h"

namespace {
constexpr DWORD kPaletteStyle = 0x50830000;
constexpr UINT kWebSafePresetName = 5361;
constexpr uint32_t kNoStoredSize = 0xFFFFFFFFu;
constexpr DWORD kMaxPresetName = 260;

// HKEY_CURRENT_USER\Software\Harrowmere\<short name>\Dialogs\SwatchesControlsDialog, made when missing.
HKEY OpenKey() {
  AppServices* services = AppServices::Get();
  if (!services) return HKEY();
  const std::string path = std::string(kSettingsRoot) + services->GetShortName().c_str() + "\\Dialogs\\" +
                           SwatchesPanel::kKeyName;
  HKEY key{};
  // The caller owns the returned key and must close it. A null key stands for missing services as
  // well as for a registry failure.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return HKEY();
  }
  return key;
}
// A modeless child dialog made over the placeholder's rectangle, in its place.
template <typename MakeDialog>
void MakeOverPlaceholder(HWND parent, UINT placeholderId, Dialog& dialog, MakeDialog make) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(parent, placeholderId, &rect);
  // A nonzero result from make means failure; the placeholder then stays where it is. Its
  // rectangle was read beforehand because the new window takes it over.
  if (!placeholder || make() != 0) return;
  SetWindowPos(dialog.GetHandle(), HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_SHOWWINDOW);
  ReplacePlaceholder(placeholder, dialog.GetHandle());
}
}  // namespace

// Gives 8 bytes an entry in list order, so three colours make 24 bytes and an empty palette an
// empty vector.
std::vector<uint8_t> PaletteRecord(CtlPal& palette) {
  std::vector<uint8_t> record(static_cast<size_t>(palette.Items().Count()) * sizeof(SwatchRecordEntry));
  for (int i = 0; i < palette.Items().Count(); ++i) {
    ColorValue wide;
    wide.type = ColorType::Rgba16;
    // Colours may be held in other types, so each is brought to 16 bits a channel before it is
    // stored.
    palette.Item(i)->color.To64(wide, ColorType::Rgba16);
    uint16_t words[4];
    wide.Channels64(words);
    const SwatchRecordEntry entry{words[0], words[1], words[2], words[3]};
    std::memcpy(&record[static_cast<size_t>(i) * sizeof(entry)], &entry, sizeof(entry));
  }
  return record;
}

void ApplyPaletteRecord(CtlPal& palette, const uint8_t* data, uint32_t size) {
  palette.RemoveAll(false);
  // An entry is read only when all its bytes lie within size: with 20 bytes, offsets 0 and 8 pass,
  // and 16 + 8 = 24 ends the loop with two colours. Null data leaves the palette empty.
  for (uint32_t offset = 0; data && offset + sizeof(SwatchRecordEntry) <= size; offset += sizeof(SwatchRecordEntry)) {
    SwatchRecordEntry entry{};
    std::memcpy(&entry, data + offset, sizeof(entry));
    const uint16_t words[4] = {entry.blue, entry.green, entry.red, entry.alpha};
    palette.AppendColor(ColorValue::From64(words, ColorType::Rgba16), false);
  }
  // The layout is brought up to date once, after all the colours are in.
  palette.Relayout();
}

// The controls dialog.

SwatchesControlsDialog::SwatchesControlsDialog() : m_presets(PresetPane::kNoMnemonic) {}

// The block comes from MemAlloc and passes to the caller. An empty palette is a success with a
// null block and size 0, so callers must not take null alone for a failure.
Status SwatchesControlsDialog::GetData(void** block, uint32_t* size) {
  const std::vector<uint8_t> record = PaletteRecord(m_palette);
  *size = static_cast<uint32_t>(record.size());
  *block = nullptr;
  if (record.empty()) return 0;
  *block = MemAlloc(record.size());
  if (!*block) return kStatusFailed;
  std::memcpy(*block, record.data(), record.size());
  return 0;
}

Status SwatchesControlsDialog::SetData(const void* block, uint32_t size) {
  ApplyPaletteRecord(m_palette, static_cast<const uint8_t*>(block), size);
  return 0;
}

INT_PTR SwatchesControlsDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The pane gets its owner before its window is made, so GetData and SetData are in place for
      // anything its creation asks for.
      m_presets.SetOwnerSettings(kPresetGroup, this);
      MakeOverPlaceholder(window, kPresetPlaceholder, m_presets,
                          [&] { return m_presets.Create(window, kPresetPlaceholder); });
      CreateOverPlaceholder(window, kPalettePlaceholder, m_palette, [&](int x, int y, int width, int height) {
        const Status status = m_palette.Create(this, kPaletteStyle, x, y, width, height, kPalettePlaceholder);
        if (status == 0) SetWindowLongPtrA(m_palette.GetHandle(), GWL_EXSTYLE, WS_EX_CLIENTEDGE);
        return status;
      });
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != kPalettePlaceholder) break;
      if (header->code == CtlPal::kNotifyContents) {
        m_presets.SetModified(TRUE);
        return TRUE;
      }
      if (header->code == CtlPal::kNotifySelection) {
        // The notification is rebuilt under this dialog's own control ID, because the panel
        // accepts it only from kControlsPlaceholder (1296) and the list's own ID is 1298.
        NMHDR own{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), CtlPal::kNotifySelection};
        SendMessageA(GetParent(window), WM_NOTIFY, own.idFrom, reinterpret_cast<LPARAM>(&own));
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      // Escape arrives as IDCANCEL. It is passed to the panel so that the base class does not
      // handle it as a cancel of this child dialog.
      if (LOWORD(wParam) == IDCANCEL) {
        SendMessageA(GetParent(window), message, wParam, lParam);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

// The panel.

BOOL SwatchesPanel::OnInitDialog() {
  const HWND panel = GetHandle();
  MakeOverPlaceholder(panel, kInfoPlaceholder, m_info, [&] { return m_info.Create(panel, kInfoPlaceholder); });
  MakeOverPlaceholder(panel, kControlsPlaceholder, m_controls, [&] {
    return m_controls.CreateModeless(SwatchesControlsDialog::kTemplate, panel, kControlsPlaceholder);
  });
  // Loading fills the palette list and selects in the preset pane, so both must have been created
  // by now.
  LoadState();
  return 0;
}

void SwatchesPanel::ShowSelectedColor() {
  ColorValue color;
  m_info.SetColor(m_controls.Palette().GetFocusColor(&color) >= 0 ? &color : nullptr);
}

void SwatchesPanel::LoadState() {
  CtlPal& palette = m_controls.Palette();
  const HKEY key = OpenKey();
  if (key) {
    // The buffer is zeroed and one byte longer than the size given to the query, so a registry
    // string stored without a terminator still ends in zero.
    char name[kMaxPresetName + 1] = {};
    DWORD type = 0, bytes = kMaxPresetName;
    if (RegQueryValueExA(key, "Preset", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes) == ERROR_SUCCESS &&
        type == REG_SZ && name[0] && m_controls.Presets().SelectByName(name) == 0) {
      RegCloseKey(key);
      return;
    }
    uint32_t size = kNoStoredSize;
    bytes = sizeof(size);
    const bool sized = RegQueryValueExA(key, "PrefsSize", nullptr, &type, reinterpret_cast<BYTE*>(&size), &bytes) ==
                           ERROR_SUCCESS && bytes == sizeof(size);
    // A size beyond the palette's limit counts as no stored palette at all.
    if (sized && size != kNoStoredSize && size != 0 && size <= kMaxRecordBytes) {
      // Size and data are separate values and may disagree. If the data is missing, of another
      // type or of another length, the record becomes all zeros: a stored size of 32 then gives
      // four entries with zero in each channel.
      std::vector<uint8_t> record(size, 0);
      DWORD read = size;
      if (RegQueryValueExA(key, "PrefsData", nullptr, &type, record.data(), &read) != ERROR_SUCCESS ||
          type != REG_BINARY || read != size) {
        std::fill(record.begin(), record.end(), 0);
      }
      ApplyPaletteRecord(palette, record.data(), size);
      RegCloseKey(key);
      return;
    }
    RegCloseKey(key);
  }
  String webSafe;
  webSafe.LoadString(kWebSafePresetName);
  if (m_controls.Presets().HasPreset(webSafe.c_str()) && m_controls.Presets().SelectByName(webSafe.c_str()) == 0) {
    return;
  }
  palette.LoadWebSafe();
}

void SwatchesPanel::SaveState() {
  if (const HKEY key = OpenKey()) {
    const std::vector<uint8_t> record = PaletteRecord(m_controls.Palette());
    const uint32_t size = static_cast<uint32_t>(record.size());
    RegSetValueExA(key, "PrefsSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof(size));
    // An empty palette writes only its size of 0, which LoadState takes as no stored palette, so
    // older data left under PrefsData is not read.
    if (size != 0) RegSetValueExA(key, "PrefsData", 0, REG_BINARY, record.data(), size);
    std::string name;
    // After an edit the preset no longer describes the palette. An empty name is stored, which
    // makes the next LoadState pass over the preset and read the record.
    if (m_controls.Presets().IsModified() || m_controls.Presets().GetSelectedName(name) != 0) name.clear();
    // The byte count of a REG_SZ value includes the terminating zero.
    RegSetValueExA(key, "Preset", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
    RegCloseKey(key);
  }
  DockPanel::SaveState();
}

INT_PTR SwatchesPanel::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kControlsPlaceholder && header->code == CtlPal::kNotifySelection) {
        ShowSelectedColor();
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      // Commands are offered to the palette first. IDCANCEL is held back from it and goes to the
      // dock panel's own handling.
      if (LOWORD(wParam) != IDCANCEL && m_controls.Palette().RunCommand(LOWORD(wParam))) return TRUE;
      break;
    case MsgMenuButtonCommandState:
      // A dialog procedure's return value says only whether the message was handled, so the actual
      // answer has to go through DWLP_MSGRESULT.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, m_controls.Palette().CommandState(static_cast<UINT>(wParam)));
      return TRUE;
    default:
      break;
  }
  return DockPanel::DialogProc(window, message, wParam, lParam);
}
