/*
 * Turns four plug-in commands into submitted operations. Each handler reads its arguments from the
 * call, copies them into a parameter record, builds a request with its texts and selection, and
 * passes both to SubmitWith. Whatever can be refused early, such as a missing document, an unknown
 * plug-in or a failed copy, returns a status before anything is submitted. The frame export also
 * settles its file list and the overwrite questions first, so the submitted record carries a
 * finished plan.
 */
#include "operations/commands/PluginCommands.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/FrameworkStatus.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/base/OperationStatus.h"
#include "operations/base/OverwriteQuestion.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/files/ExportPlan.h"
#include "operations/params/FrameParams.h"
#include "operations/params/PluginParams.h"
#include "operations/params/RecordNames.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "platform/kernel.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr UINT kTransition = 2327;
constexpr UINT kApplyFilter = 2328;
constexpr UINT kModifySelection = 2329;
constexpr UINT kExportFrames = 2344;
constexpr int32_t kExportFramesCommand = 168;
constexpr char kAlreadyExists[] = "%s already exists.\n\nDo you want to replace it?";
// The display name as the texts carry it.
constexpr int kDisplayNameBytes = 200;

// The first name the kept instance reports, or 0x40002 when it reports none.
Status DisplayName(PluginCatalog& catalog, int32_t index, String& name) {
  PluginEntry* entry = catalog.entry(index);
  PluginNames names{};
  names.Clear();
  if (!entry || !entry->instance || FAILED(entry->instance->GetNames(&names))) {
    return kStatusFailed;
  }
  char text[kDisplayNameBytes + 1] = {};
  WideToMultiByte(text, names.names[0], kDisplayNameBytes);
  // The buffer is one byte longer than the limit, so the text ends properly even when the
  // conversion fills all 200 bytes.
  text[kDisplayNameBytes] = '\0';
  name = text;
  return kStatusOk;
}

String Formatted(const char* format, const String& name) {
  // The 64 spare bytes hold the fixed text: "Creating %s Transition" adds 20 characters, so a
  // 200-byte name needs 221 bytes with its terminator, out of 264.
  char text[kDisplayNameBytes + 64];
  snprintf(text, sizeof(text), format, name.c_str());
  return text;
}

Status ApplyTransition(DocOpSubmitter& submitter, CmdContext& context) {
  // Each va_arg moves the list on, so the reads must keep the order and the types the caller
  // passed. All are taken before the first check.
  const char* progId = va_arg(*context.call, const char*);
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  const ParamValue* values = CallPointer<const ParamValue>(context);
  const int32_t count = va_arg(*context.call, int32_t);
  const auto rebuild = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const auto frames = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const uint32_t low = va_arg(*context.call, uint32_t);
  const uint32_t high = va_arg(*context.call, uint32_t);
  OpDocument* document = context.document.Get();
  if (!document || !selection || !progId) return kStatusInvalidArgument;
  RefPtr<TransitionParams> record(new TransitionParams);
  // The values first: without them there is nothing to submit.
  if (count > 0 && record->values.Assign(values, count) != kStatusOk) return kStatusOutOfMemory;
  PluginCatalog& catalog = context.processor.Frame().Catalog();
  int32_t index = -1;
  const Status found = catalog.FindByName(&index, progId, kCategoryTransition);
  if (found != kStatusOk) return found;
  String name;
  // An entry without an instance fails here too, before a request exists.
  if (DisplayName(catalog, index, name) != kStatusOk) return kStatusFailed;
  record->selection = *selection;
  record->frameCount = frames;
  record->rebuildFrames = rebuild;
  // The halves join into one signed 64-bit value: high 1 and low 5 give 4294967301, and both
  // halves 0xFFFFFFFF give -1.
  record->delay = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
  record->pluginName = progId;
  record->content = document->Content();
  auto request = MakeRequest(*document, kTransition, Formatted("Creating %s Transition", name).c_str(),
                             Formatted("%s Transition", name).c_str());
  request->selection = *selection;
  return SubmitWith(submitter, std::move(request), record.Get());
}

Status ApplyFilter(DocOpSubmitter& submitter, CmdContext& context) {
  const String* progId = CallPointer<const String>(context);
  const auto vary = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  const ParameterSet* start = CallPointer<const ParameterSet>(context);
  const ParameterSet* end = CallPointer<const ParameterSet>(context);
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  ToolSet* tools = CallPointer<ToolSet>(context);
  OpDocument* document = context.document.Get();
  if (!document || !progId || !selection) return kStatusInvalidArgument;
  RefPtr<FilterParams> record(new FilterParams);
  // Both parameter sets are optional; a null one leaves the record's own set as it was
  // constructed.
  if ((start && record->startValues.CopyFrom(*start) != kStatusOk) ||
      (end && record->endValues.CopyFrom(*end) != kStatusOk)) {
    return kStatusOutOfMemory;
  }
  record->pluginName = *progId;
  record->vary = vary;
  record->tools.Set(tools);
  // The history gets 1 only when vary is set and at least two frames are selected. With vary set
  // and a single frame it gets 0, while the record keeps vary as passed.
  FrameServices& frame = context.processor.Frame();
  // A history that cannot take the entry does not stop the filter.
  frame.RecordRecentFilter(*progId, record->startValues, record->endValues, tools,
                           vary && selection->Frames().Count() >= 2 ? 1 : 0);
  PluginCatalog& catalog = frame.Catalog();
  int32_t index = -1;
  // The lookup comes after the recent entry was offered, so that entry does not depend on its
  // outcome.
  const Status found = catalog.FindByName(&index, progId->c_str(), kCategoryFilterMenus);
  if (found != kStatusOk) return found;
  String name;
  if (DisplayName(catalog, index, name) != kStatusOk) return kStatusFailed;
  auto request = MakeRequest(*document, kApplyFilter, name.c_str(), name.c_str());
  request->selection = *selection;
  return SubmitWith(submitter, std::move(request), record.Get());
}

// The name is passed on without a catalogue lookup, and the texts are fixed. The call brings no
// selection, so the request takes the one shown in a window of the document.
Status ModifySelection(DocOpSubmitter& submitter, CmdContext& context) {
  const String* progId = CallPointer<const String>(context);
  const ParameterSet* values = CallPointer<const ParameterSet>(context);
  ToolSet* tools = CallPointer<ToolSet>(context);
  OpDocument* document = context.document.Get();
  if (!document || !progId) return kStatusInvalidArgument;
  RefPtr<ModifySelectionParams> record(new ModifySelectionParams);
  if (values && record->values.CopyFrom(*values) != kStatusOk) return kStatusOutOfMemory;
  record->pluginName = *progId;
  record->tools.Set(tools);
  auto request = MakeRequest(*document, kModifySelection, "Modifying selection", "Modify Selection");
  request->steps = 2;
  CaptureWindowSelection(context.processor.Frame(), *document, request->selection);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// Existing files are asked about here, on the UI thread, before anything runs.
Status AskAboutExistingFiles(std::vector<ExportEntry>& plan, OverwriteQuestion* question) {
  bool replaceAll = false;
  // Starting with skipAll set means a null question is never dereferenced: every existing file is
  // passed over before the switch is reached.
  bool skipAll = question == nullptr;
  for (ExportEntry& entry : plan) {
    // The missing-file test stands before the skipAll test, so skipping touches existing files
    // only. With a and c present and b missing, answering kNoAll at a clears write for a and c,
    // while b is still written.
    if (replaceAll || GetFileAttributesA(entry.file.c_str()) == INVALID_FILE_ATTRIBUTES) {
      continue;
    }
    if (skipAll) {
      entry.write = false;
      continue;
    }
    String text;
    text.Format(kAlreadyExists, entry.file);
    switch (question->AskReplace(text)) {
      // A single yes leaves the entry's write flag as the plan set it and asks again at the next
      // existing file.
      case OverwriteQuestion::kYes:
        break;
      case OverwriteQuestion::kYesAll:
        replaceAll = true;
        break;
      case OverwriteQuestion::kNoAll:
        skipAll = true;
        entry.write = false;
        break;
      case OverwriteQuestion::kNo:
        entry.write = false;
        break;
      case OverwriteQuestion::kCancel:
        // Flags already cleared need no undoing, as the caller gives up the whole record on this
        // status.
        return kStatusCancelled;
    }
  }
  return kStatusOk;
}

// The base name arrives as UTF-16; a name too long for the record is refused, never cut.
Status ExportFrames(DocOpSubmitter& submitter, CmdContext& context, OverwriteQuestion* question) {
  const ExportFramesRecord* choice = CallPointer<const ExportFramesRecord>(context);
  const FrameLayerSelection* selection = CallPointer<const FrameLayerSelection>(context);
  OpDocument* document = context.document.Get();
  if (!document || document->Kind() != kDocKindAnimation || !choice || !selection) return kStatusInvalidArgument;
  // The plan is made from the content as it is now.
  if (document->Busy() || submitter.HasRunning(document->Id())) return kStatusDocumentBusy;
  RefPtr<ExportFramesParams> record(new ExportFramesParams);
  // One zeroed element more than the record's array ends the text even when every element of
  // baseName is used.
  WCHAR wide[std::size(choice->baseName) + 1] = {};
  std::copy(std::begin(choice->baseName), std::end(choice->baseName), wide);
  // Four bytes for each UTF-16 unit leave the conversion room, so the decision about length falls
  // to CopyBaseName.
  char name[std::size(choice->baseName) * 4] = {};
  WideToMultiByte(name, wide, static_cast<int>(sizeof(name)));
  const Status copied = CopyBaseName(record->baseName, name);
  if (copied != kStatusOk) return copied;
  PluginCatalog& catalog = context.processor.Frame().Catalog();
  // Settings and extension both go by the filter index, and a failure of either ends the export
  // before a plan is built.
  const Status current = catalog.CurrentParams(choice->filterIndex, nullptr, record->filterSettings);
  if (current != kStatusOk) return current;
  String extension;
  const Status named = catalog.ExportExtension(choice->filterIndex, extension);
  if (named != kStatusOk) return named;
  record->useFrameNames = choice->useFrameNames;
  record->filterIndex = choice->filterIndex;
  // Frame names need no flags; otherwise the base name and the numbering are always switched on
  // together.
  const uint32_t mode = choice->useFrameNames ? 0 : kExportBaseName | kExportNumbered;
  record->plan = BuildExportPlan(*document->Content(), *selection, extension, mode, record->baseName,
                                 Preferences().ExportFrames_MinFrameNumChars);
  // Asked only after the checks and lookups above, so nobody answers questions for an export they
  // have already refused. Entries the user declines stay in the plan with write cleared.
  const Status asked = AskAboutExistingFiles(record->plan, question);
  if (asked != kStatusOk) return asked;
  auto request = MakeRequest(*document, kExportFrames, "Exporting frames", "");
  request->selection = *selection;
  // One progress step for each selected frame and at least one: 5 frames give 5, an empty list
  // gives 1.
  request->steps = static_cast<uint32_t>(std::max(selection->Frames().Count(), 1));
  return SubmitWith(submitter, std::move(request), record.Get());
}

}  // namespace

void InstallPluginCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter, OverwriteQuestion* question) {
  const SubmittingCommand handlers[] = {{280, ApplyTransition}, {281, ApplyFilter}, {296, ModifySelection}};
  // The last argument is true because all three handlers read the call's argument list and cannot
  // run without it.
  InstallSubmitters(processor, submitter, handlers, std::size(handlers), true);
  // Installed apart from the table because its function also needs the question, which the table's
  // signature has no place for; it therefore checks the call itself. The submitter and the
  // question must outlive the handler.
  processor.SetHandler(kExportFramesCommand, [&submitter, question](CmdContext& context) {
    return context.call ? ExportFrames(submitter, context, question) : kStatusInvalidArgument;
  });
}
