// Accepting a finished operation's result on the UI thread: its working
// copy becomes the document's content (a drawing step exchanges only its
// tiles) and the replaced content becomes an undo step. The main frame adds
// the redraws of the operation's change kind.
#pragma once

#include <cstdint>

#include "operations/commands/DocCommandProcessor.h"

struct OperationResult {
  uint32_t documentId = 0;
  // The content the operation produced; for a drawing step only the tiles
  // and selection surface the stroke changed.
  RefPtr<DocData> working;
  // A content to take the place of the current one first, when the operation brought one.
  RefPtr<DocData> reference;
  FrameLayerSelection submitted;
  FrameLayerSelection after;
  FrameLayerSelection before;
  String name;
  String undoName;
  uint32_t opcode = 0;
  bool recordsUndo = true;
  bool drawing = false;
};

// 0; 0x30002 when the document is gone, whose result is then dropped.
Status CommitOperation(DocCommandProcessor& processor, OperationResult& result);
