// The two operations that leave their document as it was: printing it, and
// building a new document's content from frames or layers dropped out of it.
#pragma once

#include "operations/base/DocumentPrinter.h"
#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpPrint = 2316;
constexpr UINT kDocOpNewDocFromDrop = 2371;

// Without a printer the print operation is not offered.
void InstallDropPrintExecutors(DocOpExecutors& executors, DocumentPrinter* printer);
