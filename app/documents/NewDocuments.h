// Documents that come into being without a file: the views' document of a
// picture kind, listed with the frame and shown in its first window.
#pragma once

#include <cstdint>

#include "framework/core/mdi/MDIFrame.h"
#include "views/documents/Document.h"

// Null for a kind that is no picture.
RefPtr<Document> MakePictureDocument(uint32_t kind);

// The new document, titled and modified when asked, with its first window on
// the content (a placement of zero size places the window around that point);
// null when the kind is no picture or the window could not be made, and the
// frame's list is as it was.
RefPtr<Document> OpenNewDocument(MDIFrame& frame, uint32_t kind, DocData& content, const RECT* placement,
                                 bool modified = true);
