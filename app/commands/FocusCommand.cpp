#include "app/commands/FocusCommand.h"

#include "app/frame/AnimFrame.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "platform/window.h"

void OnViewFocusToImageWindow(AnimFrame& frame) {
  // The window hands the focus on to its canvas.
  if (MDIChildWin* window = frame.GetActiveChild()) SetFocus(window->GetHandle());
}
