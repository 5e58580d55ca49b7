// What a finished document operation means for the main frame: the change
// kind its commit keeps with the undo step (the low byte picks the redraw,
// 0x100 and 0x10000 are flags for the undo service), whether it records an
// undo step, and what the frame refreshes or completes afterwards.
#pragma once

#include <cstdint>

#include "operations/base/FrameServices.h"
#include "operations/base/OpDocument.h"
#include "operations/history/UndoState.h"

// The flags beside the redraw byte: the layers changed, the pixel format or
// the frames changed. The undo service reads them.
constexpr uint32_t kChangeLayers = 0x100;
constexpr uint32_t kChangeStructure = 0x10000;

enum class ResultFollowUp : uint8_t {
  None,
  // The windows' update with everything marked (UpdateDocumentWindows).
  UpdateWindows,
  // Canvases and views refreshed, then the windows' update.
  RefreshWindows,
  // Not a commit: the frame completes a save, a stroke or a dropped document.
  CompleteSave,
  CommitDrawing,
  OpenDroppedDocument,
};

struct OperationResult {
  uint32_t opcode;
  uint32_t changeKind;
  bool recordsUndo;
  ResultFollowUp followUp;
};

// Null for an opcode the frame does nothing with.
const OperationResult* FindOperationResult(uint32_t opcode);

// AddLayer changes more when it first had to convert the document to 32 bits
// per pixel; ImportFrames commits only when it imported a frame.
constexpr uint32_t kDocOpAddLayer = 2338;
constexpr uint32_t kDocOpImportFrames = 2345;
constexpr uint32_t kAddLayerConvertedKind = 0x10105;

// The redraw of a change kind, after its commit and after undoing or redoing
// its step.
void NotifyUndoStateChange(OpDocument& document, uint32_t changeKind, const UndoState& state);
// The selection a commit leaves reaches the document's windows: an
// animation's frames to each window, the layers to each window's layer
// selection, which for the active window is the Layers panel's.
void ApplySelection(FrameServices& frame, OpDocument& document, const FrameLayerSelection& selection);
// Every window marked changed, invalid and to be drawn now.
void UpdateDocumentWindows(OpDocument& document);
// The refresh a result's table row asks for after its commit.
void RefreshAfterCommit(OpDocument& document, ResultFollowUp followUp);
// A picture whose width or height changed has its windows fitted again.
bool ImageSizeChanged(uint32_t kind, const ImageInfo& before, const ImageInfo& after);
