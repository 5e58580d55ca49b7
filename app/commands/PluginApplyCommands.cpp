/*
 * Applies a filter plug-in with the parameters stored in its catalogue entry. ApplyPluginByClass
 * finds the entry, gathers the window's layers and the editing scope, and lets ChooseFilterFrames
 * settle the frames. Flip and Mirror differ only in the class they pass. A failure at any checked
 * step returns before the processor is called.
 */
#include "app/commands/PluginApplyCommands.h"

#include "app/commands/FilterFrames.h"
#include "app/frame/AnimFrame.h"
#include "app/preferences/FrameSettings.h"
#include "operations/commands/CmdCalls.h"
#include "operations/layers/LayerCmds.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "views/documents/Document.h"

namespace {

// Render, Effect, Deformation and ColorAdjustment.
constexpr uint32_t kFilterCategories = 0x3C000;

}  // namespace

void ApplyPluginByClass(AnimFrame& frame, REFCLSID clsid) {
  int32_t index = -1;
  if (frame.Catalog().FindByClsid(&index, clsid, kFilterCategories) != kStatusOk) return;
  const PluginEntry* entry = frame.Catalog().entry(index);
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  Document* document = frame.GetActiveDocument();
  if (!entry || !window || !document || !document->Data()) return;
  FrameLayerSelection shown;
  window->GetFrameSelection(shown);
  FilterScope scope;
  scope.hasReel = document->Kind() == DocKind::kAnimation;
  scope.multiFrameDraw = frame.Settings().View_MultiFrameDraw;
  // A negative current frame counts as frame 0, which keeps the unsigned value in range.
  scope.viewFrame = static_cast<uint32_t>(shown.CurrentFrame() < 0 ? 0 : shown.CurrentFrame());
  // The scope only borrows this selection, which must outlive the ChooseFilterFrames call below.
  scope.reelSelection = &shown;
  scope.frameCount = static_cast<uint32_t>(document->Data()->FrameCount());
  FrameLayerSelection selection;
  // The view's own selection stands in when the window's layer choice cannot be read.
  if (LayerCmds(frame).GetWindowFrameSelection(window.Get(), selection) != kStatusOk)
    window->GetViewSelection(selection);
  // Only the layers and the current layer matter in the selection up to here; the frames are
  // replaced.
  if (ChooseFilterFrames(scope, selection) != kStatusOk) return;
  const String name = entry->name;
  ParameterSet start;
  ParameterSet end;
  // The parameters are copied, so the filter works on its own sets and not on the catalogue's.
  if (start.CopyFrom(entry->StartParams) != kStatusOk || end.CopyFrom(entry->EndParams) != kStatusOk) return;
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(frame);
  ApplyFilter(*frame.Processor(), static_cast<int32_t>(document->GetId()), &name, 0, &start, &end, &selection,
              tools.Get());
}

void OnEditFlip(AnimFrame& frame) { ApplyPluginByClass(frame, CLSID_BMPFlipCF); }

void OnEditMirror(AnimFrame& frame) { ApplyPluginByClass(frame, CLSID_BMPMirrorCF); }
