/*
 * Builds the frame part of a selection and keeps the layers the caller has already put there. Both
 * functions assemble the result in a local selection and assign it to the caller's only on
 * success, so a failure leaves that one unchanged.
 */
#include "app/commands/FilterFrames.h"

Status ChooseFilterFrames(const FilterScope& scope, FrameLayerSelection& frames) {
  FrameLayerSelection chosen;
  chosen.AssignLayers(frames);
  chosen.SetCurrentLayer(frames.CurrentLayer());
  Status status = kStatusOk;
  if (!scope.hasReel) {
    status = chosen.AddFrame(0);
    chosen.SetCurrentFrame(0);
  } else if (scope.multiFrameDraw == 1 && scope.reelSelection != nullptr) {
    chosen.AssignFrames(*scope.reelSelection);
    chosen.SetCurrentFrame(scope.reelSelection->CurrentFrame());
  } else if (scope.multiFrameDraw == 2 && scope.frameCount > 0) {
    // With 12 frames the range is 0 to 11. A count of 0 would wrap here, so it takes the last
    // branch, the view's frame.
    status = chosen.AddFrameRange(0, scope.frameCount - 1);
    chosen.SetCurrentFrame(static_cast<int32_t>(scope.viewFrame));
  } else {
    status = chosen.AddFrame(scope.viewFrame);
    chosen.SetCurrentFrame(static_cast<int32_t>(scope.viewFrame));
  }
  if (status == kStatusOk) frames = chosen;
  return status;
}

Status ChooseTransitionFrames(uint32_t first, uint32_t last, FrameLayerSelection& frames) {
  FrameLayerSelection chosen;
  chosen.AssignLayers(frames);
  Status status = chosen.AddFrame(first);
  if (status == kStatusOk) status = chosen.AddFrame(last);
  if (status != kStatusOk) return status;
  chosen.SetCurrentFrame(static_cast<int32_t>(first));
  // Without layers the current layer falls back to 0.
  chosen.SetCurrentLayer(chosen.Layers().Count() > 0 ? static_cast<int32_t>(chosen.Layers().At(0)) : 0);
  frames = chosen;
  return kStatusOk;
}
