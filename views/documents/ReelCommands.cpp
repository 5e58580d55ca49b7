/*
 * Connects the reel and onion-skin command codes to the active picture window. InstallReelCommands
 * gives the processor one handler per code, and each handler looks up the active window when the
 * command runs, so none keeps a window between calls. The selection commands need an animation
 * window with a reel and fail without one, while showing the reel also accepts bitmap windows.
 */
#include "views/documents/ReelCommands.h"

#include <cstdint>

#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/SubmitterSteps.h"
#include "views/documents/PictureWindows.h"

namespace {

constexpr int32_t kShowReel = 186;
constexpr int32_t kSelectFramesAdvanced = 279;
constexpr int32_t kSelectAllFrames = 282;
constexpr int32_t kSelectNoFrames = 283;
constexpr int32_t kInvertFrameSelection = 284;
constexpr int32_t kSetOnionSkin = 289;

constexpr uint32_t kBitmapKind = 1;
constexpr uint32_t kAnimationKind = 2;

// The active animation window's reel; null without one.
CtlReel* ActiveReel() {
  ImageWin* window = ActiveImageWin();
  return window && window->GetDocKind() == kAnimationKind ? window->GetReel() : nullptr;
}

Status ShowReel(CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  if (!window) return kStatusInvalidArgument;
  // A document window of another kind counts as success and stays unchanged; only a missing window
  // is an error.
  if (window->GetDocKind() != kBitmapKind && window->GetDocKind() != kAnimationKind) return kStatusOk;
  window->ShowReel(context.args.Integer(0) != 0 ? TRUE : FALSE);
  return kStatusOk;
}

// Over all frames (the dialog's 0 and 2) or within the selected ones (1).
Status SelectFramesAdvanced(CmdContext& context) {
  // Each va_arg steps the call's argument list on, so the three reads must stay in the order mode,
  // take, skip.
  const auto mode = static_cast<int32_t>(va_arg(*context.call, uintptr_t));
  const auto take = static_cast<int32_t>(va_arg(*context.call, uintptr_t));
  const auto skip = static_cast<int32_t>(va_arg(*context.call, uintptr_t));
  CtlReel* reel = ActiveReel();
  if (!reel) return kStatusFailed;
  // Modes 0 and 2 both reach the reel as 2, and mode 1 passes unchanged.
  reel->SelectPattern(mode == 0 ? 2 : mode, take, skip);
  return kStatusOk;
}

Status SetOnionSkin(CmdContext& context) {
  const OnionSkinRecord* record = CallPointer<const OnionSkinRecord>(context);
  ImageWin* window = ActiveImageWin();
  if (!window || window->GetDocKind() != kAnimationKind || !record) return kStatusFailed;
  window->SetOnionSkin(*record);
  return kStatusOk;
}

}  // namespace

void InstallReelCommands(DocCommandProcessor& processor) {
  processor.SetHandler(kShowReel, ShowReel);
  processor.SetHandler(kSelectFramesAdvanced, SelectFramesAdvanced);
  struct ReelSelection {
    int32_t command;
    void (*apply)(CtlReel& reel);
  };
  static constexpr ReelSelection kSelections[] = {
      {kSelectAllFrames, [](CtlReel& reel) { reel.SelectAll(true); }},
      {kSelectNoFrames, [](CtlReel& reel) { reel.SelectNone(true); }},
      {kInvertFrameSelection, [](CtlReel& reel) { reel.InvertSelection(true); }},
  };
  for (const ReelSelection& entry : kSelections) {
    // The handler copies the function pointer out of the table entry, and it finds the reel anew
    // at each call because the active window may have changed.
    processor.SetHandler(entry.command, [apply = entry.apply](CmdContext&) {
      CtlReel* reel = ActiveReel();
      if (!reel) return kStatusFailed;
      apply(*reel);
      return kStatusOk;
    });
  }
  processor.SetHandler(kSetOnionSkin, SetOnionSkin);
}
