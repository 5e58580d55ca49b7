// One document operation in flight: its document, the working copy it
// writes into, the selections and names it is committed with, its progress
// task and, once it ran, its result. It crosses to the operation thread and
// back as one reference in a message parameter.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "operations/base/OpDocument.h"
#include "operations/progress/ProgressOwner.h"

// Posted to the main frame window when an operation ended: wParam the code,
// lParam the task, whose reference the handler adopts.
constexpr UINT MsgDocOpDone = 2314;
// A drawing step commits by exchanging its tiles.
constexpr uint32_t kDocOpDrawOperation = 2330;

class DocOpTask : public RefObject {
 public:
  RefPtr<OpDocument> document;
  RefPtr<DocData> working;
  // The content that takes the place of the current one at the commit, when the operation brings one.
  RefPtr<DocData> reference;
  ProgressOwner* owner = nullptr;
  RefPtr<ProgressTask> progress;
  // The parameter record, kept for the commit where the code says so.
  RefPtr<RefObject> params;
  FrameLayerSelection submitted;
  FrameLayerSelection after;
  FrameLayerSelection before;
  String name;
  String undoName;
  uint32_t opcode = 0;
  bool recordsUndo = true;

  Status result = kStatusOk;
  bool cancelled = false;
};
