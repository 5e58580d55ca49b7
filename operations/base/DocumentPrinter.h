// What the print operation needs of the main frame's print job: a bitmap
// or an animation printed on a printer device context with progress.
#pragma once

#include "imaging/base/ProgressReporter.h"
#include "imaging/base/Status.h"
#include "imaging/document/DocData.h"
#include "platform/types.h"

class OpDocument;

class DocumentPrinter {
 public:
  // 0, or the printing's failure. The device context stays the caller's.
  virtual Status PrintBitmap(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) = 0;
  virtual Status PrintAnimation(HDC printer, OpDocument& document, DocData& content, ProgressReporter* owner) = 0;

 protected:
  ~DocumentPrinter() = default;
};
