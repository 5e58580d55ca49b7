// Registry helpers of the setup libraries.
#pragma once

#include <string>

#include "platform/registry.h"

namespace hmsetup {

constexpr const char* kMakerKey = "SOFTWARE\\Harrowmere";
constexpr const char* kSharedInformationKey = "Software\\Harrowmere\\Shared Information";
constexpr const char* kPlugInsKey = "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins";
constexpr const char* kPreferredParentKey = "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins PrefParentID";
constexpr const char* kUninstallKeyFormat = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s";

// True when the key or any key below it holds a value.
bool KeyHasContent(HKEY root, const char* subKey);
// Deletes the key with everything below it: 1 when deleted, else the
// registry error of opening it (or of the last pass, when passes run out).
// An empty name is refused: it would stand for root itself.
LONG DeleteKeyTree(HKEY root, const char* subKey);
// A REG_SZ value of at most kSetupPathCapacity bytes with its terminator.
bool ReadText(HKEY key, const char* name, std::string& out);
bool ReadDword(HKEY key, const char* name, DWORD& out);
// The value at index of an enumeration: false at the end; readable false
// when it is not a 4-byte REG_DWORD or its name does not fit.
bool DwordValueAt(HKEY key, DWORD index, std::string& name, DWORD& value, bool& readable);
LONG WriteText(HKEY key, const char* name, const std::string& text);
LONG WriteDword(HKEY key, const char* name, DWORD value);
// The product's uninstall key, or a subkey of it; false for an empty key or
// one whose path would not fit.
bool UninstallKeyPath(const char* productKey, const char* subKey, std::string& out);
// A registry name read from outside data selects one key below a parent:
// not empty, no empty component (leading, trailing or doubled '\').
bool IsWholeKeyName(const std::string& name);

}  // namespace hmsetup
