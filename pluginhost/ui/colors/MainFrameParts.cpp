/*
 * Asks for the main frame on each call and keeps no pointer to it, turning a missing frame into
 * null or a menu state of -1.
 */
#include "pluginhost/ui/colors/MainFrameParts.h"

#include "framework/core/mdi/MDIFrame.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/frame/MainViewFrame.h"

HWND MainFrameWindow() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame ? frame->GetHandle() : HWND();
}

CurrentColors* MainFrameColors() {
  ViewFrame* frame = MainViewFrame();
  return frame ? &frame->GetCurrentColors() : nullptr;
}

// The pointer is borrowed from the current tool choice, so a caller that keeps it must add its own
// reference.
IUnknown* MainFrameToolInstance(uint32_t index) {
  ViewFrame* frame = MainViewFrame();
  if (!frame) return nullptr;
  const ToolChoice& choice = frame->GetToolSetHost().CurrentChoice();
  switch (index) {
    case 0:
      return choice.toolInstance.get();
    case 1:
      return choice.outlineInstance.get();
    case 2:
      return choice.fillInstance.get();
    case 3:
      return choice.brushInstance.get();
    default:
      return nullptr;
  }
}

int32_t MainFrameMenuStates::QueryMenuState(uint32_t command, uint32_t, LPARAM) {
  ViewFrame* frame = MainViewFrame();
  return frame ? static_cast<int32_t>(frame->GetCommandState(command, kStateSourceMenu)) : -1;
}
