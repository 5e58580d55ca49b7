// The main frame's printing: the page margins and the print layout kept for
// each document kind, and the print operation's routines over them.
#pragma once

#include "app/printing/PrintLayout.h"
#include "operations/base/DocumentPrinter.h"

class FramePrinter final : public DocumentPrinter {
 public:
  // The margins both kinds share and each kind's layout; the page setup
  // changes them.
  PageMargins margins;
  DocBitmapType bitmapType;
  DocAnimationType animationType;

  Status PrintBitmap(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) override;
  Status PrintAnimation(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) override;
};
