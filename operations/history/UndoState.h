// One undo step: the content it exchanges with the document's, the
// selections to show around it and its names. Owned by its history record
// from the moment the record is stored, freed when the record is discarded.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"

class UndoState {
 public:
  UndoState() = default;
  UndoState(const UndoState&) = delete;
  UndoState& operator=(const UndoState&) = delete;

  void ReleaseContents();

  // An operation step: the other content; a drawing step: the tiles and
  // selection surface the stroke replaced.
  RefPtr<DocData> content;
  FrameLayerSelection submitted;
  FrameLayerSelection after;
  FrameLayerSelection before;
  String name;      // the progress text
  String undoName;  // what the Edit menu shows
  uint32_t opcode = 0;
};
