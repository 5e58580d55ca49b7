// A dialog template read into its parts: the header, the sz-or-ord strings
// as UTF-8, the font and the items.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

struct DialogItem {
  DLGITEMTEMPLATE header;
  std::string className;
  std::string text;
  // A text given by number (a resource id) instead of a string.
  WORD textId = 0;
};

struct DialogTemplate {
  DLGTEMPLATE header;
  std::string className;
  WORD classAtom = 0;
  std::string caption;
  WORD fontPoints = 0;
  std::string fontFace;
  std::vector<DialogItem> items;

  // False when the bytes do not hold a whole template; no size comes with
  // the in-memory form, so a limit of 0 reads without one.
  static bool Read(const BYTE* data, size_t limit, DialogTemplate* out);
};

}  // namespace platform
