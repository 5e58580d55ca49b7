// The document the user works on and its window, read from the main
// frame's MDI client at the moment of the call. No reference is added: a
// holder that keeps one beyond the current message copies it into a RefPtr.
#pragma once

#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIDoc.h"

// Null without a main frame, an MDI client or an active child window.
MDIDoc* GetActiveDocument();
MDIChildWin* GetActiveImageWin();
