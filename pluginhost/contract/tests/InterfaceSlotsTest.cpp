/*
 * Pins the virtual-table positions of operations in the plug-in interfaces, because host and
 * plug-in server call each other through those positions. SlotOf turns a member pointer into a
 * table index, each test collects measured index, expected index and name in Slot rows, and
 * ExpectSlots compares them. A failing row means that an operation was added, removed or moved
 * before it, or that a base interface changed its length. Numbers are absolute, inherited slots
 * included, except for the drawing surface, which is measured from its own first operation.
 */
#include "pluginhost/contract/PluginContract.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The slot of a virtual operation, read from its member pointer: in the
// Itanium C++ ABI a pointer to a virtual function holds 1 + its byte offset
// in the table. This is the ABI the plug-in server is built with as well.
template <class Class, class Function>
size_t SlotOf(Function Class::*member) {
  // The two words of a member function pointer in this ABI: the function word and the adjustment
  // applied to the object pointer. Only the first one says which slot is meant.
  struct Representation {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  };
  // Stops the build where member pointers have another size; the copy below would then read beyond
  // the pointer or miss part of it.
  static_assert(sizeof(member) == sizeof(Representation));
  Representation r;
  // The bytes are copied because the language has no cast from a member pointer to an integer.
  std::memcpy(&r, &member, sizeof r);
  // In this encoding an odd value marks a virtual function. The check records a failure but does
  // not return, so the number computed for a non-virtual function means nothing.
  EXPECT_EQ(r.pointer & 1, 1u) << "not a virtual operation";
  // With 8-byte pointers the operation in slot 2 lies at byte offset 16 and is stored as 17; (17 -
  // 1) / 8 gives 2 again.
  return (r.pointer - 1) / sizeof(void*);
}

// One row of a table: the measured slot, the required slot, and the name printed when they differ.
struct Slot {
  size_t actual;
  size_t expected;
  const char* name;
};

// base: the slot the interface's own first operation takes.
template <size_t N>
void ExpectSlots(const Slot (&slots)[N], size_t base = 0) {
  // EXPECT_EQ lets the loop run on, so a single run reports every wrong row. The subtraction is
  // unsigned: a slot below base becomes a huge number and fails as well.
  for (const Slot& slot : slots) EXPECT_EQ(slot.actual - base, slot.expected) << slot.name;
}

// The three IUnknown operations fill slots 0 to 2, IPlugin continues at 3 and IPluginSettings at
// 8. An operation added at the end of IPlugin would move each settings row, and with it the
// interfaces that start at 15 in the tests below.
TEST(InterfaceSlotsTest, PluginChainContinuesAfterIUnknown) {
  // AddRef has no row of its own; QueryInterface at 0 and Release at 2 leave exactly its place
  // between them.
  const Slot slots[] = {
      {SlotOf(&IPlugin::QueryInterface), 0, "QueryInterface"},
      {SlotOf(&IPlugin::Release), 2, "Release"},
      {SlotOf(&IPlugin::Init), 3, "Init"},
      {SlotOf(&IPlugin::Terminate), 4, "Terminate"},
      {SlotOf(&IPlugin::GetCaps), 5, "GetCaps"},
      {SlotOf(&IPlugin::GetNames), 6, "GetNames"},
      {SlotOf(&IPlugin::SetHostInfo), 7, "SetHostInfo"},
      {SlotOf(&IPluginSettings::CreatePage), 8, "CreatePage"},
      {SlotOf(&IPluginSettings::DestroyPage), 9, "DestroyPage"},
      {SlotOf(&IPluginSettings::MovePage), 10, "MovePage"},
      {SlotOf(&IPluginSettings::GetParams), 11, "GetParams"},
      {SlotOf(&IPluginSettings::SetParams), 12, "SetParams"},
      {SlotOf(&IPluginSettings::GetParamCount), 13, "GetParamCount"},
      {SlotOf(&IPluginSettings::GetBitmap), 14, "GetBitmap"},
  };
  ExpectSlots(slots);
}

// Import and export share the table up to GetCompanionClsid at 15 and part after it. From 16 on
// the same number means different operations: slot 17 is Close for an import filter but
// GetFileType for an export filter, so a pointer must be used through the interface it really has.
TEST(InterfaceSlotsTest, FileFilterChains) {
  // The Reserved rows matter as much as the others, since they hold a place. Without the one at 22
  // in IExportWriter, GetFormatCaps would slip from 23 to 22 and the three options-page operations
  // would follow it.
  const Slot slots[] = {
      {SlotOf(&IFileFilter::GetCompanionClsid), 15, "GetCompanionClsid"},
      {SlotOf(&IImportFilter::Open), 16, "IImportFilter::Open"},
      {SlotOf(&IImportFilter::Close), 17, "IImportFilter::Close"},
      {SlotOf(&IImportFilter::GetDocKind), 18, "GetDocKind"},
      {SlotOf(&IImportFilter::GetFileType), 19, "IImportFilter::GetFileType"},
      {SlotOf(&IImportFilter::GetSourceStreams), 20, "GetSourceStreams"},
      {SlotOf(&IImportReader::GetImageInfo), 21, "GetImageInfo"},
      {SlotOf(&IImportReader::GetFrameInfo), 22, "GetFrameInfo"},
      {SlotOf(&IImportReader::GetLayerInfo), 23, "GetLayerInfo"},
      {SlotOf(&IImportReader::ReadPixels), 24, "ReadPixels"},
      {SlotOf(&IImportReader::Reserved), 25, "IImportReader::Reserved"},
      {SlotOf(&IExportFilter::Close), 16, "IExportFilter::Close"},
      {SlotOf(&IExportFilter::GetFileType), 17, "IExportFilter::GetFileType"},
      {SlotOf(&IExportFilter::SetExportParams), 18, "SetExportParams"},
      {SlotOf(&IExportFilter::SetPageDocKind), 19, "SetPageDocKind"},
      {SlotOf(&IExportWriter::Open), 20, "IExportWriter::Open"},
      {SlotOf(&IExportWriter::Write), 21, "Write"},
      {SlotOf(&IExportWriter::Reserved), 22, "IExportWriter::Reserved"},
      {SlotOf(&IExportWriter::GetFormatCaps), 23, "GetFormatCaps"},
      {SlotOf(&IExportWriter::ShowOptionsPage), 24, "ShowOptionsPage"},
      {SlotOf(&IExportWriter::HideOptionsPage), 25, "HideOptionsPage"},
      {SlotOf(&IExportWriter::MoveOptionsPage), 26, "MoveOptionsPage"},
  };
  ExpectSlots(slots);
}

// These interfaces are siblings, not a chain: each starts anew at 15, right after GetBitmap at 14.
// Adding an operation to one of them therefore leaves the numbers of the others alone.
TEST(InterfaceSlotsTest, ToolsBrushesFiltersTransitionsAndModifiers) {
  // Operation names that occur in more than one interface carry the interface name, so that a
  // failure message tells the two Apply rows apart.
  const Slot slots[] = {
      {SlotOf(&ITool::MouseDown), 15, "MouseDown"},
      {SlotOf(&ITool::MouseUp), 16, "MouseUp"},
      {SlotOf(&ITool::MouseMove), 17, "MouseMove"},
      {SlotOf(&ITool::GetCursor), 18, "GetCursor"},
      {SlotOf(&ITool::Draw), 19, "Draw"},
      {SlotOf(&ITool::BuildPreviewPath), 20, "BuildPreviewPath"},
      {SlotOf(&ITool::GetToolFlags), 21, "GetToolFlags"},
      {SlotOf(&IPixelFilter::GetTipSize), 15, "GetTipSize"},
      {SlotOf(&IPixelFilter::RenderTip), 16, "RenderTip"},
      {SlotOf(&IPixelFilter::PrepareTip), 17, "PrepareTip"},
      {SlotOf(&IPixelFilter::StrokePath), 18, "IPixelFilter::StrokePath"},
      {SlotOf(&IPixelFilter::ReleaseTip), 19, "ReleaseTip"},
      {SlotOf(&IPixelFilter::GetSize), 20, "GetSize"},
      {SlotOf(&IPixelFilter::SetSize), 21, "SetSize"},
      {SlotOf(&IColorFilter::Apply), 15, "IColorFilter::Apply"},
      {SlotOf(&ITransition::Begin), 15, "Begin"},
      {SlotOf(&ITransition::Render), 16, "Render"},
      {SlotOf(&ITransition::End), 17, "End"},
      {SlotOf(&ISelectionFilter::Apply), 15, "ISelectionFilter::Apply"},
  };
  ExpectSlots(slots);
}

// AddOverlay takes slot 0, so no IUnknown operations stand in front. The rows are samples: with
// GetZoom at 2 and ZoomOutAt at 7, exactly four operations must lie between them, but their order
// among themselves is not checked.
TEST(InterfaceSlotsTest, CanvasViewIsAPlainTableOfTwentyOne) {
  const Slot slots[] = {
      {SlotOf(&ICanvasView::AddOverlay), 0, "AddOverlay"},
      {SlotOf(&ICanvasView::ClearOverlay), 1, "ClearOverlay"},
      {SlotOf(&ICanvasView::GetZoom), 2, "GetZoom"},
      {SlotOf(&ICanvasView::ZoomOutAt), 7, "ZoomOutAt"},
      {SlotOf(&ICanvasView::InvalidateImage), 8, "InvalidateImage"},
      {SlotOf(&ICanvasView::ImageToClientFine), 15, "ImageToClientFine"},
      {SlotOf(&ICanvasView::FlipRow), 16, "FlipRow"},
      {SlotOf(&ICanvasView::SetDocumentModified), 17, "SetDocumentModified"},
      {SlotOf(&ICanvasView::GetShowGrabHandles), 19, "GetShowGrabHandles"},
      {SlotOf(&ICanvasView::SetShowGrabHandles), 20, "SetShowGrabHandles"},
  };
  ExpectSlots(slots);
}

// Each of these interfaces also counts from 0 with its own first operation. Progress shows why the
// static type matters: it is slot 6 in ISelection, but slot 0 in IDocumentSource and
// IProgressSink.
TEST(InterfaceSlotsTest, HostInterfacesStartAtTheirFirstOperation) {
  const Slot slots[] = {
      {SlotOf(&IHostServices::RgbToHsl), 0, "RgbToHsl"},
      {SlotOf(&IHostServices::NextPathSegment), 8, "NextPathSegment"},
      {SlotOf(&IHostServices::ShowStatusText), 10, "ShowStatusText"},
      {SlotOf(&IHostServices::GetSelectionHint), 15, "GetSelectionHint"},
      {SlotOf(&ISelection::HasSelection), 0, "HasSelection"},
      {SlotOf(&ISelection::WriteMask), 3, "WriteMask"},
      {SlotOf(&ISelection::Reserved), 4, "ISelection::Reserved"},
      {SlotOf(&ISelection::Progress), 6, "ISelection::Progress"},
      {SlotOf(&IDocumentSource::Progress), 0, "IDocumentSource::Progress"},
      {SlotOf(&IDocumentSource::GetSourceStreams), 1, "IDocumentSource::GetSourceStreams"},
      {SlotOf(&IDocumentSource::ReadPixels), 5, "IDocumentSource::ReadPixels"},
      {SlotOf(&IDocumentSource::GetOption), 7, "GetOption"},
      {SlotOf(&IProgressSink::Progress), 0, "IProgressSink::Progress"},
      {SlotOf(&IProgressSink::GetIgnoreGamma), 1, "GetIgnoreGamma"},
      {SlotOf(&ITransitionHost::ReadBlock), 0, "ITransitionHost::ReadBlock"},
      {SlotOf(&ITransitionHost::Blend), 4, "Blend"},
      {SlotOf(&ITransitionHost::StretchCopy), 6, "StretchCopy"},
      {SlotOf(&ITransitionHost::OffsetCopy), 7, "OffsetCopy"},
  };
  ExpectSlots(slots);
}

TEST(InterfaceSlotsTest, DrawSurfaceOperationsFollowEachOtherInOrder) {
  // Where the virtual base's slots sit is the compiler's choice; the surface's
  // own 28 operations keep their order after it.
  const size_t first = SlotOf(&IDrawSurface::GetSelection);
  // The rows are distances from GetSelection, which is passed as the base, so the first row is 0
  // by construction. If GetSelection sat at slot 8, FillArea would have to sit at 17, since 17 - 8
  // = 9.
  const Slot slots[] = {
      {first, 0, "GetSelection"},
      {SlotOf(&IDrawSurface::CommitBlock), 3, "CommitBlock"},
      {SlotOf(&IDrawSurface::StrokePath), 4, "IDrawSurface::StrokePath"},
      {SlotOf(&IDrawSurface::FillArea), 9, "FillArea"},
      {SlotOf(&IDrawSurface::GetOutlineColor64), 11, "GetOutlineColor64"},
      {SlotOf(&IDrawSurface::SetBackgroundColor64), 21, "SetBackgroundColor64"},
      {SlotOf(&IDrawSurface::GetCanvasInfo), 22, "GetCanvasInfo"},
      {SlotOf(&IDrawSurface::IsProgressEnabled), 27, "IsProgressEnabled"},
  };
  ExpectSlots(slots, first);
}

// DestroyPane and GetPaneWindow are overloaded by pane type, and each overload has a slot of its
// own. The aliases name one overload each, because the bare address of an overloaded function does
// not tell SlotOf which one is meant. Overloads take their slots in the order of declaration in
// this ABI, so regrouping them in the interface would break the table.
TEST(InterfaceSlotsTest, HostUIPaneKindsKeepTheirOwnDestroyAndWindowSlots) {
  using ColorDestroy = HRESULT (IHostUI::*)(ColorOpacityPane*);
  using ReductionDestroy = HRESULT (IHostUI::*)(DlgColorOptions*);
  using FillDestroy = HRESULT (IHostUI::*)(FillModePane*);
  using ColorWindow = HRESULT (IHostUI::*)(ColorOpacityPane*, HWND*);
  using ReductionWindow = HRESULT (IHostUI::*)(DlgColorOptions*, HWND*);
  using FillWindow = HRESULT (IHostUI::*)(FillModePane*, HWND*);
  // The groups are not laid out alike. GetPaneWindow comes 3 slots after DestroyPane for colour (2
  // and 5), 1 after it for reduction (9 and 10) and 5 after it for fill (14 and 19), so one pane's
  // slots cannot be derived from another's.
  const Slot slots[] = {
      {SlotOf(&IHostUI::OnChange), 0, "OnChange"},
      {SlotOf(&IHostUI::CreateColorPane), 1, "CreateColorPane"},
      {SlotOf(static_cast<ColorDestroy>(&IHostUI::DestroyPane)), 2, "DestroyPane(colour)"},
      {SlotOf(static_cast<ColorWindow>(&IHostUI::GetPaneWindow)), 5, "GetPaneWindow(colour)"},
      {SlotOf(&IHostUI::SetColorParams), 7, "SetColorParams"},
      {SlotOf(&IHostUI::CreateColorReductionPane), 8, "CreateColorReductionPane"},
      {SlotOf(static_cast<ReductionDestroy>(&IHostUI::DestroyPane)), 9, "DestroyPane(reduction)"},
      {SlotOf(static_cast<ReductionWindow>(&IHostUI::GetPaneWindow)), 10, "GetPaneWindow(reduction)"},
      {SlotOf(&IHostUI::SetColorReductionParams), 12, "SetColorReductionParams"},
      {SlotOf(&IHostUI::CreateFillModePane), 13, "CreateFillModePane"},
      {SlotOf(static_cast<FillDestroy>(&IHostUI::DestroyPane)), 14, "DestroyPane(fill)"},
      {SlotOf(&IHostUI::SetFillModeColor), 18, "SetFillModeColor"},
      {SlotOf(static_cast<FillWindow>(&IHostUI::GetPaneWindow)), 19, "GetPaneWindow(fill)"},
      {SlotOf(&IHostUI::SetFillModeParams), 21, "SetFillModeParams"},
  };
  ExpectSlots(slots);
}

}  // namespace
