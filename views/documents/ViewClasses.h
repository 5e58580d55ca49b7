// The window classes of the document windows and their canvases, as one
// class registrar of the application.
#pragma once

#include "framework/core/base/FrameworkStatus.h"

Status RegisterViewClasses();
void UnregisterViewClasses();
