/*
 * Casts the framework's main frame on each call, caching nothing.
 */
#include "views/frame/MainViewFrame.h"

#include "framework/core/mdi/MDIFrame.h"

ViewFrame* MainViewFrame() { return dynamic_cast<ViewFrame*>(MDIFrame::GetMain()); }
