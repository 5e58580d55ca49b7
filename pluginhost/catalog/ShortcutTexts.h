// The program's keyboard-shortcut table as the catalogue's command texts
// read it; the application, which owns the table, implements it.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/base/Status.h"

class ShortcutTexts {
 public:
  // The text of the command's first shortcut ("Shift-Ctrl-K"); 0x40002 when it has none.
  virtual Status GetShortcutText(uint32_t commandId, String& text) const = 0;

 protected:
  ~ShortcutTexts() = default;
};
