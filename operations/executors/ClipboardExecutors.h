// The executors that move the selection's pixels to and from the clipboard,
// and the frame clipboard operations, whose work was done at submission.
#pragma once

#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpCutSelection = 2364;
constexpr UINT kDocOpCopySelection = 2365;
constexpr UINT kDocOpPasteSelection = 2366;
constexpr UINT kDocOpCutFramesToClip = 2368;
constexpr UINT kDocOpCopyFramesToClip = 2369;
constexpr UINT kDocOpPasteFramesFromClip = 2370;

void InstallClipboardExecutors(DocOpExecutors& executors);
