// The file a document was read from or last saved to, which the save
// command hands to the saver; the main frame's documents know it.
#pragma once

#include "framework/core/base/String.h"
#include "operations/base/OpDocument.h"

class DocumentPaths {
 public:
  // Empty for a document that has no file yet.
  virtual String FilePath(OpDocument& document) = 0;

 protected:
  ~DocumentPaths() = default;
};
