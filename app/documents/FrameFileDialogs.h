// The document file dialogs as the frame's open and save paths ask for them:
// Save As for the document being saved, and File > Open submitting each chosen file.
#pragma once

#include "app/documents/FrameSaving.h"
#include "app/frame/AnimFrame.h"

class FrameSaveAsDialog final : public SaveAsDialog {
 public:
  explicit FrameSaveAsDialog(AnimFrame& frame) : m_frame(frame) {}
  bool Run(const Document& document, String& fileName, int32_t& plugin, ParameterSet& options) override;

 private:
  AnimFrame& m_frame;
};

void OnFileOpen(AnimFrame& frame);
