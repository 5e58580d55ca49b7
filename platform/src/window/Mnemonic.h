// The key a control's or a menu item's text names: the character after its
// first single '&' ("&&" stands for '&' itself).
#pragma once

namespace platform {

// Whether the text names this key, letters matching in either case.
bool NamesKey(const char* text, char key);

}  // namespace platform
