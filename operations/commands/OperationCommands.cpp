/*
 * Registers the commands that become document operations. Those needing no more than a document
 * and its selection are rows of kOperations and share one handler, which makes the request,
 * captures the window's selection and submits it. Merging and deselecting have functions of their
 * own because they work out which frames or layers the request covers. The install function then
 * calls the image, frame and layer, call and plugin installers with the same processor and
 * submitter, so one call sets up all these groups.
 */
#include "operations/commands/OperationCommands.h"

#include <memory>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/CallCommands.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/FrameLayerCommands.h"
#include "operations/commands/ImageCommands.h"
#include "operations/commands/PluginCommands.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/history/UndoSteps.h"
#include "operations/layers/LayerCmds.h"
#include "operations/submission/DocOpSubmitter.h"

namespace {

// With kWindow the shared handler copies the window's selection into the request; otherwise the
// selection stays as MakeRequest left it.
enum class Selection { kWindow, kEmpty };

struct SimpleOperation {
  int32_t command;
  UINT code;
  const char* progressText;
  const char* undoName;
  Selection selection;
};

// A row holds the command number, the operation code, the progress text and the undo name. An
// operation that needs a parameter record cannot be a row, since the shared handler attaches none.
constexpr SimpleOperation kOperations[] = {
    {227, 2339, "Deleting layer", "Delete Layer", Selection::kWindow},
    {229, 2340, "Moving layer to top", "Move Layer to Top", Selection::kWindow},
    {230, 2342, "Moving layer up", "Move Layer Up", Selection::kWindow},
    {231, 2343, "Moving layer down", "Move Layer Down", Selection::kWindow},
    {232, 2341, "Moving layer to bottom", "Move Layer to Bottom", Selection::kWindow},
    {269, 2335, "Deleting frames", "Delete Frames", Selection::kWindow},
    {290, 2353, "Selecting all", "Selection Select All", Selection::kWindow},
    {292, 2355, "Inverting selection", "Invert Selection", Selection::kWindow},
    {298, 2359, "Creating floating selection", "Float Selection", Selection::kWindow},
    {299, 2360, "Defloating selection", "Defloat Selection", Selection::kWindow},
};

constexpr UINT kMergeLayers = 2331;
constexpr UINT kDeselect = 2354;

// The mode decides the layers: 0 takes all, 1 those shown, 2 those selected in the window. The
// frames come from the document's window in every mode, and without a window none are assigned.
Status SubmitMerge(DocOpSubmitter& submitter, CmdContext& context, int mode) {
  OpDocument* document = context.document.Get();
  if (!IsPicture(document)) {
    return kStatusInvalidArgument;
  }
  FrameServices& frame = context.processor.Frame();
  auto request = MakeRequest(*document, kMergeLayers, "Merging layers", "Merge Layers");
  RefPtr<OpWindow> window = WindowOfDocument(frame, *document);
  if (window) {
    FrameLayerSelection frames;
    window->GetFrameSelection(frames);
    request->selection.AssignFrames(frames);
    request->selection.SetCurrentFrame(frames.CurrentFrame());
  }
  RefPtr<DocData> content = document->Content();
  // The count test keeps count - 1 from wrapping to a huge unsigned index when there are no
  // layers; four layers give the range 0 to 3.
  if (mode == 0 && content->LayerCount() > 0) {
    request->selection.AddLayerRange(0, static_cast<uint32_t>(content->LayerCount() - 1));
  } else if (mode == 1) {
    for (int32_t i = 0; i < content->LayerCount(); ++i) {
      if (content->Layer(i).IsShown()) request->selection.AddLayer(static_cast<uint32_t>(i));
    }
  } else if (mode == 2) {
    FrameLayerSelection layers;
    // A failed read ends the command with its own status, and the request is dropped unsubmitted.
    const Status read = LayerCmds(frame).GetWindowFrameSelection(window.Get(), layers);
    if (read != kStatusOk) {
      return read;
    }
    request->selection.AssignLayers(layers);
  }
  return submitter.Submit(std::move(request));
}

// A non-zero flag replaces the frames by the ones the drawing setting says.
Status SubmitDeselect(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  // A command run without a variadic list counts as flag 0. Reading moves the list on, so the
  // value is fetched once and kept.
  const uintptr_t flag = context.call ? va_arg(*context.call, uintptr_t) : 0;
  if (!IsPicture(document)) {
    return kStatusInvalidArgument;
  }
  FrameServices& frame = context.processor.Frame();
  auto request = MakeRequest(*document, kDeselect, "Selecting none", "Selection Deselect");
  // The pointer field carries the flag as a plain number. No object stands behind it, so it must
  // not be dereferenced or counted as a reference.
  request->params = reinterpret_cast<RefObject*>(flag);
  CaptureWindowSelection(frame, *document, request->selection);
  RefPtr<OpWindow> window = WindowOfDocument(frame, *document);
  if (flag != 0 && window) {
    FrameLayerSelection frames;
    window->GetFrameSelection(frames);
    const uint32_t multiFrame = Preferences().View_MultiFrameDraw;
    FrameLayerSelection replaced;
    // Setting 0 takes the current frame, 1 the window's selected frames, any other value the whole
    // document: ten frames give the range 0 to 9.
    if (multiFrame == 0) {
      replaced.AddFrame(static_cast<uint32_t>(frames.CurrentFrame()));
    } else if (multiFrame == 1) {
      replaced.AssignFrames(frames);
    } else if (document->Content()->FrameCount() > 0) {
      replaced.AddFrameRange(0, static_cast<uint32_t>(document->Content()->FrameCount() - 1));
    }
    request->selection.AssignFrames(replaced);
    // The current frame still comes from the window, even when the frames were replaced by a
    // different set.
    request->selection.SetCurrentFrame(frames.CurrentFrame());
  }
  return submitter.Submit(std::move(request));
}

}  // namespace

void InstallOperationCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter) {
  for (const SimpleOperation& operation : kOperations) {
    // The row is copied into the handler, but the submitter is held by reference and must live as
    // long as the handler can be called.
    processor.SetHandler(operation.command, [&submitter, operation](CmdContext& context) {
      OpDocument* document = context.document.Get();
      if (!IsPicture(document)) {
        return kStatusInvalidArgument;
      }
      auto request = MakeRequest(*document, operation.code, operation.progressText, operation.undoName);
      if (operation.selection == Selection::kWindow) {
        CaptureWindowSelection(context.processor.Frame(), *document, request->selection);
      }
      return submitter.Submit(std::move(request));
    });
  }
  for (int mode = 0; mode < 3; ++mode) {
    // Commands 246, 247 and 248 become modes 0, 1 and 2. The mode is captured by value, as the
    // loop variable changes and then ends.
    processor.SetHandler(246 + mode,
                         [&submitter, mode](CmdContext& context) { return SubmitMerge(submitter, context, mode); });
  }
  processor.SetHandler(291, [&submitter](CmdContext& context) { return SubmitDeselect(submitter, context); });
  InstallImageCommands(processor, submitter);
  InstallFrameLayerCommands(processor, submitter);
  InstallCallCommands(processor, submitter);
  InstallPluginCommands(processor, submitter);
}
