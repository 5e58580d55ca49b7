// Printing a document on a printer device context: a bitmap on one page, an
// animation's frames in rows over as many pages as they need. In preview
// mode the same layout is drawn, scaled, into a rectangle of another device
// context (the first page only) and nothing is printed.
#pragma once

#include "app/printing/PrintLayout.h"
#include "framework/core/base/String.h"
#include "imaging/base/ProgressReporter.h"
#include "imaging/document/DocData.h"
#include "platform/types.h"

struct PrintPreviewArea {
  HDC dc{};
  RECT rect{};
};

// 0, 0x40002 when a printer call fails (the print document is aborted), or
// the progress's status when the user cancels. progress and preview may be null.
Status PrintBitmap(HDC printer, const String& title, DocData& content, const DocBitmapType& type,
                   const PageMargins& margins, const PrintPreviewArea* preview, ProgressReporter* progress);
Status PrintAnimation(HDC printer, const String& title, DocData& content, const DocAnimationType& type,
                      const PageMargins& margins, const PrintPreviewArea* preview, ProgressReporter* progress);
