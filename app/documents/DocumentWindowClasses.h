// The window classes of the bitmap and animation windows. Their canvases'
// class is the program's own "Anim.RedrawVH".
#pragma once

#include "framework/core/base/FrameworkStatus.h"

Status RegisterDocumentWindowClasses();
void UnregisterDocumentWindowClasses();
