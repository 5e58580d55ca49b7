/*
 * Builds and submits the layer and frame operations whose values come from the command's
 * arguments. A handler checks the document, makes a request with an operation code and its texts,
 * fills a new parameter record and passes both to SubmitWith. Handlers that start from
 * PictureRequest also carry the window's selection, while renaming a layer and clearing
 * transformations make their requests directly. The install function ties the handlers to their
 * command codes.
 */
#include "operations/commands/FrameLayerCommands.h"

#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/params/FrameParams.h"
#include "operations/params/LayerParams.h"
#include "operations/params/SelectionParams.h"

namespace {

constexpr UINT kChangeLayerName = 2332;
constexpr UINT kInsertFrames = 2333;
constexpr UINT kInsertDuplicateFrames = 2334;
constexpr UINT kMoveFrames = 2337;
constexpr UINT kAddLayer = 2338;
constexpr UINT kReverseFrameOrder = 2351;
constexpr UINT kClearSelectionTransforms = 2367;
// Layer and frame names hold at most this many characters.
constexpr int kNameLength = 39;

// The picture checks and the window's selection, which most rows share.
std::unique_ptr<DocOpRequest> PictureRequest(CmdContext& context, UINT code, const char* text, const char* undo) {
  OpDocument* document = context.document.Get();
  // A null result is how callers learn of the refusal; they must test it before using the request,
  // and answer kStatusInvalidArgument.
  if (!IsPicture(document)) {
    return nullptr;
  }
  auto request = MakeRequest(*document, code, text, undo);
  CaptureWindowSelection(context.processor.Frame(), *document, request->selection);
  return request;
}

// Adds one layer per command: the position comes from argument 0, the count is fixed.
Status SubmitAddLayer(DocOpSubmitter& submitter, CmdContext& context) {
  auto request = PictureRequest(context, kAddLayer, "Adding layer", "Add Layer");
  if (!request) return kStatusInvalidArgument;
  RefPtr<AddLayerParams> record(new AddLayerParams);
  record->position = static_cast<uint32_t>(context.args.Integer(0));
  record->count = 1;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Requires a document but not a picture. The layer to rename comes from argument 0, not from the
// window's selection, so it need not be the one current in the window.
Status SubmitChangeLayerName(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!document) {
    return kStatusInvalidArgument;
  }
  auto request = MakeRequest(*document, kChangeLayerName, "Changing layer name", "Change Layer Name");
  request->selection.SetCurrentLayer(static_cast<int32_t>(context.args.Integer(0)));
  RefPtr<LayerNameParams> record(new LayerNameParams);
  // A name of 50 characters loses its last 11.
  record->name = context.args[1].text.Left(kNameLength);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Serves both insert commands: the duplicate flag picks the operation code, the texts and whether
// a fourth argument is read.
Status SubmitInsertFrames(DocOpSubmitter& submitter, CmdContext& context, bool duplicate) {
  auto request = duplicate ? PictureRequest(context, kInsertDuplicateFrames, "Duplicating frames",
                                            "Insert Duplicate Frames")
                           : PictureRequest(context, kInsertFrames, "Inserting frames", "Insert Frames");
  if (!request) return kStatusInvalidArgument;
  RefPtr<FramesParams> record(new FramesParams);
  record->position = static_cast<uint32_t>(context.args.Integer(0));
  record->insertCount = static_cast<uint32_t>(context.args.Integer(1));
  record->delay = context.args.Integer(2);
  // A plain insertion has no source frame and marks that with -1; argument 3 is not read for it.
  record->duplicateSource = duplicate ? static_cast<int32_t>(context.args.Integer(3)) : -1;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// The arguments supply just the position; the request's selection is the one PictureRequest took
// from the window.
Status SubmitMoveFrames(DocOpSubmitter& submitter, CmdContext& context) {
  auto request = PictureRequest(context, kMoveFrames, "Moving frames", "Move Frames");
  if (!request) return kStatusInvalidArgument;
  RefPtr<FramesParams> record(new FramesParams);
  record->position = static_cast<uint32_t>(context.args.Integer(0));
  return SubmitWith(submitter, std::move(request), record.Get());
}

Status SubmitReverseFrames(DocOpSubmitter& submitter, CmdContext& context) {
  auto request = PictureRequest(context, kReverseFrameOrder, "Reversing frame order", "Reverse Frame Order");
  if (!request) return kStatusInvalidArgument;
  // This command reads no arguments, so the record goes out as constructed.
  RefPtr<ReverseFramesParams> record(new ReverseFramesParams);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Does not capture the window's selection: the request keeps the one MakeRequest gave it.
Status SubmitClearTransforms(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!IsPicture(document)) {
    return kStatusInvalidArgument;
  }
  auto request = MakeRequest(*document, kClearSelectionTransforms, "Clearing transformations",
                             "Clear SelectionTransformations");
  RefPtr<ClearTransformParams> record(new ClearTransformParams);
  return SubmitWith(submitter, std::move(request), record.Get());
}

}  // namespace

void InstallFrameLayerCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter) {
  // The two lambdas fix the duplicate flag, so that one function with three parameters fits a
  // table of two-parameter handlers.
  const SubmittingCommand handlers[] = {
      {CmdCode::AddLayer, SubmitAddLayer},
      {CmdCode::ChangeLayerName, SubmitChangeLayerName},
      {CmdCode::InsertFrames, [](DocOpSubmitter& s, CmdContext& c) { return SubmitInsertFrames(s, c, false); }},
      {CmdCode::InsertDuplicateFrames, [](DocOpSubmitter& s, CmdContext& c) { return SubmitInsertFrames(s, c, true); }},
      {CmdCode::MoveFrames, SubmitMoveFrames},
      {CmdCode::ReverseFrameOrder, SubmitReverseFrames},
      {CmdCode::ClearSelectionTransforms, SubmitClearTransforms},
  };
  InstallSubmitters(processor, submitter, handlers, std::size(handlers), false);
}
