/*
 * Holds the replaceable table of help calls and reads a product version out of a module's version
 * resource.
 */
#include "framework/core/help/HelpRequests.h"

#include <cstdio>
#include <vector>

#include "platform/version.h"

namespace {
HelpCalls g_calls{HtmlHelpA, ReadProductVersion};
}

bool ReadProductVersion(LPCSTR module, String& text) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(module, &handle);
  if (size == 0) return false;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoA(module, handle, size, block.data())) return false;
  void* translation = nullptr;
  UINT length = 0;
  // An entry is two 16-bit words, language and code page, so fewer than 4 bytes hold none; only
  // the first entry is used.
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4) return false;
  const auto* pair = static_cast<const WORD*>(translation);
  char path[64];
  // The words name the string block in hex: 0x0409 and 0x04b0 give "040904b0".
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\ProductVersion", pair[0], pair[1]);
  void* value = nullptr;
  if (!VerQueryValueA(block.data(), path, &value, &length) || length == 0) return false;
  text = static_cast<const char*>(value);
  return true;
}

void SetHelpCalls(const HelpCalls& calls) { g_calls = calls; }

const HelpCalls& GetHelpCalls() { return g_calls; }
