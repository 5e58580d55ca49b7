// The Swatches panel: the user's palette (the palette list) under a preset
// pane of named palettes. The palette survives sessions in the registry as
// one record of 8 bytes an entry.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/dialogs/Dialog.h"
#include "panels/colors/ColorInfoPane.h"
#include "panels/dock/DockPanel.h"
#include "panels/lists/CtlPal.h"
#include "pluginhost/ui/presets/PresetPane.h"

// One stored palette entry: the colour as type 9, 16-bit blue, green, red, alpha.
struct SwatchRecordEntry {
  uint16_t blue;
  uint16_t green;
  uint16_t red;
  uint16_t alpha;
};
static_assert(sizeof(SwatchRecordEntry) == 8);

// The palette as its record, and a record applied to a palette: one colour
// per whole entry, the rest of the bytes ignored.
std::vector<uint8_t> PaletteRecord(CtlPal& palette);
void ApplyPaletteRecord(CtlPal& palette, const uint8_t* data, uint32_t size);

class SwatchesControlsDialog : public Dialog, public PresetOwner {
 public:
  static constexpr UINT kTemplate = 202;
  static constexpr uint32_t kPresetGroup = 5;
  static constexpr UINT kPresetPlaceholder = 1299;
  static constexpr UINT kPalettePlaceholder = 1298;

  SwatchesControlsDialog();

  CtlPal& Palette() { return m_palette; }
  PresetPane& Presets() { return m_presets; }

  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CtlPal m_palette;
  PresetPane m_presets;
};

class SwatchesPanel : public DockPanel {
 public:
  static constexpr UINT kTemplate = 201;
  static constexpr int32_t kIcon = 174;
  static constexpr UINT kControlsPlaceholder = 1296;
  static constexpr UINT kInfoPlaceholder = 1297;
  static constexpr UINT kOptionsMenu = 131;
  static constexpr UINT kOptionsBitmap = 177;
  // The registry key under the program's own, below "Dialogs".
  static constexpr char kKeyName[] = "SwatchesControlsDialog";
  static constexpr uint32_t kMaxRecordBytes = CtlPal::kMaxEntries * sizeof(SwatchRecordEntry);

  SwatchesPanel() : DockPanel(kIcon), m_info(kOptionsMenu, kOptionsBitmap) {}

  SwatchesControlsDialog& Controls() { return m_controls; }
  ColorInfoPane& Info() { return m_info; }
  // The information pane shows the palette's focus colour, or none.
  void ShowSelectedColor();
  Status StoreSlotColor(int entry, const ColorValue& color, bool grow) {
    return m_controls.Palette().SetEntry(entry, color, grow);
  }
  Status RecallSlotColor(int entry, ColorValue* color) { return m_controls.Palette().GetEntry(entry, color); }
  void RedrawPalette() { InvalidateRect(m_controls.Palette().GetHandle(), nullptr, TRUE); }

  BOOL OnInitDialog() override;
  void SaveState() override;
  // The stored palette, else the stored preset, else the web-safe palette.
  void LoadState();
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  SwatchesControlsDialog m_controls;
  ColorInfoPane m_info;
};
