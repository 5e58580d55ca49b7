// The program's main frame as the views reach it: the framework's main
// frame when it also implements ViewFrame.
#pragma once

#include "views/frame/ViewFrame.h"

// Null without a main frame or when it is not a ViewFrame.
ViewFrame* MainViewFrame();
