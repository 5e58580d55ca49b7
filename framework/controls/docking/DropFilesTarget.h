// Files dropped on a window, handed on as whole names in the order the
// shell gives them.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/types.h"

class DropFilesTarget {
 public:
  virtual ~DropFilesTarget() = default;

  static void EnableDropFiles(HWND window);
  static void DisableDropFiles(HWND window);
  // Handles WM_DROPFILES (answers 1) and ends the drop; 0 for other messages.
  BOOL HandleDropFiles(UINT message, HDROP drop);

 protected:
  // The point is in the receiving window's client coordinates; empty names
  // are left out.
  virtual void OnDropFiles(POINT point, const String* names, int32_t count) = 0;
};
