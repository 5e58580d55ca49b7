/*
 * Reads the arguments of commands out of the call's va_list and turns each command into an
 * operation request. InstallCallCommands registers the handlers by command code. A handler reads
 * its arguments in the caller's order, checks the document and the pointers it needs, makes a
 * request, fills in the selection and, for most operations, a parameter record, then submits. A
 * refused check returns kStatusInvalidArgument before a request exists. The selection comes either
 * from the caller or from CaptureWindowSelection, and several commands can share a handler that
 * branches on the record's code.
 */
#include "operations/commands/CallCommands.h"

#include <algorithm>

#include "framework/core/base/Array.h"
#include "operations/base/AdoptRef.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/params/FrameParams.h"
#include "operations/params/LayerParams.h"
#include "operations/params/PrinterDcParams.h"
#include "operations/params/SelectionParams.h"

namespace {

// Operation numbers for MakeRequest, a separate range from the command codes in the table at the
// end: command 271, for example, submits operation 2335.
constexpr UINT kDeleteFrames = 2335;
constexpr UINT kCopyFrames = 2336;
constexpr UINT kMoveFrames = 2337;
constexpr UINT kChangeFrameDelays = 2347;
constexpr UINT kChangeFrameNames = 2348;
constexpr UINT kSlideLayers = 2349;
constexpr UINT kCopyMoveLayers = 2352;
constexpr UINT kResizeSelection = 2356;
constexpr UINT kFeatherSelection = 2357;
constexpr UINT kMoveSelection = 2361;
constexpr UINT kRotateSelection = 2362;
constexpr UINT kSkewSelection = 2363;
constexpr UINT kCutSelection = 2364;
constexpr UINT kCopySelection = 2365;
constexpr UINT kPasteSelection = 2366;
constexpr UINT kImportFrames = 2345;
constexpr UINT kInsertSpecial = 2346;
constexpr UINT kCutFramesToClip = 2368;
constexpr UINT kCopyFramesToClip = 2369;
constexpr UINT kPasteFramesFromClip = 2370;
constexpr UINT kSaveSelection = 2374;
constexpr UINT kLoadSelection = 2375;
constexpr UINT kPrint = 2316;
// Longest frame name kept, in the units of String::Left; a longer name is cut, not refused.
constexpr int kNameLength = 39;

// What a handler demands of its document: a picture as IsPicture judges it, or strictly a document
// of the animation kind.
enum class Check { kPicture, kAnimation };

// Handlers dereference the document right after this check, so it must fail on null. The animation
// branch tests for that itself; the picture branch hands the pointer to IsPicture as it is and
// relies on its answer.
bool Passes(OpDocument* document, Check check) {
  return check == Check::kAnimation ? document && document->Kind() == kDocKindAnimation : IsPicture(document);
}

// A null list adds nothing and leaves the selection as it was, so callers need no null test of
// their own. Frames are added in list order.
void AddFrames(const U32Array* frames, FrameLayerSelection& selection) {
  for (int32_t i = 0; frames && i < frames->GetCount(); ++i) {
    selection.AddFrame(frames->GetAt(i));
  }
}

// The frames to delete travel in the request's selection, so no parameter record is needed and the
// request goes straight to the submitter. A null list is not refused here; it gives a request with
// no frames added.
Status DeleteFrameList(DocOpSubmitter& submitter, CmdContext& context) {
  const U32Array* frames = CallPointer<const U32Array>(context);
  if (!Passes(context.document.Get(), Check::kAnimation)) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kDeleteFrames, "Deleting frames", "Delete Frames");
  AddFrames(frames, request->selection);
  return submitter.Submit(std::move(request));
}

// Arguments are position, layer and source document. Each va_arg stands in its own statement
// because the order of evaluation inside one expression or argument list is not fixed, and a
// swapped read would exchange the values.
Status CopyFrames(DocOpSubmitter& submitter, CmdContext& context) {
  const auto position = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const auto layer = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  DocData* source = CallPointer<DocData>(context);
  if (!Passes(context.document.Get(), Check::kPicture) || !source) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kCopyFrames, "Copying frames", "Copy Frames");
  // The call carries no selection for this command, so the one in the main frame's window is
  // captured at the moment of submission.
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  RefPtr<FramesParams> record(new FramesParams);
  record->source.Set(source);
  record->position = position;
  record->layerPosition = layer;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Shares FramesParams with CopyFrames but fills in only the position, which here is the move's
// target; source and layerPosition keep the record's defaults. The frames being moved are in the
// selection.
Status MoveFrameList(DocOpSubmitter& submitter, CmdContext& context) {
  const U32Array* frames = CallPointer<const U32Array>(context);
  const auto target = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  if (!Passes(context.document.Get(), Check::kPicture)) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kMoveFrames, "Moving frames", "Move Frames");
  AddFrames(frames, request->selection);
  RefPtr<FramesParams> record(new FramesParams);
  record->position = target;
  return SubmitWith(submitter, std::move(request), record.Get());
}

Status ChangeFrameDelays(DocOpSubmitter& submitter, CmdContext& context) {
  const U32Array* frames = CallPointer<const U32Array>(context);
  RefPtr<FrameDelayParams> record(new FrameDelayParams);
  // The command code itself becomes the mode, so 274 to 277 reach the operation as four different
  // ways to change a delay. Renumbering these commands would change the meaning of the record.
  record->mode = static_cast<uint32_t>(context.record.code);
  // Only 277 passes a double. Reading it as an integer, or the other codes' halves as a double, is
  // undefined behavior, so this branch must agree with ScaleFrameDelays and ChangeFrameDelays on
  // the calling side.
  if (record->mode == 277) {
    record->factor = va_arg(*context.call, double);
  } else {
    const uint32_t low = va_arg(*context.call, uint32_t);
    const uint32_t high = va_arg(*context.call, uint32_t);
    // The low half comes first. A delay of 5000000000 arrives as low 705032704 and high 1, and 1 *
    // 4294967296 + 705032704 restores it. The high half is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined; the final cast brings back a negative sign.
    record->value = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
  }
  if (!Passes(context.document.Get(), Check::kAnimation)) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kChangeFrameDelays, "Changing frame delays", "Change Frame Delays");
  AddFrames(frames, request->selection);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Unlike the plain frame lists above, the frames come as a full selection, which is dereferenced
// and therefore must not be null.
Status ChangeFrameNames(DocOpSubmitter& submitter, CmdContext& context) {
  const FrameLayerSelection* frames = CallPointer<const FrameLayerSelection>(context);
  const char* name = va_arg(*context.call, const char*);
  if (!Passes(context.document.Get(), Check::kAnimation) || !frames) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kChangeFrameNames, "Changing frame names", "Change Frame Names");
  request->selection = *frames;
  RefPtr<FrameNamesParams> record(new FrameNamesParams);
  // A null name becomes an empty one. A name of 45 characters keeps its first 39 and the command
  // still goes through.
  record->name = String(name ? name : "").Left(kNameLength);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// The offset is signed and is read as int32_t, just as the caller passes it, without the widening
// used for unsigned values.
Status SlideLayers(DocOpSubmitter& submitter, CmdContext& context) {
  const auto offset = static_cast<int32_t>(va_arg(*context.call, int32_t));
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  if (!Passes(context.document.Get(), Check::kAnimation) || !selection) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kSlideLayers, "Sliding layers", "Slide Layers");
  request->selection = *selection;
  // One progress step for each selected frame, but at least one: five frames give 5 steps, and a
  // selection that lists no frames gives 1 instead of 0.
  request->steps = static_cast<uint32_t>(std::max(selection->Frames().Count(), 1));
  RefPtr<SlideLayersParams> record(new SlideLayersParams);
  record->offset = offset;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Copying and moving are the same operation number, so the copy flag in the record is what tells
// them apart for the operation; here it also picks the texts. The flag is the last argument, after
// the selection.
Status CopyMoveLayers(DocOpSubmitter& submitter, CmdContext& context) {
  const auto target = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  const auto copy = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  if (!Passes(context.document.Get(), Check::kPicture) || !selection) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kCopyMoveLayers, copy ? "Copying layers" : "Moving layers",
                             copy ? "Copy layers" : "Move Layers");
  request->selection = *selection;
  RefPtr<LayerCopyMoveParams> record(new LayerCopyMoveParams);
  record->target = target;
  record->copy = copy;
  return SubmitWith(submitter, std::move(request), record.Get());
}

Status FeatherSelection(DocOpSubmitter& submitter, CmdContext& context) {
  const int32_t amount = va_arg(*context.call, int32_t);
  if (!Passes(context.document.Get(), Check::kPicture)) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kFeatherSelection, "Feathering selection", "Feather Selection");
  // As with CopyFrames, the caller sends no selection, only the amount, so the window's current
  // one is used.
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  RefPtr<FeatherParams> record(new FeatherParams);
  record->amount = amount;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// 293, 300, 301 and 302: the record is built here from the tracker's state.
Status TransformSelection(DocOpSubmitter& submitter, CmdContext& context) {
  const auto floatFlag = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const SelTransformState* state = CallPointer<const SelTransformState>(context);
  const ColorValue* fill = CallPointer<const ColorValue>(context);
  const int32_t code = context.record.code;
  // Only 300 passes two more documents, the reference first and then the working one. The other
  // three codes end after the fill color, and reading past the last argument is undefined, so both
  // reads depend on the code.
  DocData* reference = code == 300 ? CallPointer<DocData>(context) : nullptr;
  DocData* working = code == 300 ? CallPointer<DocData>(context) : nullptr;
  if (!Passes(context.document.Get(), Check::kPicture) || !state || !fill) return kStatusInvalidArgument;
  struct Texts {
    UINT operation;
    const char* text;
    const char* undo;
  };
  // Whatever is not 293, 300 or 301 counts as a skew. A further code routed to this handler would
  // need its own branch here, or it would run as operation 2363.
  const Texts texts = code == 293   ? Texts{kResizeSelection, "Resizing selection", "Resize Selection"}
                      : code == 300 ? Texts{kMoveSelection, "Moving selection", "Move Selection"}
                      : code == 301 ? Texts{kRotateSelection, "Rotating selection", "Rotate Selection"}
                                    : Texts{kSkewSelection, "Skewing selection", "Skew Selection"};
  auto request = MakeRequest(*context.document, texts.operation, texts.text, texts.undo);
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  // Both are null for the resize, rotate and skew commands. A move with a null document is not
  // refused here either, so the request may carry null in both places.
  request->working.Set(working);
  request->reference.Set(reference);
  RefPtr<SelTransformParams> record(new SelTransformParams);
  record->floatFlag = floatFlag;
  // State and fill are assigned by value into the new record, so the record does not point at the
  // caller's two structures.
  record->state = *state;
  record->fill = *fill;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// 304, 305 and 306 with the record their caller built.
Status ClipboardSelection(DocOpSubmitter& submitter, CmdContext& context) {
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  ColorParams* record = CallPointer<ColorParams>(context);
  const int32_t code = context.record.code;
  // The flag exists only in the cut command's call. Copy and paste stop after the record, so for
  // them nothing more may be read.
  const auto toClipboard = code == 304 ? static_cast<uint32_t>(va_arg(*context.call, uintptr_t)) : 0;
  if (!Passes(context.document.Get(), Check::kPicture) || !selection || !record) return kStatusInvalidArgument;
  auto request = code == 304   ? MakeRequest(*context.document, kCutSelection, "Cutting selection", "Cut Selection")
                 : code == 305 ? MakeRequest(*context.document, kCopySelection, "Copying selection", "Copy Selection")
                               : MakeRequest(*context.document, kPasteSelection, "Pasting selection", "Paste Selection");
  request->selection = *selection;
  // This writes into the caller's own record, not a private one. For 305 and 306 the field is left
  // as the caller set it.
  if (code == 304) record->toClipboard = toClipboard;
  return SubmitWith(submitter, std::move(request), record);
}

// 309 stores or saves the selection, 310 recalls or loads it; a flag above 0 means a file.
Status StoreSelection(DocOpSubmitter& submitter, CmdContext& context) {
  const char* name = va_arg(*context.call, const char*);
  const auto toFile = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const bool save = context.record.code == 309;
  // Saving passes two arguments and loading three, so the option may be read only for 310.
  const auto option = save ? 0 : static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  if (!Passes(context.document.Get(), Check::kPicture)) return kStatusInvalidArgument;
  const bool file = toFile > 0;
  std::unique_ptr<DocOpRequest> request;
  RefPtr<OpParams> record;
  if (save) {
    request = MakeRequest(*context.document, kSaveSelection, file ? "Saving selection" : "Storing selection",
                          file ? "Save Selection" : "Store Selection");
    auto* saved = new SaveSelectionParams;
    // The record takes hold of the new object at once through its base type, while the typed
    // pointer stays behind just to fill in the fields. The load branch works the same way.
    record.Set(saved);
    saved->name = name ? name : "";
    // The number is stored as it came, not reduced to 0 or 1; the texts above use the same test
    // for a value above 0.
    saved->toFile = toFile;
  } else {
    request = MakeRequest(*context.document, kLoadSelection, file ? "Loading selection" : "Recalling selection",
                          file ? "Load Selection" : "Recall Selection");
    auto* loaded = new LoadSelectionParams;
    record.Set(loaded);
    loaded->name = name ? name : "";
    loaded->fromFile = toFile;
    loaded->option = option;
  }
  return SubmitWith(submitter, std::move(request), record.Get());
}

// The printer record is built by the caller and submitted as it is; only the selection is added
// here, from the window.
Status Print(DocOpSubmitter& submitter, CmdContext& context) {
  PrinterDcParams* record = CallPointer<PrinterDcParams>(context);
  if (!Passes(context.document.Get(), Check::kPicture) || !record) return kStatusInvalidArgument;
  auto request = MakeRequest(*context.document, kPrint, "Printing", "");
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  return SubmitWith(submitter, std::move(request), record);
}

// 167 and 169: the list's images go in at the position, into the layer.
Status InsertFileList(DocOpSubmitter& submitter, CmdContext& context) {
  FileList* files = CallPointer<FileList>(context);
  const auto position = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const auto layer = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  if (!Passes(context.document.Get(), Check::kAnimation) || !files) return kStatusInvalidArgument;
  const bool import = context.record.code == 167;
  auto request = import ? MakeRequest(*context.document, kImportFrames, "Importing frames", "Import Frames")
                        : MakeRequest(*context.document, kInsertSpecial, "Inserting", "Insert Special");
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  // An import counts three steps for each file and one more, so 4 files give 3 * 4 + 1 = 13 steps
  // and an empty list gives 1. The special insert has 3 steps whatever the length of the list.
  request->steps = import ? static_cast<uint32_t>(3 * files->Count() + 1) : 3;
  RefPtr<ImportFramesParams> record(new ImportFramesParams);
  record->files.Set(files);
  record->insertPosition = position;
  record->layer = layer;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// 175 to 177 take over the one reference their caller gave with the record.
Status FramesClipboard(DocOpSubmitter& submitter, CmdContext& context) {
  // The call's first value is not used, but it has to be read to reach the record that follows it.
  va_arg(*context.call, uintptr_t);
  // Adopted before the checks below, so an early return still gives the caller's reference back
  // instead of leaking the record.
  RefPtr<CommandParams> record = AdoptRef(CallPointer<CommandParams>(context));
  const int32_t code = context.record.code;
  // Only the cut command passes a third argument. It is read even when the record is null, and
  // stored only when there is one to hold it.
  if (code == 175) {
    const auto stored = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
    if (record) record->value = stored;
  }
  if (!Passes(context.document.Get(), Check::kPicture) || !record) return kStatusInvalidArgument;
  auto request = code == 175   ? MakeRequest(*context.document, kCutFramesToClip, "Cutting frames", "Cut Frames")
                 : code == 176 ? MakeRequest(*context.document, kCopyFramesToClip, "Copying frames", "Copy Frames")
                               : MakeRequest(*context.document, kPasteFramesFromClip, "Pasting frames", "Paste Frames");
  CaptureWindowSelection(context.processor.Frame(), *context.document, request->selection);
  return SubmitWith(submitter, std::move(request), record.Get());
}

}  // namespace

// Ties each command code to its handler. A handler shared by several codes decides from the code
// how many arguments to read, so a code added here must have a caller whose argument list matches
// that handler's branch.
void InstallCallCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter) {
  const SubmittingCommand handlers[] = {
      {167, InsertFileList},     {169, InsertFileList},     {175, FramesClipboard},    {176, FramesClipboard},
      {177, FramesClipboard},    {254, CopyMoveLayers},     {268, CopyFrames},         {271, DeleteFrameList},    {272, MoveFrameList},      {274, ChangeFrameDelays},
      {275, ChangeFrameDelays},  {276, ChangeFrameDelays},  {277, ChangeFrameDelays},  {278, ChangeFrameNames},
      {285, SlideLayers},        {293, TransformSelection}, {294, FeatherSelection},   {300, TransformSelection},
      {301, TransformSelection}, {302, TransformSelection}, {304, ClipboardSelection}, {305, ClipboardSelection},
      {306, ClipboardSelection}, {309, StoreSelection},     {310, StoreSelection},     {314, Print},
  };
  InstallSubmitters(processor, submitter, handlers, std::size(handlers), true);
}
