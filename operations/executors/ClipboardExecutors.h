// The executors that move the selection's pixels to and from the clipboard,
// and the frame clipboard operations, whose work was done at submission.
#pragma once

#include "imaging/pixels/Dib.h"
#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpCutSelection = 2364;
constexpr UINT kDocOpCopySelection = 2365;
constexpr UINT kDocOpPasteSelection = 2366;
constexpr UINT kDocOpCutFramesToClip = 2368;
constexpr UINT kDocOpCopyFramesToClip = 2369;
constexpr UINT kDocOpPasteFramesFromClip = 2370;

void InstallClipboardExecutors(DocOpExecutors& executors);

// The clipboard's image, read while the clipboard is held and no longer: the
// program's own pixels (fromDataDib), else a standard DIB, and the selection
// mask when one came with them. 0x40002 when the clipboard cannot be opened
// or holds no image.
Status ReadClipboardImage(HWND owner, Dib& image, bool& fromDataDib, Dib& mask, bool& hasMask);
