// What the frame export asks the main frame before it replaces a file that
// exists: the framework's box with Yes, No, Yes All, No All and Cancel.
#pragma once

#include "framework/core/base/String.h"

class OverwriteQuestion {
 public:
  enum Answer { kYes, kNo, kYesAll, kNoAll, kCancel };

  virtual Answer AskReplace(const String& text) = 0;

 protected:
  ~OverwriteQuestion() = default;
};
