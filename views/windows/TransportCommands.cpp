/*
 * Registers one handler per transport code, each passing its command to the animation window that
 * is active when the command runs, not when it was installed.
 */
#include "views/windows/TransportCommands.h"

#include "operations/commands/DocCommandProcessor.h"
#include "views/frame/MainViewFrame.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int32_t kCmdFirstFrame = 212;
constexpr int32_t kCmdPlaySelection = 218;
constexpr uint32_t kAnimationKind = 2;

Status Transport(int32_t code) {
  ViewFrame* frame = MainViewFrame();
  auto* window = frame ? dynamic_cast<ImageWin*>(frame->GetActiveChild()) : nullptr;
  if (!window || window->GetDocKind() != kAnimationKind) return kStatusFailed;
  // Both ranges must keep the same order, since only the offset carries over: 212 gives 0, 218
  // gives 6.
  window->TransportCommand(static_cast<uint32_t>(code - kCmdFirstFrame) + TransportController::kCmdFirstFrame, 0);
  return kStatusOk;
}

}  // namespace

void InstallTransportCommands(DocCommandProcessor& processor) {
  for (int32_t code = kCmdFirstFrame; code <= kCmdPlaySelection; ++code) {
    processor.SetHandler(code, [code](CmdContext&) { return Transport(code); });
  }
}
