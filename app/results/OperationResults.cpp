/*
 * Looks up what a finished operation's opcode means for the main frame, then carries out the
 * redraw, selection and refresh on the document's windows. A table row supplies the change kind
 * for NotifyUndoStateChange and the follow-up for RefreshAfterCommit. The functions keep no state
 * between calls: the table is constant, and they work on the document passed in.
 */
#include "app/results/OperationResults.h"

#include <algorithm>
#include <array>
#include <vector>

#include "operations/layers/LayerCmds.h"

namespace {

using enum ResultFollowUp;

// Redraw bytes of a change kind.
constexpr uint32_t kRedrawBothSelections = 1;
// One range from the lowest to the highest frame of both selections, so the frames between them
// are redrawn too.
constexpr uint32_t kRedrawFrameSpan = 2;

// The columns are opcode, change kind, whether undo is recorded, and follow-up. A kind combines a
// redraw byte with flags: 0x10105 is redraw 5 with kChangeLayers and kChangeStructure. Opcodes
// must stay unique, because the lookup stops at the first match.
constexpr std::array kResults = {
    OperationResult{2307, 0, false, CompleteSave},           // SaveFile
    OperationResult{2316, 5, false, None},                   // Print
    OperationResult{2324, 5, true, RefreshWindows},          // ChangeImageSize
    OperationResult{2325, 5, true, RefreshWindows},          // ResizeImage
    OperationResult{2326, 0x10105, true, UpdateWindows},     // ChangeColorDepth
    OperationResult{2327, 3, true, None},                    // Transition
    OperationResult{2328, 1, true, None},                    // ApplyFilter
    OperationResult{2329, 5, true, None},                    // ModifySelection
    OperationResult{2330, 0, true, CommitDrawing},           // DrawOperation
    OperationResult{2331, 0x105, true, None},                // MergeLayers
    OperationResult{2332, 0x100, true, None},                // ChangeLayerName
    OperationResult{2333, 3, true, None},                    // InsertFrames
    OperationResult{2334, 3, true, None},                    // InsertDuplicateFrames
    OperationResult{2335, 3, true, None},                    // DeleteFrames
    OperationResult{2336, 3, true, None},                    // CopyFrames
    OperationResult{2337, 2, true, None},                    // MoveFrames
    OperationResult{kDocOpAddLayer, 0x100, true, None},      // AddLayer
    OperationResult{2339, 0x105, true, None},                // DeleteLayer
    OperationResult{2340, 0x105, true, None},                // MoveLayerToTop
    OperationResult{2341, 0x105, true, None},                // MoveLayerToBottom
    OperationResult{2342, 0x105, true, None},                // MoveLayerUp
    OperationResult{2343, 0x105, true, None},                // MoveLayerDown
    OperationResult{kDocOpImportFrames, 0x10103, true, RefreshWindows},
    OperationResult{2346, 0x10103, true, RefreshWindows},    // InsertSpecial
    OperationResult{2347, 4, true, UpdateWindows},           // ChangeFrameDelays
    OperationResult{2348, 4, true, None},                    // ChangeFrameNames
    OperationResult{2349, 0x10105, true, None},              // SlideLayers
    OperationResult{2350, 0x105, true, None},                // ChangeLayerAttributes
    OperationResult{2351, 2, true, None},                    // ReverseFrameOrder
    OperationResult{2352, 0x105, true, None},                // CopyMoveLayers
    OperationResult{2353, 1, true, None},                    // the selection operations
    OperationResult{2354, 1, true, None},
    OperationResult{2355, 1, true, None},
    OperationResult{2356, 1, true, None},
    OperationResult{2357, 1, true, None},
    OperationResult{2359, 1, true, None},
    OperationResult{2360, 1, true, None},
    OperationResult{2361, 1, true, None},
    OperationResult{2362, 1, true, None},
    OperationResult{2363, 1, true, None},
    OperationResult{2364, 1, true, None},
    OperationResult{2365, 0, false, None},                   // CopySelection
    OperationResult{2366, 1, true, None},
    OperationResult{2367, 5, true, None},                    // ClearSelectionTransforms
    OperationResult{2368, 2, true, None},                    // CutFramesToClip
    OperationResult{2369, 2, false, None},                   // CopyFramesToClip
    OperationResult{2370, 2, true, None},                    // PasteFramesFromClip
    OperationResult{2371, 0, false, OpenDroppedDocument},    // NewDocFromDrop
    OperationResult{2374, 0, true, None},                    // SaveSelection
    OperationResult{2375, 6, true, None},                    // LoadSelection
};

// Merges the frames selected before and after into one span. With frames 2 and 3 before and 7 and
// 8 after, first and last go from 2 and 3 to 2 and 8, so frames 4 to 6, which may have shifted,
// are invalidated as well.
void InvalidateFrameSpan(OpDocument& document, const UndoState& state) {
  bool any = false;
  uint32_t first = 0;
  uint32_t last = 0;
  for (const FrameLayerSelection* selection : {&state.before, &state.after}) {
    const SortedIndexArray& frames = selection->Frames();
    // An empty selection has no first or last entry to read, so it must be skipped before At is
    // called.
    if (frames.Count() == 0) continue;
    // Taking the two ends as the lowest and highest index holds only while the array is sorted in
    // ascending order.
    const uint32_t low = frames.At(0);
    const uint32_t high = frames.At(frames.Count() - 1);
    // Until any is set, first and last hold no real index; comparing with the initial 0 would pull
    // every span down to frame 0.
    first = any ? std::min(first, low) : low;
    last = any ? std::max(last, high) : high;
    any = true;
  }
  if (!any) return;
  FrameLayerSelection span;
  if (span.AddFrameRange(first, last) != kStatusOk) return;
  document.InvalidateFrames(span);
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const OperationResult* FindOperationResult(uint32_t opcode) {
  for (const OperationResult& row : kResults) {
    if (row.opcode == opcode) return &row;
  }
  return nullptr;
}

// Only the low byte picks the case, so 0x105 and 0x10105 redraw like plain 5. Kinds 1 and 2
// invalidate just the frames named by the undo state, while 3 to 6 address all windows. A low byte
// of 0, as in 0x100 for a layer's new name, redraws nothing here.
void NotifyUndoStateChange(OpDocument& document, uint32_t changeKind, const UndoState& state) {
  switch (changeKind & 0xFF) {
    case kRedrawBothSelections:
      document.InvalidateFrames(state.before);
      document.InvalidateFrames(state.after);
      break;
    case kRedrawFrameSpan:
      InvalidateFrameSpan(document, state);
      break;
    case 3:
      document.UpdateAllWindows(255, 255, 0);
      break;
    case 4:
      document.UpdateAllWindows(0, 0x2040, 64);
      break;
    case 5:
      document.UpdateAllWindows(767, 255, 0);
      break;
    case 6:
      document.UpdateAllWindows(0, 8, 0);
      break;
    default:
      break;
  }
}

// Collects the windows under the lock and changes them after releasing it, so the selection calls
// do not run with the window list locked. The RefPtr list is what the second loop walks instead of
// the document's own list.
void ApplySelection(FrameServices& frame, OpDocument& document, const FrameLayerSelection& selection) {
  std::vector<RefPtr<OpWindow>> windows;
  document.LockWindows();
  for (int32_t i = 0; i < document.WindowCount(); ++i) windows.emplace_back().Set(document.Window(i));
  document.UnlockWindows();
  // An empty part of the selection means leave alone, not clear. Frames also need an animation, so
  // for a bitmap only the layers can be passed on.
  const bool frames = selection.Frames().Count() > 0 && document.Kind() == kDocKindAnimation;
  const bool layers = selection.Layers().Count() > 0;
  for (const RefPtr<OpWindow>& window : windows) {
    // What the selection leaves out, each window keeps of its own.
    FrameLayerSelection shown;
    if (frames) {
      // Reading the window's selection first and replacing only its frames and current frame lets
      // its layers survive the write back.
      window->GetFrameSelection(shown);
      shown.AssignFrames(selection);
      shown.SetCurrentFrame(selection.CurrentFrame());
      window->SetFrameSelection(shown);
    }
    if (layers) {
      window->GetViewSelection(shown);
      shown.AssignLayers(selection);
      shown.SetCurrentLayer(selection.CurrentLayer());
      LayerCmds(frame).SetWindowFrameSelection(window.Get(), shown);
    }
  }
}

void UpdateDocumentWindows(OpDocument& document) { document.UpdateAllWindows(128, 128, 128); }

// For RefreshWindows the canvases and views come first, so that the update which follows draws
// refreshed content. None and the three completing values match neither test and do nothing here.
void RefreshAfterCommit(OpDocument& document, ResultFollowUp followUp) {
  if (followUp == RefreshWindows) document.RefreshWindows();
  if (followUp == RefreshWindows || followUp == UpdateWindows) UpdateDocumentWindows(document);
}

// A document that is neither a bitmap nor an animation gives false even if its sizes differ. The
// sides are compared separately, so turning 100 by 50 into 50 by 100 counts as a change although
// the area is the same.
bool ImageSizeChanged(uint32_t kind, const ImageInfo& before, const ImageInfo& after) {
  const bool picture = kind == kDocKindBitmap || kind == kDocKindAnimation;
  return picture && (before.width != after.width || before.height != after.height);
}
