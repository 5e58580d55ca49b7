/*
 * Moves the program's settings between one process-wide object and its preference keys. The
 * exchange methods list stored names, fields and defaults once and serve both directions, as Load
 * and Save hand them keys opened in their own mode. On load, sizes and counts are read and capped
 * before the buffers that depend on them are allocated and filled; afterwards two rules replace a
 * temporary folder or drop command that does not qualify. Constructing the object registers it for
 * Preferences(), so it must exist before a setting is asked for.
 */
#include "app/preferences/FrameSettings.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "app/preferences/CustomColors.h"
#include "app/preferences/MouseActionPresets.h"
#include "app/preferences/PreferenceKey.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

using Mode = PreferenceKey::Mode;
using Saved = PreferenceKey::Saved;

constexpr char kFrame[] = "Frame";
constexpr char kFrame20[] = "Frame20";
constexpr DWORD kTempPathBytes = 260;

constexpr char kSampleFile[] = "startup.gif";
constexpr char kTemporaryFolder[] = "";
constexpr char kWEBHMHomePage[] = "www.harrowmere.example";
constexpr char kWEBUpgrades[] = "www.harrowmere.example/corvane/upgrades";
constexpr char kWEBTutorials[] = "www.harrowmere.example/corvane/tutorials";
constexpr char kWEBFAQ[] = "www.harrowmere.example/corvane/faq";
constexpr char kWEBSupport[] = "www.harrowmere.example/support";
constexpr char kEMAILFeedback[] = "corvane-feedback@harrowmere.example";
constexpr char kWEBProductNews[] = "www.harrowmere.example/corvane/news";
constexpr char kWEBCorvaneHomePage[] = "www.harrowmere.example/corvane";

// Key masks are built by adding these bits, so Ctrl+Shift is 12. Shift and Ctrl have the values of
// MK_SHIFT and MK_CONTROL in mouse messages.
constexpr int32_t kShift = 4;
constexpr int32_t kCtrl = 8;
constexpr int32_t kAlt = 0x20;

constexpr PickColorTable kDrBmpWinPickColorTable = mouse_presets::kEyedropperStandard;
constexpr PickColorTable kEyedropperPickColorTable = mouse_presets::kEyedropperStandard;
constexpr PickColorTable kCtlColClMouseAction = mouse_presets::kColorChooserStandard;
constexpr PickColorTable kCtlPalMouseAction = mouse_presets::kSwatchesStandard;
// Each row holds a key mask, a mouse message and an action number: no key or Ctrl leads to action
// 0, Shift or Alt to action 1, whichever the message.
constexpr ZoomActionTable kDrBmpWinZoomActionTable = {KeyBinding{0, kAnyMessage, 0}, KeyBinding{kCtrl, kAnyMessage, 0},
                                                      KeyBinding{kShift, kAnyMessage, 1},
                                                      KeyBinding{kAlt, kAnyMessage, 1}, KeyBinding{-1, kAnyMessage, 1}};
constexpr ZoomActionTable kZoomToolZoomActionTable = mouse_presets::kZoomStandard;

constexpr ::WinState kWinState{};
constexpr InsertOptions kCtlReelDragCopyFramesDefaults{0, 0, 100000000, 1, 0, 1, 0x101, 0};
constexpr OnionSkinRecord kOnionSkinningSettings{0, 3, 0, 0.25};
const Color16 kCurrentColorBackground{};
const Color16 kCurrentColorFill = Color16::FromWords(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
const Color16 kCurrentColorOutline = Color16::FromWords(0, 0, 0, 0xFFFF);

// Set by the constructor and cleared by the destructor of the registered object; the pointer does
// not own it.
FrameSettings* g_preferences = nullptr;

// Above its cap a stored size counts as absent.
void CapSize(uint32_t& size, uint32_t cap, uint32_t byDefault) {
  // A size equal to the cap is kept. A larger one is replaced by the default, not cut down to the
  // cap, so an absurd stored number cannot lead to a huge allocation.
  if (size > cap) {
    size = byDefault;
  }
}

// The drop commands are taken as one unbroken run of ids. A new drop command has to lie between
// these two ends, or ApplyDropRule will reset it on load.
bool IsDropCommand(uint32_t command) {
  return command >= FrameSettings::kDropNewBitmap && command <= FrameSettings::kDropMergedAnimation;
}

}  // namespace

FrameSettings::FrameSettings() {
  // There may be one object at a time, since a second one would take over the global pointer.
  assert(g_preferences == nullptr);
  g_preferences = this;
  // Gives the object a filled palette from the start; Load later replaces these entries.
  CtlPal_Entries.assign(DefaultPalette().begin(), DefaultPalette().end());
}

FrameSettings::~FrameSettings() {
  // Only the object's own registration is cleared, so the end of one object cannot unregister
  // another that took its place.
  if (g_preferences == this) {
    g_preferences = nullptr;
  }
}

FrameSettings& Preferences() {
  // The reference holds only as long as the FrameSettings object lives, so callers must not ask
  // before its construction or keep the reference past its end.
  assert(g_preferences != nullptr);
  return *g_preferences;
}

// The table is built on the first call and then shared, as a function's static is initialised once
// even when several threads arrive together. It is a grid of 16 rows by 16 steps: six rows of hues
// rising from black, the same six fading to white, and four rows that form a single grey ramp.
const std::array<uint32_t, FrameSettings::kDefaultPaletteEntries>& FrameSettings::DefaultPalette() {
  static const std::array<uint32_t, kDefaultPaletteEntries> palette = [] {
    // Red, green and blue bits of the six hues: red, green, blue, cyan, magenta, yellow.
    constexpr uint32_t kHues[6] = {4, 2, 1, 3, 5, 6};
    // Opaque 0xAARRGGBB with blue in the low byte, the reverse of a COLORREF, which keeps red
    // there.
    auto pack = [](uint32_t red, uint32_t green, uint32_t blue) { return 0xFF000000u | red << 16 | green << 8 | blue; };
    std::array<uint32_t, kDefaultPaletteEntries> entries{};
    for (uint32_t row = 0; row < 16; ++row) {
      for (uint32_t k = 0; k < 16; ++k) {
        // 17 * 15 is 255, so the sixteen steps run evenly from 0 to exactly full.
        const uint32_t level = 17 * k;
        uint32_t color;
        if (row < 12) {
          // Black up to the hue, then the hue up to white.
          const uint32_t hue = kHues[row % 6];
          const uint32_t on = row < 6 ? level : 255;
          const uint32_t off = row < 6 ? 0 : level;
          // Row 0 is red, hue 4: at k = 15 on is 255 and off is 0, giving 0xFFFF0000. Row 6 has
          // the same hue and starts from that colour at k = 0, then raises green and blue together
          // until k = 15 gives white.
          color = pack(hue & 4 ? on : off, hue & 2 ? on : off, hue & 1 ? on : off);
        } else {
          // Each grey row covers 64 levels: row 12 runs from 0 to 63, row 13 starts at 64, and row
          // 15 ends at 192 + 63 = 255. The whole division makes steps of 4 or 5, as in 16 for k =
          // 4 and 21 for k = 5.
          const uint32_t grey = 64 * (row - 12) + (63 * k) / 15;
          color = pack(grey, grey, grey);
        }
        entries[row * 16 + k] = color;
      }
    }
    return entries;
  }();
  return palette;
}

// Opens one key in the given mode and runs the listed methods on it in their order; the key object
// lives just as long as this call. The order matters where one method uses what an earlier one
// read, as the tool records use the tool sizes.
void FrameSettings::ExchangeKey(const char* applicationKey, const char* group, const char* name, Mode mode,
                                std::initializer_list<Exchange> exchanges, bool createForLoad) {
  PreferenceKey key(applicationKey, group, name, mode, createForLoad);
  for (Exchange exchange : exchanges) {
    (this->*exchange)(key);
  }
}

// The steps follow what depends on what. The Display key is opened twice: the first pass brings in
// only the tool record sizes, then the buffers are allocated, and the second pass reads the
// records into them. Reading the records in the first pass would find buffers of the wrong length.
// The result is 0 in every case.
int FrameSettings::Load(const char* applicationKey) {
  const Mode load = Mode::kLoad;
  // Only the first key Load opens is created when missing; Save creates them all.
  ExchangeKey(applicationKey, kFrame, "Display", load, {&FrameSettings::ExchangeToolSizes}, true);
  // The sizes are already capped here. Assigning both resizes and zeroes each buffer, so nothing
  // from an earlier load survives; a size of 0 leaves the buffer empty and ExchangeToolRecords
  // passes it over.
  for (auto [size, record] : {std::pair{DrawToolSize, &DrawTool}, std::pair{PixelFilterSize, &PixelFilter},
                              std::pair{OutlineFilterSize, &OutlineFilter}, std::pair{FillFilterSize, &FillFilter}}) {
    record->assign(size, 0);
  }
  ExchangeKey(applicationKey, kFrame, "Startup", load, {&FrameSettings::ExchangeStartup});
  // Set outright on each load, not taken from a key.
  newsDisplay = {0, 1, 0};
  ExchangeKey(applicationKey, kFrame, "Display", load,
              {&FrameSettings::ExchangeToolRecords, &FrameSettings::ExchangeDisplay});
  ExchangeKey(applicationKey, kFrame, "App", load, {&FrameSettings::ExchangeApp});
  // Both rules must follow the App exchange, which brings in the folder, its override flag and the
  // two drop commands they check. Run earlier, their corrections would be overwritten by the raw
  // stored values.
  ApplyTemporaryFolderRule();
  ApplyDropRule();
  ExchangeKey(applicationKey, kFrame, "Dialogs", load, {&FrameSettings::ExchangeDialogs});
  ExchangeKey(applicationKey, kFrame, "Online", load, {&FrameSettings::ExchangeOnline});
  ExchangeKey(applicationKey, kFrame, "File", load, {&FrameSettings::ExchangeFile});
  ExchangeKey(applicationKey, kFrame20, "OnionSkinning", load, {&FrameSettings::ExchangeOnionSkinning});
  // The custom colours live in a table of their own outside this object, so they have their own
  // load and save calls.
  LoadCustomColors(applicationKey);
  return 0;
}

// The dialogs' and online addresses' keys are read only.
int FrameSettings::Save(const char* applicationKey) {
  const Mode save = Mode::kSave;
  SaveCustomColors(applicationKey);
  ExchangeKey(applicationKey, kFrame, "Startup", save, {&FrameSettings::ExchangeStartup});
  // One opening of Display is enough here, unlike in Load, because the record buffers already
  // exist. The sizes still go first, matching the order in which they are needed when read back.
  ExchangeKey(
      applicationKey, kFrame, "Display", save,
      {&FrameSettings::ExchangeToolSizes, &FrameSettings::ExchangeToolRecords, &FrameSettings::ExchangeDisplay});
  ExchangeKey(applicationKey, kFrame, "App", save, {&FrameSettings::ExchangeApp});
  ExchangeKey(applicationKey, kFrame, "File", save, {&FrameSettings::ExchangeFile});
  ExchangeKey(applicationKey, kFrame20, "OnionSkinning", save, {&FrameSettings::ExchangeOnionSkinning});
  return 0;
}

// Each call ties a stored name to its field, its default and a mark for whether the value is to be
// saved. The quoted names are the stored format: changing one cuts users off from the setting they
// have stored under the old name.
void FrameSettings::ExchangeStartup(PreferenceKey& key) {
  key.Value("ShowFileAssociations", ShowFileAssociations, 1, Saved::kYes);
  key.Value("ShowSampleFile", ShowSampleFile, 1, Saved::kYes);
  key.Value("SampleFile", SampleFile, kSampleFile, Saved::kNo);
  key.Value("ShowFlashingNews", ShowFlashingNews, 0, Saved::kNo);
}

// The first half of the tool record exchange. It stands apart from ExchangeToolRecords so that
// Load can allocate the buffers between the two.
void FrameSettings::ExchangeToolSizes(PreferenceKey& key) {
  key.Value("DrawToolSize", DrawToolSize, 0, Saved::kYes);
  key.Value("PixelFilterSize", PixelFilterSize, 0, Saved::kYes);
  key.Value("OutlineFilterSize", OutlineFilterSize, 0, Saved::kYes);
  key.Value("FillFilterSize", FillFilterSize, 0, Saved::kYes);
  key.Value("OutlineFilterNone", OutlineFilterNone, 0, Saved::kYes);
  key.Value("FillFilterNone", FillFilterNone, 0, Saved::kYes);
  if (key.Loading()) {
    // This has to happen before Load allocates by these sizes. A size above the cap becomes 0, and
    // its record is then neither read now nor written by a later save.
    for (uint32_t* size : {&DrawToolSize, &PixelFilterSize, &OutlineFilterSize, &FillFilterSize}) {
      CapSize(*size, kMaxToolRecordBytes, 0);
    }
  }
}

// The window placement, then each tool record of a non-zero size: on Load
// into the buffer allocated for that size, all zero when not taken.
void FrameSettings::ExchangeToolRecords(PreferenceKey& key) {
  key.Value("WinState", WinState, kWinState, Saved::kYes);
  // The sizes are copied into this table while the buffers are referred to by pointer, so the
  // sizes must be final before the method is called.
  const std::pair<const char*, std::pair<uint32_t, std::vector<uint8_t>*>> records[] = {
      {"DrawTool", {DrawToolSize, &DrawTool}},
      {"PixelFilter", {PixelFilterSize, &PixelFilter}},
      {"OutlineFilter", {OutlineFilterSize, &OutlineFilter}},
      {"FillFilter", {FillFilterSize, &FillFilter}}};
  for (const auto& [name, record] : records) {
    const auto [size, buffer] = record;
    if (size == 0) {
      continue;
    }
    if (key.Loading()) {
      // ReadBinary gets a bare pointer and the size, so the buffer must already be that long,
      // which Load's allocation sees to.
      if (!key.ReadBinary(name, buffer->data(), size)) {
        std::fill(buffer->begin(), buffer->end(), 0);
      }
    } else if (buffer->size() == size) {
      // Reached only when the buffer has exactly the stated size. With a size of 40 and a buffer
      // of 32 bytes no record is written, since writing 40 bytes would run past the buffer's end.
      key.WriteBinary(name, buffer->data(), size);
    }
  }
}

// Runs on the same open key as the tool records, in both directions. A new display setting needs
// just one line here to take part in Load and Save, with a name not yet used under this key.
void FrameSettings::ExchangeDisplay(PreferenceKey& key) {
  key.Value("CtlPal.SplitterPos", CtlPal_SplitterPos, -1, Saved::kYes);
  key.Value("CtlColCl.SplitterPos", CtlColCl_SplitterPos, -1, Saved::kYes);
  key.Value("CtlLayer.SplitterPos", CtlLayer_SplitterPos, -1, Saved::kYes);
  key.Value("ImageWin.ZoomType", ImageWin_ZoomType, 0, Saved::kYes);
  key.Value("ImageWin.WinSize", ImageWin_WinSize, RECT{0, 0, 400, 300}, Saved::kYes);
  key.Value("ImageWin.Zoom", ImageWin_Zoom, 1.0f, Saved::kYes);
  key.Value("ImageWin.Dynamic.MaxZoom", ImageWin_Dynamic_MaxZoom, 1.0f, Saved::kYes);
  key.Value("ImageWin.ClientRatioX", ImageWin_ClientRatioX, 0.95f, Saved::kNo);
  key.Value("ImageWin.ClientRatioY", ImageWin_ClientRatioY, 0.95f, Saved::kNo);
  key.Value("Client.NoDragCreateSideX", Client_NoDragCreateSideX, 50, Saved::kNo);
  key.Value("Client.NoDragCreateSideY", Client_NoDragCreateSideY, 50, Saved::kNo);
  key.Value("ImageWin.Resize.ZoomIn", ImageWin_Resize_ZoomIn, 0, Saved::kYes);
  key.Value("ImageWin.Resize.ZoomOut", ImageWin_Resize_ZoomOut, 0, Saved::kYes);
  key.Value("ImageWin.Resize.Resize", ImageWin_Resize_Resize, 0, Saved::kYes);
  key.Value("ImageWin.Resize.CalcZoom", ImageWin_Resize_CalcZoom, 0, Saved::kYes);
  key.Value("AnmReelWin.Height", AnmReelWin_Height, 140, Saved::kYes);
  key.Value("CtlReel.ShowFrameName", CtlReel_ShowFrameName, 1, Saved::kYes);
  key.Value("CtlReel.ShowFrameNum", CtlReel_ShowFrameNum, 1, Saved::kNo);
  key.Value("CtlReel.ShowFrameDelay", CtlReel_ShowFrameDelay, 0, Saved::kNo);
  key.Value("CtlReel.GenImageSize", CtlReel_GenImageSize, RECT{0, 0, 100, 100}, Saved::kNo);
  key.Value("CtlReel.GenImagesBefore", CtlReel_GenImagesBefore, 1.5f, Saved::kYes);
  key.Value("CtlReel.GenImagesAfter", CtlReel_GenImagesAfter, 1.5f, Saved::kYes);
  key.Value("CtlReel.GenImagesAll", CtlReel_GenImagesAll, 0, Saved::kYes);
  key.Value("CtlReel.ScrollPlayback", CtlReel_ScrollPlayback, 1, Saved::kYes);
  key.Value("CtlReel.BitmapThumbnails", CtlReel_BitmapThumbnails, 1, Saved::kYes);
  key.Value("CtlReel.DragScroll", CtlReel_DragScroll, 1, Saved::kYes);
  key.Value("CtlReel.DropFramesWhilePlaying", CtlReel_DropFramesWhilePlaying, 100000000, Saved::kNo);
  key.Value("CtlReel.CopyBetweenDifferentReels", CtlReel_CopyBetweenDifferentReels, 1, Saved::kYes);
  key.Value("CtlReel.DragCopyFramesDefaults", CtlReel_DragCopyFramesDefaults, kCtlReelDragCopyFramesDefaults,
            Saved::kYes);
  key.Value("Ruler.Horz.Show", Ruler_Horz_Show, 1, Saved::kYes);
  key.Value("Ruler.Vert.Show", Ruler_Vert_Show, 1, Saved::kYes);
  key.Value("View.Cursor.Show", View_Cursor_Show, 1, Saved::kYes);
  key.Value("View.SelectionGrab.Show", View_SelectionGrab_Show, 1, Saved::kYes);
  key.Value("View.Selection.Show", View_Selection_Show, 1, Saved::kYes);
  key.Value("View.StatusBar.Show", View_StatusBar_Show, 1, Saved::kYes);
  key.Value("View.Reel.Show", View_Reel_Show, 1, Saved::kYes);
  key.Value("View.MultiFrameDraw", View_MultiFrameDraw, 1, Saved::kYes);
  key.Value("View.Antialias", View_Antialias, 1, Saved::kYes);
  key.Value("View.SelectionAntialias", View_SelectionAntialias, 0, Saved::kYes);
  key.Value("View.EraserMode", View_EraserMode, 0, Saved::kYes);
  key.Value("View.UseSelectionBrush", View_UseSelectionBrush, 0, Saved::kYes);
  key.Value("View.AutoSelectLastDrawn", View_AutoSelectLastDrawn, 0, Saved::kYes);
  key.Value("View.EditChannelRed", View_EditChannelRed, 1, Saved::kYes);
  key.Value("View.EditChannelGreen", View_EditChannelGreen, 1, Saved::kYes);
  key.Value("View.EditChannelBlue", View_EditChannelBlue, 1, Saved::kYes);
  key.Value("View.EditChannelAlpha", View_EditChannelAlpha, 1, Saved::kYes);
  key.Value("View.ViewChannelRed", View_ViewChannelRed, 1, Saved::kYes);
  key.Value("View.ViewChannelGreen", View_ViewChannelGreen, 1, Saved::kYes);
  key.Value("View.ViewChannelBlue", View_ViewChannelBlue, 1, Saved::kYes);
  key.Value("View.ViewChannelAlpha", View_ViewChannelAlpha, 1, Saved::kYes);
  key.Value("RedrawDeferUpdate", RedrawDeferUpdate, 0, Saved::kNo);
  key.Value("DrBmpWin.PreciseMouseCursor", DrBmpWin_PreciseMouseCursor, 0, Saved::kYes);
  key.Value("DrBmpWin.HideMouseWhileDragging", DrBmpWin_HideMouseWhileDragging, 0, Saved::kYes);
  key.Value("DrBmpWin.DragScroll", DrBmpWin_DragScroll, 1, Saved::kYes);
  key.Value("DrBmpWin.MouseAction.LButton", DrBmpWin_MouseAction_LButton, 1, Saved::kYes);
  key.Value("DrBmpWin.MouseAction.MButton", DrBmpWin_MouseAction_MButton, 3, Saved::kYes);
  key.Value("DrBmpWin.MouseAction.RButton", DrBmpWin_MouseAction_RButton, 5, Saved::kYes);
  // A binding table is exchanged whole, as one value, not row by row. The picture window, the
  // eyedropper, the colour chooser and the swatches each have their own pick table, so changing
  // one leaves the others alone.
  key.Value("DrBmpWin.PickColorTable", DrBmpWin_PickColorTable, kDrBmpWinPickColorTable, Saved::kYes);
  key.Value("DrBmpWin.ZoomActionTable", DrBmpWin_ZoomActionTable, kDrBmpWinZoomActionTable, Saved::kYes);
  key.Value("DrBmpWin.StatusBar.InfoFlags", DrBmpWin_StatusBar_InfoFlags, 1, Saved::kYes);
  key.Value("DrBmpWin.Selection.ShowWhilePlaying", DrBmpWin_Selection_ShowWhilePlaying, 0, Saved::kYes);
  // FrameHostSite looks up the eyedropper's button releases in this table and also builds the
  // tool's hint text from it, so the hint follows whatever is loaded here.
  key.Value("Eyedropper.PickColorTable", Eyedropper_PickColorTable, kEyedropperPickColorTable, Saved::kYes);
  key.Value("Eyedropper.ContextOnRightClick", Eyedropper_ContextOnRightClick, 1, Saved::kYes);
  key.Value("CtlColCl.MouseAction", CtlColCl_MouseAction, kCtlColClMouseAction, Saved::kYes);
  key.Value("CtlColCl.ContextMenu", CtlColCl_ContextMenu, 1, Saved::kYes);
  key.Value("CtlPal.MouseAction", CtlPal_MouseAction, kCtlPalMouseAction, Saved::kYes);
  key.Value("CtlPal.ContextMenu", CtlPal_ContextMenu, 1, Saved::kYes);
  // Used by FrameHostSite like the eyedropper's table, for the zoom action as well as the hint. It
  // is separate from DrBmpWin.ZoomActionTable and has another default.
  key.Value("ZoomTool.ZoomActionTable", ZoomTool_ZoomActionTable, kZoomToolZoomActionTable, Saved::kYes);
  key.Value("ZoomTool.ContextOnRightClick", ZoomTool_ContextOnRightClick, 1, Saved::kYes);
  key.Value("Colors.Display.Type", Colors_Display_Type, 1, Saved::kYes);
  key.Value("Colors.Display.Format", Colors_Display_Format, 0, Saved::kYes);
  key.Value("Colors.Display.LockToColorEditor", Colors_Display_LockToColorEditor, 0, Saved::kYes);
  key.Value("Colors.Display.DecimalPlaces", Colors_Display_DecimalPlaces, 2, Saved::kYes);
  key.Value("Time.Length.Display.Format", Time_Length_Display_Format, 4, Saved::kYes);
  key.Value("Time.Delay.Display.Format", Time_Delay_Display_Format, 3, Saved::kYes);
  key.Value("ExportFrames.MinFrameNumChars", ExportFrames_MinFrameNumChars, 0, Saved::kYes);
  key.Value("ImportFrames.WarningIfNumFrames", ImportFrames_WarningIfNumFrames, -1, Saved::kYes);
  key.Value("Grid.Color", Grid_Color, 0xFF0000FFu, Saved::kYes);
  key.Value("FloatingSelection.Color1", FloatingSelection_Color1, 0xFFFF0000u, Saved::kYes);
  key.Value("FloatingSelection.Color2", FloatingSelection_Color2, 0xFFB4B4B4u, Saved::kYes);
  key.Value("Selection.Color1", Selection_Color1, 0xFF1414FFu, Saved::kYes);
  key.Value("Selection.Color2", Selection_Color2, 0xFFB4B4B4u, Saved::kYes);
  key.Value("Transparency.BlockWidth", Transparency_BlockWidth, 16, Saved::kYes);
  key.Value("Transparency.BlockHeight", Transparency_BlockHeight, 16, Saved::kYes);
  // A key mask with the bits of kShift, kCtrl and kAlt, so 0x20 is Alt. The handle modifiers that
  // follow use the same bits: 8 for Ctrl, 4 for Shift.
  key.Value("Selection.Dragging.SelOnlyModifier", Selection_Dragging_SelOnlyModifier, 0x20u, Saved::kYes);
  key.Value("Selection.Handles.Modifiers.Resize.NonProportion", Selection_Handles_Modifiers_Resize_NonProportion, 8,
            Saved::kYes);
  key.Value("Selection.Handles.Modifiers.Resize.AroundCenter", Selection_Handles_Modifiers_Resize_AroundCenter, 4,
            Saved::kYes);
  key.Value("Selection.Handles.Modifiers.Rotate.Constrain", Selection_Handles_Modifiers_Rotate_Constrain, 4,
            Saved::kYes);
  key.Value("Selection.Handles.Rotate.ConstrainAngle", Selection_Handles_Rotate_ConstrainAngle, 15, Saved::kYes);
  key.Value("Selection.Handles.Modifiers.Skew.AroundCenter", Selection_Handles_Modifiers_Skew_AroundCenter, 4,
            Saved::kYes);
  key.Value("Selection.Handles.CurrentDeformMode", Selection_Handles_CurrentDeformMode, 0, Saved::kYes);
  // FrameHostSite turns these two masks into key names for its texts, so the wording shown to the
  // user follows the stored keys.
  key.Value("Selection.Draw.Add", Selection_Draw_Add, 4, Saved::kYes);
  key.Value("Selection.Draw.Subtract", Selection_Draw_Subtract, 8, Saved::kYes);
  key.Value("Selection.HideMouseWhileDragging", Selection_HideMouseWhileDragging, 0, Saved::kYes);
  key.Value("Selection.ShowOutline", Selection_ShowOutline, 0, Saved::kYes);
  key.Value("Selection.AlwaysAdd", Selection_AlwaysAdd, 0, Saved::kYes);
}

// Values are exchanged here as they stand. On load, the checks on the temporary folder and the
// drop commands come afterwards, in the two Apply methods, while the palette count is checked at
// once in ExchangePalette.
void FrameSettings::ExchangeApp(PreferenceKey& key) {
  key.Value("Delay.FreeOldMemoryDelay", Delay_FreeOldMemoryDelay, 5000, Saved::kYes);
  key.Value("Delay.FreeOldMemory", Delay_FreeOldMemory, 1, Saved::kYes);
  // After a load the field holds the folder that ApplyTemporaryFolderRule settled on, and that is
  // what a save passes on. While the override flag is 0 the next load works it out afresh, so an
  // outdated path does no harm.
  key.Value("TemporaryFolder", TemporaryFolder, kTemporaryFolder, Saved::kYes);
  key.Value("OverrideDefaultTempFolder", OverrideDefaultTempFolder, 0, Saved::kYes);
  key.Value("CurrentColor.Background", CurrentColor_Background, kCurrentColorBackground, Saved::kYes);
  key.Value("CurrentColor.Fill", CurrentColor_Fill, kCurrentColorFill, Saved::kYes);
  key.Value("CurrentColor.Outline", CurrentColor_Outline, kCurrentColorOutline, Saved::kYes);
  key.Value("CurrentColor.Mode", CurrentColor_Mode, 0, Saved::kYes);
  key.Value("Undo.DeleteFilesStartup", Undo_DeleteFilesStartup, 1, Saved::kYes);
  key.Value("Undo.DeleteFilesExit", Undo_DeleteFilesExit, 1, Saved::kNo);
  key.Value("Undo.Enable", Undo_Enable, 1, Saved::kYes);
  key.Value("Undo.Limited", Undo_Limited, 1, Saved::kYes);
  key.Value("Undo.Levels", Undo_Levels, 100, Saved::kYes);
  key.Value("Undo.KeepUndoAfterSave", Undo_KeepUndoAfterSave, 1, Saved::kYes);
  key.Value("Undo.ReloadAfterSave", Undo_ReloadAfterSave, 1, Saved::kYes);
  key.Value("Undo.SaveInSameDir", Undo_SaveInSameDir, 1, Saved::kNo);
  key.Value("Save.TransferImportParams", Save_TransferImportParams, 0, Saved::kYes);
  key.Value("DlgFile.RememberLastPath", DlgFile_RememberLastPath, 1, Saved::kYes);
  key.Value("Window.TitleFlags", Window_TitleFlags, 15, Saved::kNo);
  key.Value("CtlPal.DeadArea", CtlPal_DeadArea, RECT{-50, -50, 50, 50}, Saved::kNo);
  key.Value("CtlPal.MinHeight", CtlPal_MinHeight, 0, Saved::kNo);
  key.Value("CtlLayer.DeadArea", CtlLayer_DeadArea, RECT{-50, -50, 50, 50}, Saved::kNo);
  key.Value("CtlLayer.MinHeight", CtlLayer_MinHeight, 25, Saved::kNo);
  // The palette has its own method because its length is itself a setting that must be read and
  // checked before the entries.
  ExchangePalette(key);
  key.Value("CtlPal.SortDirection", CtlPal_SortDirection, 1, Saved::kYes);
  key.Value("CtlLayer.TTPreview", CtlLayer_TTPreview, SIZE{125, 125}, Saved::kYes);
  key.Value("CtlLayer.UpdateReelOnVisibility", CtlLayer_UpdateReelOnVisibility, 1, Saved::kYes);
  key.Value("CtlSwatch.ShowSplit", CtlSwatch_ShowSplit, 0, Saved::kYes);
  key.Value("CtlReel.DeadArea", CtlReel_DeadArea, RECT{-100, -100, 100, 100}, Saved::kNo);
  key.Value("CtlReel.TTPreview", CtlReel_TTPreview, SIZE{125, 125}, Saved::kNo);
  key.Value("CtlColCl.MinHeight", CtlColCl_MinHeight, 40, Saved::kNo);
  key.Value("CtlColCl.DeadArea", CtlColCl_DeadArea, RECT{-50, -50, 50, 50}, Saved::kNo);
  key.Value("CtlColCl.Mode", CtlColCl_Mode, 0, Saved::kYes);
  key.Value("CtlColCl.Rotated", CtlColCl_Rotated, 0, Saved::kYes);
  key.Value("CtlColCl.LowerMode", CtlColCl_LowerMode, 0, Saved::kYes);
  key.Value("Zoom.AroundCursor", Zoom_AroundCursor, 1, Saved::kYes);
  key.Value("LayerMan.CachingPercentage", LayerMan_CachingPercentage, 40, Saved::kYes);
  key.Value("Progress.Status.HoldTime.File", Progress_Status_HoldTime_File, 1500, Saved::kYes);
  key.Value("Progress.Status.HoldTime.Tool", Progress_Status_HoldTime_Tool, 1000, Saved::kYes);
  key.Value("Progress.Status.HoldTime.Undo", Progress_Status_HoldTime_Undo, 1000, Saved::kYes);
  key.Value("Progress.Status.HoldTime.Redo", Progress_Status_HoldTime_Redo, 1000, Saved::kYes);
  key.Value("Progress.Tool.WaitAsync", Progress_Tool_WaitAsync, 1000, Saved::kYes);
  key.Value("MaxNumLastFilters", MaxNumLastFilters, 4, Saved::kYes);
  // These defaults are command ids. ApplyDropRule accepts a loaded id only if it lies within the
  // run of drop commands.
  key.Value("Drop.LayerToClient.Default", Drop_LayerToClient_Default, 17332, Saved::kYes);
  key.Value("Drop.FrameToClient.Default", Drop_FrameToClient_Default, 17333, Saved::kYes);
  key.Value("Zoom.ByPredeterminedZoomValues", Zoom_ByPredeterminedZoomValues, 1, Saved::kYes);
  key.Value("CountNumLastFilters", CountNumLastFilters, 100, Saved::kNo);
}

// The entry count comes first and decides the size the entries are read with;
// entries not taken come from the default palette, transparent black past it.
void FrameSettings::ExchangePalette(PreferenceKey& key) {
  key.Value("CtlPal.NumEntries", CtlPal_NumEntries, kDefaultPaletteEntries, Saved::kYes);
  if (!key.Loading()) {
    // An empty palette, or entries whose number differs from the count, are not written; the count
    // alone has gone out by then. The equal sizes also keep the write within the vector.
    if (CtlPal_NumEntries != 0 && CtlPal_Entries.size() == CtlPal_NumEntries) {
      key.WriteBinary("CtlPal.Entries", CtlPal_Entries.data(), CtlPal_NumEntries * 4);
    }
    return;
  }
  // A count above the cap falls back to the default number of entries, not to the cap. A stored 0
  // is allowed: the palette is then empty and no entries are read.
  CapSize(CtlPal_NumEntries, kMaxPaletteEntries, kDefaultPaletteEntries);
  // Sized before the read because ReadBinary fills it through a bare pointer. The zeros are the
  // transparent black that remains wherever the default palette does not reach.
  CtlPal_Entries.assign(CtlPal_NumEntries, 0);
  // Four bytes for each entry, multiplied in 64 bits: 0x40000000 entries would wrap to 0 in 32
  // bits and pass for an empty palette.
  const uint64_t bytes = uint64_t{CtlPal_NumEntries} * 4;
  if (bytes != 0 && !key.ReadBinary("CtlPal.Entries", CtlPal_Entries.data(), static_cast<uint32_t>(bytes))) {
    // The smaller of the two counts keeps the copy inside both arrays. With a count of 16 only the
    // first default row, black to red, is copied.
    const size_t fromDefault = std::min<size_t>(CtlPal_NumEntries, kDefaultPaletteEntries);
    std::copy_n(DefaultPalette().begin(), fromDefault, CtlPal_Entries.begin());
  }
}

void FrameSettings::ExchangeDialogs(PreferenceKey& key) {
  key.Value("DlgNew.NumLayersToCreate0", DlgNew_NumLayersToCreate0, 1, Saved::kNo);
  key.Value("DlgNew.NumLayersToCreate1", DlgNew_NumLayersToCreate1, 1, Saved::kNo);
}

// The built-in addresses serve as defaults, so a value under this key can replace one of them
// without touching the program.
void FrameSettings::ExchangeOnline(PreferenceKey& key) {
  key.Value("WEB.HMHomePage", WEB_HMHomePage, kWEBHMHomePage, Saved::kNo);
  key.Value("WEB.Upgrades", WEB_Upgrades, kWEBUpgrades, Saved::kNo);
  key.Value("WEB.Tutorials", WEB_Tutorials, kWEBTutorials, Saved::kNo);
  key.Value("WEB.FAQ", WEB_FAQ, kWEBFAQ, Saved::kNo);
  key.Value("WEB.Support", WEB_Support, kWEBSupport, Saved::kNo);
  key.Value("EMAIL.Feedback", EMAIL_Feedback, kEMAILFeedback, Saved::kNo);
  key.Value("WEB.ProductNews", WEB_ProductNews, kWEBProductNews, Saved::kNo);
  key.Value("WEB.CorvaneHomePage", WEB_CorvaneHomePage, kWEBCorvaneHomePage, Saved::kNo);
}

void FrameSettings::ExchangeFile(PreferenceKey& key) { key.Value("IgnoreGamma", IgnoreGamma, 0, Saved::kYes); }

// This key lies under Frame20, not Frame like the others. The CtlSelection values share it with
// the onion skin record, so both move together when the key is opened.
void FrameSettings::ExchangeOnionSkinning(PreferenceKey& key) {
  key.Value("Settings", OnionSkinning_Settings, kOnionSkinningSettings, Saved::kYes);
  key.Value("CtlSelection.DeadArea", CtlSelection_DeadArea, RECT{-50, -50, 50, 50}, Saved::kNo);
  key.Value("CtlSelection.TTPreview", CtlSelection_TTPreview, SIZE{125, 125}, Saved::kYes);
  key.Value("CtlSelection.UpdateReelOnVisibility", CtlSelection_UpdateReelOnVisibility, 0, Saved::kYes);
}

// The user's folder counts only when the override flag is set and the text is not empty; in the
// other cases the system's temporary folder is taken. A set flag with an empty folder therefore
// still ends with the system's.
void FrameSettings::ApplyTemporaryFolderRule() {
  if (OverrideDefaultTempFolder == 0 || TemporaryFolder.IsEmpty()) {
    char path[kTempPathBytes] = {};
    const DWORD length = GetTempPathA(sizeof(path), path);
    // GetTempPathA returns 0 on failure and, when the buffer is too short, the length it would
    // need, which is no smaller than the buffer. Both cases are caught here and give an empty
    // string instead of an unfilled path.
    TemporaryFolder = length != 0 && length < sizeof(path) ? path : "";
  }
  // The test for emptiness must come first, since an empty string has no last character and the
  // index would fall before its start.
  if (TemporaryFolder.IsEmpty() || TemporaryFolder[TemporaryFolder.GetLength() - 1] != '/') {
    TemporaryFolder += '/';
  }
}

// An id outside the run is replaced by the fallback for its kind, a new bitmap for a dropped layer
// and a new animation for a dropped frame. Each value is checked by itself, so a bad one does not
// cost the user the other.
void FrameSettings::ApplyDropRule() {
  if (!IsDropCommand(Drop_LayerToClient_Default)) {
    Drop_LayerToClient_Default = kDropNewBitmap;
  }
  if (!IsDropCommand(Drop_FrameToClient_Default)) {
    Drop_FrameToClient_Default = kDropNewAnimation;
  }
}
