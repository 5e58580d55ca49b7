#include "app/documents/FrameSaving.h"

#include "operations/commands/CmdCalls.h"
#include "operations/commands/SubmitterSteps.h"

Status SaveFile(DocCommandProcessor& processor, int32_t documentId, const String& target, int32_t plugin,
                const ParameterSet* options, uint32_t saveMode) {
  CmdRecord record = MakeCommand(kCmdSaveFile, documentId);
  return processor.Execute(&record, 5, reinterpret_cast<uintptr_t>(&target), uintptr_t{0},
                           static_cast<uintptr_t>(static_cast<uint32_t>(plugin)), reinterpret_cast<uintptr_t>(options),
                           static_cast<uintptr_t>(saveMode));
}

FrameSaving::FrameSaving(MDIFrame& frame, DocCommandProcessor& processor, DocOpSubmitter& submitter,
                         PluginCatalog& catalog, QuestionBox& boxes)
    : m_frame(frame), m_processor(processor), m_saver(processor, submitter, catalog, boxes, frame.GetHandle()) {}

void FrameSaving::Install() {
  m_processor.SetHandler(kCmdSaveFile, [this](CmdContext& context) { return Save(context); });
}

bool FrameSaving::RunSaveAs(const std::vector<ParameterSet>& startParams, String& formatName, int32_t& plugin) {
  return m_dialog && m_dialog->Run(startParams, formatName, plugin);
}

Status FrameSaving::SubmitSave(const SaveCommand& command) {
  if (!command.name) return kStatusInvalidArgument;
  return SaveFile(m_processor, command.documentId, *command.name, command.plugin, command.options, command.arg);
}

Status FrameSaving::Save(CmdContext& context) {
  // Only a call carries the target and the options.
  if (!context.call) return kStatusInvalidArgument;
  const String* target = CallPointer<const String>(context);
  va_arg(*context.call, uintptr_t);
  const auto plugin = static_cast<int32_t>(static_cast<uint32_t>(va_arg(*context.call, uintptr_t)));
  const ParameterSet* options = CallPointer<const ParameterSet>(context);
  const auto saveMode = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
  auto* bridge = dynamic_cast<DocumentBridge*>(context.document.Get());
  if (!bridge || !target || target->IsEmpty()) return kStatusInvalidArgument;
  Document& document = bridge->Doc();
  return m_saver.SaveDocument(plugin, options, *target, *bridge, document.GetPath(), document.ReloadAfterSave() != 0,
                              saveMode);
}
