/*
 * Connects the plug-in menus to their dialogs and sends the confirmed choice to the processor. A
 * menu item's place in its list is resolved to a class id, which preselects the plug-in in the
 * dialog; commands without an item pass a fixed class or none. After the dialog, the entry is
 * looked up again by the dialog's answer, because the user may have picked another plug-in. Its
 * name and parameters are then passed on with the selection or the captured tools, as the command
 * needs.
 */
#include "app/commands/PluginDialogCommands.h"

#include "app/commands/PluginMenuItems.h"
#include "app/frame/AnimFrame.h"
#include "app/preferences/FrameSettings.h"
#include "operations/commands/CmdCalls.h"
#include "operations/layers/LayerCmds.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/ui/dialogs/DlgFilter.h"
#include "pluginhost/ui/dialogs/DlgModifySelection.h"
#include "pluginhost/ui/dialogs/DlgTransition.h"
#include "views/documents/Document.h"

namespace {

constexpr uint32_t kDeformationsKind = 1;
// Kinds run from 0 to 3; RunFilterDialog refuses a kind of 4 or more.
constexpr uint32_t kFilterKinds = 4;

// Ties a range of menu ids, both ends included, to the plug-in category it lists and the kind its
// dialog opens with.
struct FilterMenu {
  uint32_t first;
  uint32_t last;
  uint32_t category;
  uint32_t kind;
};

// The kinds do not follow the order of the id ranges: the second range has kind 2 and the third
// kind 1. The ranges do not overlap, so an id matches one row at most.
constexpr FilterMenu kFilterMenus[] = {
    {16000, 16199, kCategoryEffect, 0},
    {16200, 16399, kCategoryColorAdjustment, 2},
    {16400, 16599, kCategoryDeformation, 1},
    {16600, 16799, kCategoryRender, 3},
};

// The first selected frame and layer become the current ones.
void MakeFirstCurrent(FrameLayerSelection& selection) {
  // An empty layer or frame list leaves the matching current value as it was.
  if (selection.Layers().Count() > 0) selection.SetCurrentLayer(static_cast<int32_t>(selection.Layers().At(0)));
  if (selection.Frames().Count() > 0) selection.SetCurrentFrame(static_cast<int32_t>(selection.Frames().At(0)));
}

// The window's frame selection with the layers its layer list (or its view) has chosen.
void ReadWindowSelection(AnimFrame& frame, OpWindow& window, FrameLayerSelection& selection) {
  window.GetFrameSelection(selection);
  if (LayerCmds(frame).GetWindowFrameSelection(&window, selection) != kStatusOk) window.GetViewSelection(selection);
}

}  // namespace

// The preselected class may be null. The document's data, the selection and the tools are gathered
// first, since the dialog needs them all.
void RunFilterDialog(AnimFrame& frame, uint32_t kind, const CLSID* preselect) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  Document* document = frame.GetActiveDocument();
  if (!window || !document || !document->Data() || kind >= kFilterKinds) return;
  FrameLayerSelection selection;
  ReadWindowSelection(frame, *window, selection);
  MakeFirstCurrent(selection);
  // Holds a reference to the data until the function returns, and so for as long as the dialog
  // uses it.
  const RefPtr<DocData> content(document->Data());
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(frame);
  DlgFilter dialog(frame.Catalog(), *content, static_cast<uint32_t>(document->Kind()),
                   frame.Settings().View_MultiFrameDraw, selection, kind, tools.Get(), preselect);
  if (dialog.Run(HWND()) != IDOK) return;
  FrameLayerSelection chosen;
  chosen = dialog.GetSelection();
  // The dialog may return other frames and layers than it was given, so the current ones are set
  // anew.
  MakeFirstCurrent(chosen);
  const PluginEntry* entry = frame.Catalog().entry(dialog.Current());
  if (!entry) return;
  const String name = entry->name;
  ParameterSet start;
  ParameterSet end;
  if (start.CopyFrom(entry->StartParams) != kStatusOk || end.CopyFrom(entry->EndParams) != kStatusOk) return;
  // The tools are captured a second time, so the filter gets their state after the dialog and not
  // the one from before it.
  RefPtr<ToolSet> applied(new ToolSet);
  applied->Capture(frame);
  ApplyFilter(*frame.Processor(), static_cast<int32_t>(document->GetId()), &name, dialog.Vary(), &start, &end,
              &chosen, applied.Get());
}

// Unlike a filter, this takes no frame or layer selection and uses only the start parameters.
void RunModifySelection(AnimFrame& frame, const CLSID* preselect) {
  Document* document = frame.GetActiveDocument();
  if (!document || !document->Data()) return;
  DlgModifySelection dialog(frame.Catalog(), static_cast<uint32_t>(document->Kind()), preselect);
  dialog.SetDocument(document->Data());
  if (dialog.AddPages(frame.GetHandle()) != IDOK) return;
  const ModifySelectionRecord& record = dialog.GetRecord();
  const PluginEntry* entry = frame.Catalog().entry(static_cast<int32_t>(record.index));
  if (!entry) return;
  const String name = entry->name;
  ParameterSet values;
  if (values.CopyFrom(entry->StartParams) != kStatusOk) return;
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(frame);
  ModifySelection(*frame.Processor(), static_cast<int32_t>(document->GetId()), &name, &values, tools.Get());
}

LRESULT OnFilterMenuItem(AnimFrame& frame, uint32_t id, uint32_t) {
  for (const FilterMenu& menu : kFilterMenus) {
    if (id < menu.first || id > menu.last) continue;
    int32_t index = PluginCatalog::kNoEntry;
    // The id's distance from the start of its range is the item's place: 16203 is place 3 in the
    // colour adjustment list. Items skipped for unreadable names still count, which keeps ids and
    // places in step.
    if (NthMenuPlugin(frame.Catalog(), id - menu.first, menu.category, index) != kStatusOk) return 1;
    // A local copy gives the dialog a pointer that stays valid while it runs.
    const CLSID clsid = frame.Catalog().entry(index)->clsid;
    RunFilterDialog(frame, menu.kind, &clsid);
  }
  return 1;
}

// The third argument is already the place in the list, so no id arithmetic is needed here.
LRESULT OnModifySelectionItem(AnimFrame& frame, uint32_t, uint32_t n) {
  int32_t index = PluginCatalog::kNoEntry;
  if (NthMenuPlugin(frame.Catalog(), n, kCategorySelectionFilter, index) != kStatusOk) return 1;
  const CLSID clsid = frame.Catalog().entry(index)->clsid;
  RunModifySelection(frame, &clsid);
  return 1;
}

void OnImageMove(AnimFrame& frame) { RunFilterDialog(frame, kDeformationsKind, &CLSID_BMPMoveCF); }

void OnSelectionModify(AnimFrame& frame) { RunModifySelection(frame, nullptr); }

// A transition needs two ends: a single selected frame 5 becomes frames 5 and 6, with 5 current.
// Larger selections keep their frames.
void MakeTransitionSelection(FrameLayerSelection& selection) {
  // The command is enabled only when the frame after a single one exists.
  if (selection.Frames().Count() == 1) selection.AddFrame(selection.Frames().At(0) + 1);
  // This comes after the added frame, though the first frame stays the same either way.
  MakeFirstCurrent(selection);
}

// Follows the filter dialog's course, but captures no tools and passes the start parameters as a
// plain array with its count.
void OnAnimationTransition(AnimFrame& frame) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  Document* document = frame.GetActiveDocument();
  if (!window || !document || !document->Data()) return;
  FrameLayerSelection selection;
  ReadWindowSelection(frame, *window, selection);
  MakeTransitionSelection(selection);
  const RefPtr<DocData> content(document->Data());
  DlgTransition dialog(frame.Catalog(), *content, selection);
  if (dialog.Run(frame.GetHandle()) != IDOK) return;
  FrameLayerSelection chosen;
  chosen = dialog.GetSelection();
  // The processor gets the dialog's selection with its first frame and layer current, the same
  // form the dialog was given.
  MakeFirstCurrent(chosen);
  const PluginEntry* entry = frame.Catalog().entry(dialog.Current());
  if (!entry) return;
  ApplyTransition(*frame.Processor(), static_cast<int32_t>(document->GetId()), entry->name, &chosen,
                  entry->StartParams.values(), entry->StartParams.count(), dialog.AllLayers(), dialog.FrameCount(),
                  dialog.FrameDelay().nanoseconds);
}
