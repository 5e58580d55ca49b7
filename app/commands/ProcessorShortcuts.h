// The keyboard shortcuts' records handed to the document command processor,
// which runs each as the menu command it names.
#pragma once

#include "framework/core/keys/ShortcutKeys.h"
#include "operations/commands/DocCommandProcessor.h"

class ProcessorShortcuts final : public ShortcutProcessor {
 public:
  explicit ProcessorShortcuts(DocCommandProcessor& processor) : m_processor(processor) {}

  Status Execute(CmdRecord* record, uint32_t mode) override { return m_processor.Execute(record, mode); }

 private:
  DocCommandProcessor& m_processor;
};
