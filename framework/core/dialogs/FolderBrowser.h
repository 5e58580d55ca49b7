// The shell's folder chooser, asked for a folder of the file system.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

class FolderBrowser {
 public:
  virtual ~FolderBrowser() = default;

  // The title is a string of the module's table (0 for none). 0x40002 when
  // the user cancels or the path cannot be had; `folder` is then unchanged.
  Status Browse(HWND owner, UINT titleId, String& folder);
};
