// The autoplay handler and the file types: registered by the product, given
// back to whoever held them before ("HmPrevious") when it goes.
#include <strings.h>

#include <string>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

constexpr const char* kAutoplayKey = "AudioCD\\shell";
constexpr const char* kPreviousValue = "HmPrevious";
constexpr const char* kCorvaneOwner = "HarrowmereCorvane";

// An extension from the registry names one key of HKEY_CLASSES_ROOT: a dot,
// at least one more character and no '\'. Anything else (the default value's
// empty name above all) would select HKEY_CLASSES_ROOT itself or a key below
// another one.
bool IsExtensionName(const char* extension) {
  std::string_view name(extension);
  return name.size() > 1 && name.front() == '.' && name.find('\\') == std::string_view::npos &&
         name.size() < static_cast<size_t>(kSetupPathCapacity) - 16;
}

// The ProgIDs that stand for this product's handling of an extension. For
// Corvane both the installer's "Corvane.Image<ext>" and the program's own
// "HarrowmereCorvaneFile<ext>" are the product's.
std::vector<std::string> ProductProgIds(const char* owner, const char* extension) {
  std::vector<std::string> ids = {std::string(owner) + "File" + extension};
  if (std::string_view(owner) == kCorvaneOwner) ids.push_back(std::string("Corvane.Image") + extension);
  return ids;
}

bool IsOneOf(const std::string& text, const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    if (strcasecmp(text.c_str(), id.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" void RegisterAutoInsertTag(char* productName) {
  if (productName == nullptr) return;
  std::string handler = HandlerName(productName);
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kAutoplayKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  std::string current;
  if (ReadText(key, nullptr, current) && current != handler) {
    WriteText(key, kPreviousValue, current);
    WriteText(key, nullptr, handler);
  }
  RegCloseKey(key);
}

extern "C" void UnregisterAutoInsertTag(char* productName) {
  if (productName == nullptr) return;
  std::string handler = HandlerName(productName);
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kAutoplayKey, 0, KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  std::string current;
  std::string previous;
  if ((!ReadText(key, nullptr, current) || current == handler) && ReadText(key, kPreviousValue, previous)) {
    WriteText(key, nullptr, previous);
  }
  RegDeleteValueA(key, kPreviousValue);
  if (IsWholeKeyName(handler)) DeleteKeyTree(key, handler.c_str());
  RegCloseKey(key);
}

extern "C" void UnregisterSpecificExtension(char* ownerName, char* extension) {
  if (ownerName == nullptr || extension == nullptr || !IsExtensionName(extension)) return;
  std::vector<std::string> progIds = ProductProgIds(ownerName, extension);
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, extension, 0, KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) ==
      ERROR_SUCCESS) {
    std::string current;
    bool ours = !ReadText(key, nullptr, current) || IsOneOf(current, progIds);
    std::string previous;
    bool restore = ours && ReadText(key, kPreviousValue, previous);
    if (restore) {
      WriteText(key, nullptr, previous);
      RegDeleteValueA(key, kPreviousValue);
    }
    RegCloseKey(key);
    if (ours && !restore) DeleteKeyTree(HKEY_CLASSES_ROOT, extension);
  }
  for (const std::string& progId : progIds) {
    if (progId.find('\\') == std::string::npos) DeleteKeyTree(HKEY_CLASSES_ROOT, progId.c_str());
  }
}

extern "C" void UnregisterExtensions(char* productKey) {
  std::string path;
  if (!UninstallKeyPath(productKey, "Extensions", path)) return;
  std::string owner = HandlerName(productKey);
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    char name[kSetupPathCapacity];
    DWORD length = sizeof name;
    LONG found = RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (found == ERROR_NO_MORE_ITEMS) break;
    if (found == ERROR_SUCCESS) UnregisterSpecificExtension(owner.data(), name);
  }
  RegCloseKey(key);
}
