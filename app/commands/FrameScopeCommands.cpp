/*
 * Runs the three frame dialogs of an animation and passes their answers to the processor. Each
 * handler starts with FindAnimationSite, which accepts only an animation document with data and
 * reads the window's frame selection. The selection feeds the dialog, and for delays and names
 * ScopedFrames afterwards turns the chosen scope into the frames to change. A dialog result other
 * than 1 ends the command without a change.
 */
#include "app/commands/FrameScopeCommands.h"

#include <algorithm>
#include <vector>

#include "app/dialogs/commands/DlgFrameDelay.h"
#include "app/dialogs/commands/DlgFrameName.h"
#include "app/dialogs/commands/FrameCommandDialogs.h"
#include "app/frame/AnimFrame.h"
#include "framework/core/base/Array.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"

namespace {

constexpr int32_t kScaleDelays = 277;
constexpr int32_t kArrayGrowth = 16;

// The active animation's window, with its document and frame selection.
struct AnimationSite {
  Document* document = nullptr;
  FrameLayerSelection selected;
};

// The document pointer may be set even when the result is false, so callers must go by the result.
bool FindAnimationSite(AnimFrame& frame, AnimationSite& site) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  site.document = frame.GetActiveDocument();
  if (!window || !site.document || site.document->Kind() != DocKind::kAnimation || !site.document->Data()) {
    return false;
  }
  window->GetFrameSelection(site.selected);
  return true;
}

}  // namespace

// The output is cleared first, so an unknown scope, scope 0 without a current frame, or scope 2
// with no frames leaves it empty. With 12 frames, scope 2 adds 0 to 11 and sets no current frame.
void ScopedFrames(uint32_t scope, const FrameLayerSelection& selected, uint32_t frameCount,
                  FrameLayerSelection& frames) {
  frames.Clear();
  if (scope == 0 && selected.CurrentFrame() >= 0) {
    frames.AddFrame(static_cast<uint32_t>(selected.CurrentFrame()));
    frames.SetCurrentFrame(selected.CurrentFrame());
  } else if (scope == 1) {
    frames.AssignFrames(selected);
    frames.SetCurrentFrame(selected.CurrentFrame());
  } else if (scope == 2 && frameCount > 0) {
    frames.AddFrameRange(0, frameCount - 1);
  }
}

// Modes 0 to 2 carry a delay and leave the factor 0; mode 3 does the reverse. Mode 1 with an
// increase of 5000000 gives code 275 with that delay.
FrameDelayCall FrameDelayCallOf(const FrameDelayRecord& record) {
  FrameDelayCall call;
  switch (record.mode) {
    case 0: call = {274, record.toDelay, 0}; break;
    case 1: call = {275, record.increase, 0}; break;
    case 2: call = {276, record.decrease, 0}; break;
    case 3: call = {kScaleDelays, 0, record.factor}; break;
    default: break;
  }
  return call;
}

void OnChangeFrameDelays(AnimFrame& frame) {
  AnimationSite site;
  if (!FindAnimationSite(frame, site)) return;
  const DocData& content = *site.document->Data();
  FrameDelaySource source;
  // The dialog gets the delays of all frames, in nanoseconds and indexed by frame number, not just
  // those of the selected ones.
  for (int64_t f = 0; f < content.FrameCount(); ++f) source.delays.push_back(content.Frame(f).delay.nanoseconds);
  for (int32_t i = 0; i < site.selected.Frames().Count(); ++i) source.selected.push_back(site.selected.Frames().At(i));
  // A negative current frame, meaning none, becomes 0; cast directly, -1 would turn into
  // 4294967295.
  source.current = static_cast<uint32_t>(std::max(site.selected.CurrentFrame(), 0));
  DlgFrameDelay dialog(std::move(source));
  if (dialog.Run(frame.GetHandle()) != 1) return;
  const FrameDelayCall call = FrameDelayCallOf(dialog.Result());
  if (call.code == 0) return;
  FrameLayerSelection frames;
  ScopedFrames(dialog.Result().frames, site.selected, static_cast<uint32_t>(content.FrameCount()), frames);
  U32Array list(0, kArrayGrowth);
  // The delay commands take a plain array of frame numbers, so the selection is copied out of its
  // own form first.
  if (frames.CopyFramesTo(list) != kStatusOk) return;
  const auto id = static_cast<int32_t>(site.document->GetId());
  // Scaling has its own call because it takes a factor; the other three codes share one that takes
  // a delay.
  if (call.code == kScaleDelays) {
    ScaleFrameDelays(*frame.Processor(), id, &list, call.factor);
  } else {
    ChangeFrameDelays(*frame.Processor(), call.code, id, &list, call.delayNs);
  }
}

void OnChangeFrameName(AnimFrame& frame) {
  AnimationSite site;
  if (!FindAnimationSite(frame, site)) return;
  const DocData& content = *site.document->Data();
  std::vector<String> names;
  for (int32_t i = 0; i < site.selected.Frames().Count(); ++i) {
    // Names are listed in selection order, one for each selected frame, and not for the whole
    // document.
    names.emplace_back(content.GetFrameName(site.selected.Frames().At(i)));
  }
  DlgFrameName dialog(std::move(names));
  if (dialog.Run(frame.GetHandle()) != 1) return;
  FrameLayerSelection frames;
  ScopedFrames(dialog.Result().frames, site.selected, static_cast<uint32_t>(content.FrameCount()), frames);
  ChangeFrameName(*frame.Processor(), static_cast<int32_t>(site.document->GetId()), &frames,
                  dialog.Result().name.data());
}

void OnAdvancedFrameSelection(AnimFrame& frame) {
  AnimationSite site;
  if (!FindAnimationSite(frame, site)) return;
  DlgAdvancedFrameSelection dialog(static_cast<uint32_t>(site.selected.Frames().Count()));
  if (dialog.Run(frame.GetHandle()) != 1) return;
  const FrameSelectionRecord& record = dialog.Result();
  SelectFramesAdvanced(*frame.Processor(), record.frames, record.select, record.skip);
}
