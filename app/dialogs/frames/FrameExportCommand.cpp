/*
 * Runs the export dialog over the active animation and hands the frames it yields to the
 * processor. The start parameters are copied out of the catalogue first, edited in the dialog's
 * own sets and written back after an accepted run. The frames to export are worked out from the
 * dialog's mode together with the selection prepared here.
 */
#include "app/dialogs/frames/FrameExportCommand.h"

#include <optional>
#include <vector>

#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/files/PluginSaveOptions.h"
#include "app/dialogs/frames/DlgExportFrames.h"
#include "app/dialogs/frames/ExportOverwriteBox.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"

namespace {

// Every frame is written as a picture of its own.
constexpr uint32_t kBitmapKind = 1;

}  // namespace

void OnExportFrames(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  if (!document || !window || document->Kind() != DocKind::kAnimation || !document->Data()) return;
  RefPtr<DocData> content(document->Data());
  PluginCatalog& catalog = frame.Catalog();
  std::vector<ParameterSet> saved;
  if (catalog.CopyAllStartParams(saved) != kStatusOk) return;
  FrameLayerSelection selection;
  window->GetViewSelection(selection);
  // Read before the layers are replaced, because the same number is put back once the selection
  // covers the whole document.
  const int32_t currentLayer = selection.CurrentLayer();
  selection.AssignLayers(FrameLayerSelection());
  // The range includes its end, so five layers give 0 to 4. With no layers the unsigned end would
  // wrap to a huge number, hence the test.
  if (content->LayerCount() > 0) selection.AddLayerRange(0, static_cast<uint32_t>(content->LayerCount() - 1));
  selection.SetCurrentLayer(currentLayer);

  std::optional<PluginSaveOptions> options;
  // Declared before the dialog, which is given its address and so must go first; without a
  // progress manager the dialog gets null.
  if (ProgressManager* progress = frame.Progress()) options.emplace(catalog, *progress);
  DlgExportFrames dialog(&catalog, options ? &*options : nullptr);
  if (AddSaveTypes(dialog, catalog, kBitmapKind, String()).count == 0) return;
  dialog.SetFrames(selection, content);
  CopyParameterSets(dialog.Sets(), saved);
  // A cancelled dialog leaves the catalogue as the Options sheet left it.
  if (dialog.Run() == 0) return;
  FrameLayerSelection frames;
  ExportedFrames(static_cast<uint32_t>(dialog.Result().framesMode), selection,
                 static_cast<uint32_t>(content->FrameCount()), frames);
  CopyParameterSets(saved, dialog.Sets());
  const ExportFramesRecord choice = dialog.Result();
  ExportFrames(*frame.Processor(), static_cast<int32_t>(document->GetId()), &choice, &frames);
  catalog.StoreAllStartParams(saved);
}

OverwriteQuestion& ExportFramesQuestion() {
  static ExportOverwriteBox box;
  return box;
}
