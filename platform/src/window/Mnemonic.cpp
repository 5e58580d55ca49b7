/*
 * Finds the first '&' that is not doubled and compares the character after it: "Save && E&xit"
 * names 'x', and a lone '&' at the end names nothing.
 */
#include "window/Mnemonic.h"

#include <cctype>

namespace platform {

bool NamesKey(const char* text, char key) {
  for (const char* at = text; *at; ++at) {
    if (*at != '&') continue;
    if (at[1] == '&') {
      ++at;
      continue;
    }
    return at[1] && std::tolower(static_cast<unsigned char>(at[1])) == std::tolower(static_cast<unsigned char>(key));
  }
  return false;
}

}  // namespace platform
