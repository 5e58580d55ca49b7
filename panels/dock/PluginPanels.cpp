/*
 * Connects four dock panels, each listing plug-ins of its own categories, to a live preview and to
 * the frame's preferences. A list item carries a packed number from which the panel finds the
 * catalog entry; RefreshPreview asks the instance kept there to draw into a scratch surface or a
 * pixel buffer and passes the result to the preview control. OnChange does this after a new choice
 * and marks the preset modified, but not before the panel is initialised. StoreChoice and
 * RestoreChoice move the chosen plug-in's record to and from FrameSettings.
 */
#include "panels/dock/PluginPanels.h"

#include <cstdio>
#include <new>

#include "app/preferences/FrameSettings.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/OutlinePath.h"
#include "imaging/pixels/Dib.h"
#include "panels/dock/PreviewSurface.h"
#include "platform/listcontrols.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/tools/PluginRef.h"
#include "views/frame/MainViewFrame.h"

namespace {

// Preview extents go to a tool as fixed-point numbers with 14 fraction bits, so one pixel is
// 16384.
constexpr int kFractionBits = 14;
constexpr uint32_t kSampleDpi = 75;
constexpr uint32_t kSampleFormat = 8;
constexpr uint16_t kFullCoverage = 0xFFFF;
// A tip buffer of four u16 channels stays addressable with 32-bit offsets.
constexpr uint64_t kMaxTipBytes = 0x7FFFFFFF;

// A failed GetClientRect leaves the zeroed rectangle, so the result is 0 by 0, a size
// PreviewSurface::Create refuses.
SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

// Four u16 channels a pixel; null when the size is not positive or too large.
uint16_t* NewPixels(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The product is taken in 64 bits so that the limit test sees the real size: 40000 by 40000
  // needs 12,800,000,000 bytes, which would wrap in 32 bits and could pass.
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 8;
  if (bytes > kMaxTipBytes) return nullptr;
  // The nothrow form makes lack of memory look like a refused size, so callers need one null test.
  // The caller frees the buffer with delete[].
  return new (std::nothrow) uint16_t[bytes / sizeof(uint16_t)];
}

// Looks up an instance the catalog already keeps and makes none itself. Null covers a missing
// catalog, entry or instance, and callers hand the result to PluginRef::Adopt.
template <typename Interface>
Interface* KeptInstance(PluginCatalog* catalog, int32_t index, REFIID iid) {
  const PluginEntry* entry = catalog ? catalog->entry(index) : nullptr;
  return entry && entry->instance ? QueryPlugin<Interface>(entry->instance, iid) : nullptr;
}

}  // namespace

// The Tool panel.

const PluginPanelKind ToolPanel::kKind = {
    119, 120, 1022, 1113, 1109, 1301, 1084, 1302, 0, kToolSlot, 2, {kCategoryTool, kCategorySelection}, &IID_ITool, false};

// Changes that arrive while the dialog is still being set up must not mark the preset modified,
// yet they still update the preview.
HRESULT ToolPanel::OnChange() {
  if (IsInitialised()) Presets().SetModified(TRUE);
  RefreshPreview();
  return S_OK;
}

int32_t ToolPanel::CommandOf(LPARAM data) const {
  switch (CategoryOf(data)) {
    case kCategoryTool: return 255;
    case kCategorySelection: return 256;
    case kCategoryPath: return 257;
    default: return 0;
  }
}

void ToolPanel::RestoreChoice() {
  FrameSettings& settings = Preferences();
  RestoreOrChoose(settings.DrawTool, settings.DrawToolSize, 0);
}

void ToolPanel::StoreChoice() {
  FrameSettings& settings = Preferences();
  StoreRecord(settings.DrawTool, settings.DrawToolSize);
}

// The item is found by its packed data, with the category in the high part and the index in the
// low 16 bits: index 5 in category 2 becomes 0x20005.
void ToolPanel::ShowTool(int32_t index, uint32_t category) { SelectData(DataOf(index, category)); }

void ToolPanel::RefreshPreview() {
  const int item = CurrentItem();
  if (item == CB_ERR || !Preview().GetHandle()) return;
  PluginRef<ITool> tool;
  // With no kept instance the method returns and the preview keeps what it last showed; it is
  // cleared only when drawing fails.
  tool.Adopt(KeptInstance<ITool>(Catalog(), IndexOf(ItemData(item)), IID_ITool));
  if (!tool) return;
  const SIZE client = ClientSize(Preview().GetHandle());
  // The tool draws its sample through the services of a real surface.
  PreviewSurface scratch;
  // A client area 100 pixels wide is passed as 100 * 16384 = 1,638,400.
  SIZE extent{client.cx * (1 << kFractionBits), client.cy * (1 << kFractionBits)};
  OutlinePath path;
  // The order of the test matters: the surface is bound to a picture only once Create has
  // succeeded, so the tool must not be called before that.
  if (scratch.Create(client.cx, client.cy) != kStatusOk ||
      FAILED(tool->BuildPreviewPath(&scratch.Surface(), &path, &extent))) {
    Preview().Clear();
    return;
  }
  // The tool received the extent by pointer and may have changed it, so the values are shifted
  // back to whole pixels after the call: 1,638,400 gives 100.
  Preview().SetStroke(extent.cx >> kFractionBits, extent.cy >> kFractionBits, path);
}

// The Brush panel.

const PluginPanelKind BrushPanel::kKind = {
    105, 117, 1020, 1027, 1105, 1029, 1064, 1075, 1030, kBrushSlot, 1, {kCategoryBrush, 0}, &IID_IPixelFilter, false};

// Unlike the Tool panel, this one also holds back the preview until it is initialised, and reports
// E_FAIL when no brush is selected.
HRESULT BrushPanel::OnChange() {
  if (IsInitialised()) {
    RefreshPreview();
    Presets().SetModified(TRUE);
  }
  return CurrentItem() == CB_ERR ? E_FAIL : S_OK;
}

// The category is known only after Restore has read the record, so a record of another category is
// reported as failed after the fact. The preview is refreshed on either result, to match whatever
// is now selected.
Status BrushPanel::SetData(const void* block, uint32_t size) {
  uint32_t category = 0;
  Status status = Restore(block, size, &category);
  if (status == kStatusOk && category != kCategoryBrush) status = kStatusFailed;
  RefreshPreview();
  return status;
}

void BrushPanel::RestoreChoice() {
  FrameSettings& settings = Preferences();
  RestoreOrChoose(settings.PixelFilter, settings.PixelFilterSize, 0);
}

void BrushPanel::StoreChoice() {
  FrameSettings& settings = Preferences();
  StoreRecord(settings.PixelFilter, settings.PixelFilterSize);
}

void BrushPanel::RefreshPreview() {
  const int item = CurrentItem();
  if (item == CB_ERR || !Preview().GetHandle()) return;
  PluginRef<IPixelFilter> brush;
  brush.Adopt(KeptInstance<IPixelFilter>(Catalog(), IndexOf(ItemData(item)), IID_IPixelFilter));
  if (!brush) return;
  SIZE tip{};
  // A failed size query and a size that NewPixels refuses both end as a null buffer, which leads
  // to the cleared preview below.
  uint16_t* pixels = SUCCEEDED(brush->GetTipSize(&tip)) ? NewPixels(tip.cx, tip.cy) : nullptr;
  if (pixels && SUCCEEDED(brush->RenderTip(tip.cx, tip.cy, pixels))) {
    Preview().SetTip(tip.cx, tip.cy, pixels, TRUE);
  } else {
    Preview().Clear();
  }
  // The buffer ends here, right after SetTip was given its address, so the preview must not go on
  // using that pointer. Deleting null is harmless.
  delete[] pixels;
  char scale[16];
  // The scale is read after the tip has been set or cleared. The longest text, "1:4294967295",
  // takes 13 bytes with its terminator and fits.
  std::snprintf(scale, sizeof(scale), "1:%u", Preview().GetScale());
  SetDlgItemTextA(GetHandle(), static_cast<int>(Kind().scaleId), scale);
}

// The Outline and Fill panels.

const PluginPanelKind OutlineFillPanel::kOutlineKind = {
    120, 127, 1036, 1043, 1092, 1303, 1050, 1304, 0, kOutlineSlot, 3, {kCategoryOutline, 0}, &IID_IColorFilter, true};
const PluginPanelKind OutlineFillPanel::kFillKind = {
    120, 124, 1036, 1043, 1092, 1303, 1050, 1304, 0, kFillSlot, 4, {kCategoryFill, 0}, &IID_IColorFilter, true};

HRESULT OutlineFillPanel::OnChange() {
  if (IsInitialised()) Presets().SetModified(TRUE);
  RefreshPreview();
  return S_OK;
}

// An empty record selects "None" and sends the select command too, so that the choice takes effect
// and is not merely shown. Other records must belong to this panel's own category: a fill record
// given to the Outline panel is reported as failed, although both panels use IColorFilter.
Status OutlineFillPanel::SetData(const void* block, uint32_t size) {
  if (size == 0) {
    ShowNoneChoice();
    SendSelectCommand();
    return kStatusOk;
  }
  uint32_t category = 0;
  const Status status = Restore(block, size, &category);
  return status == kStatusOk && category != Kind().categories[0] ? kStatusFailed : status;
}

void OutlineFillPanel::RestoreChoice() {
  FrameSettings& settings = Preferences();
  const bool none = (m_mode == kOutline ? settings.OutlineFilterNone : settings.FillFilterNone) != 0;
  std::vector<uint8_t>& record = m_mode == kOutline ? settings.OutlineFilter : settings.FillFilter;
  const uint32_t size = m_mode == kOutline ? settings.OutlineFilterSize : settings.FillFilterSize;
  // "None" wins over a stored record.
  RestoreOrChoose(record, none ? 0 : size, none ? 0 : 1);
}

// Both "None" flags are taken from the frame's current choice whichever panel runs, while the
// record is written for this panel's mode alone. Without a frame the flags keep their earlier
// values.
void OutlineFillPanel::StoreChoice() {
  FrameSettings& settings = Preferences();
  if (ViewFrame* frame = MainViewFrame()) {
    const ToolChoice& choice = frame->GetToolSetHost().CurrentChoice();
    settings.OutlineFilterNone = choice.outlineFilter == ToolChoice::kNone ? 1 : 0;
    settings.FillFilterNone = choice.fillFilter == ToolChoice::kNone ? 1 : 0;
  }
  if (m_mode == kOutline) {
    StoreRecord(settings.OutlineFilter, settings.OutlineFilterSize);
  } else {
    StoreRecord(settings.FillFilter, settings.FillFilterSize);
  }
}

// The solid filter is looked up by class ID within this panel's category; when the catalog lacks
// it the selection stays as it is.
void OutlineFillPanel::ShowSolidChoice() {
  PluginCatalog* catalog = Catalog();
  int32_t index = PluginCatalog::kNoEntry;
  if (catalog && catalog->FindByClsid(&index, CLSID_BMPDrawCF, Kind().categories[0]) == kStatusOk) {
    SelectData(DataOf(index, Kind().categories[0]));
  }
}

void OutlineFillPanel::ShowNoneChoice() { SelectData(kNoneItem); }

// Turns the bitmap resource into the tiled sample picture. m_sample is set only when all the steps
// succeed; otherwise it stays as it was and RefreshPreview works without a sample.
void OutlineFillPanel::LoadSample() {
  const HBITMAP bitmap = HBITMAP(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(kSampleBitmap), IMAGE_BITMAP,
                                            kSampleSide, kSampleSide, LR_CREATEDIBSECTION));
  if (!bitmap) return;
  Dib picture;
  RefPtr<TiledBitmap> sample(new TiledBitmap);
  if (picture.FromBitmap(bitmap) == kStatusOk &&
      sample->Create(kSampleFormat, kSampleSide, kSampleSide, 0, 1, kSampleDpi, kSampleDpi) == kStatusOk &&
      sample->AllocateAllTiles(true) == kStatusOk && sample->CopyFromDib(&picture, nullptr, false) == kStatusOk) {
    m_sample = sample;
  }
  // The GDI bitmap is no longer needed once its pixels are copied, and it is freed here whether or
  // not the copying worked.
  DeleteObject(bitmap);
}

BOOL OutlineFillPanel::OnInitDialog() {
  // The sample is loaded first so that it is ready for a preview drawn during the base class's
  // initialisation.
  LoadSample();
  return PluginPanel::OnInitDialog();
}

void OutlineFillPanel::RefreshPreview() {
  int item = CurrentItem();
  if (item == CB_ERR) {
    // With nothing selected the first item is taken. CB_SETCURSEL sends no selection notification,
    // so this does not start another change. An empty list still yields CB_ERR and ends below.
    SendMessageA(List(), CB_SETCURSEL, 0, 0);
    item = CurrentItem();
  }
  if (item == CB_ERR || !Preview().GetHandle()) return;
  const LPARAM data = ItemData(item);
  if (data == kNoneItem) {
    Preview().Clear();
    return;
  }
  PluginRef<IColorFilter> filter;
  filter.Adopt(KeptInstance<IColorFilter>(Catalog(), IndexOf(data), IID_IColorFilter));
  if (!filter) return;
  const SIZE size = ClientSize(Preview().GetHandle());
  PreviewSurface scratch;
  if (scratch.Create(size.cx, size.cy) != kStatusOk) {
    Preview().Clear();
    return;
  }
  {
    // The extra block limits the life of the cell reference, so it is released before the filter
    // edits the same cell through the surface.
    RefPtr<TiledBitmap> cell;
    if (scratch.Content().LockCell(cell, 0, 0) != kStatusOk) {
      Preview().Clear();
      return;
    }
    const uint32_t black[2] = {0xFF000000u, 0xFF000000u};
    cell->Fill(black, 0);
    // The sample is centred: in a client area 100 pixels wide it starts at (100 - 36) / 2 = 32.
    if (m_sample) cell->CopyFromAt(m_sample.Get(), nullptr, (size.cx - kSampleSide) / 2, (size.cy - kSampleSide) / 2);
    scratch.Content().MarkCellModified(0, 0);
  }
  uint16_t* pixels = NewPixels(size.cx, size.cy);
  if (!pixels) {
    Preview().Clear();
    return;
  }
  const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
  // The block starts with zero colour and full coverage in the fourth channel of all its pixels,
  // so the filter is given the whole area.
  for (size_t n = 0; n < count; ++n) {
    pixels[n * 4] = pixels[n * 4 + 1] = pixels[n * 4 + 2] = 0;
    pixels[n * 4 + 3] = kFullCoverage;
  }
  FilterBlock block;
  block.area = block.bounds = RECT{0, 0, size.cx, size.cy};
  block.kind = kBlockPixels64;
  block.pixels = pixels;
  DrawSurface& surface = scratch.Surface();
  // The order counts: the edit begins before Apply, and the block is read back after it, so that
  // the buffer that went in as coverage comes out holding the filtered picture. A failed Apply is
  // judged only after this clean-up.
  surface.BeginEdit(TRUE, DrawSurface::kEditKeepCell);
  const HRESULT applied = filter->Apply(&surface, &block, m_mode == kFill ? 1 : 0);
  surface.FreeBackup();
  surface.ReadBlock(&block);
  if (FAILED(applied)) {
    Preview().Clear();
  } else {
    Preview().SetTip(size.cx, size.cy, pixels, FALSE);
  }
  delete[] pixels;
}
