// What Export Frames asks before it replaces a file that exists: the
// framework's box for questions about many files, captioned with the
// program's short name and owned by the main window.
#pragma once

#include "operations/base/OverwriteQuestion.h"

class ExportOverwriteBox final : public OverwriteQuestion {
 public:
  // Shows the box modally; closing it any other way than with a button cancels.
  Answer AskReplace(const String& text) override;
};
