// The pool of installed products, the reference-counted shared keys and the
// plug-ins' preferred parents.
#include <string>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

// Holds one value for each pooled product: the product id in decimal is the value's name, the
// product name its text.
constexpr const char* kPoolKey = "Software\\Harrowmere\\Shared Information\\HMPool";
constexpr const char* kUserInformationKey = "Software\\Harrowmere\\Shared Information\\User Information";
constexpr const char* kRefcountValue = "Refcount";

std::string Decimal(DWORD number) { return std::to_string(number); }

std::string SharedKeyPath(const std::string& keyName) { return std::string(kMakerKey) + "\\" + keyName; }

}  // namespace

extern "C" int HMSetup_PopulateRegPool(char* productName, DWORD productId) {
  if (productName == nullptr) return 0;
  HKEY pool;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPoolKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &pool, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  bool written = WriteText(pool, Decimal(productId).c_str(), productName) == ERROR_SUCCESS;
  RegCloseKey(pool);
  return written ? 1 : 0;
}

// Returns 0 when the pool cannot be opened or has no value for the id. Once the value is gone the
// answer is 1, whatever becomes of the clean-up.
extern "C" int HMSetup_RemoveFromPool(DWORD productId) {
  HKEY pool;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPoolKey, 0, KEY_ALL_ACCESS, &pool) != ERROR_SUCCESS) return 0;
  bool removed = RegDeleteValueA(pool, Decimal(productId).c_str()) == ERROR_SUCCESS;
  RegCloseKey(pool);
  if (!removed) return 0;
  // Values left in the pool keep the user information too; only the last product out takes both
  // keys with it.
  if (KeyHasContent(HKEY_LOCAL_MACHINE, kPoolKey)) return 1;
  DeleteKeyTree(HKEY_LOCAL_MACHINE, kPoolKey);
  DeleteKeyTree(HKEY_LOCAL_MACHINE, kUserInformationKey);
  if (!KeyHasContent(HKEY_LOCAL_MACHINE, kSharedInformationKey)) DeleteKeyTree(HKEY_LOCAL_MACHINE, kSharedInformationKey);
  return 1;
}

extern "C" int HMSetup_SetPlugInPreferredParentID(DWORD plugInId, DWORD parentId, int keepExisting) {
  std::string name = Decimal(plugInId);
  if (keepExisting != 0) {
    HKEY existing;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPreferredParentKey, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
      // Without a data buffer the query only tells whether the value exists, so a value of another
      // type also counts as present and is kept.
      bool present = RegQueryValueExA(existing, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
      RegCloseKey(existing);
      if (present) return 1;
    }
  }
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPreferredParentKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  WriteDword(key, name.c_str(), parentId);
  RegCloseKey(key);
  return 1;
}

// Refcount is a mask of product bits, not a number of users: a mask of 1 joined by bit 4 becomes
// 5, and repeating the call leaves 5. The product's RefcountList records the bit under the key's
// name, which is how HMSetup_RemoveRefcountedKeys finds what to release.
extern "C" int HMSetup_SetRefcountedKey(char* productKey, char* keyName, DWORD bit) {
  std::string listPath;
  // An empty name, or one with an empty part, would select the maker's key
  // itself and hand every product's keys to this one's count.
  if (keyName == nullptr || !IsWholeKeyName(keyName) || !UninstallKeyPath(productKey, "RefcountList", listPath)) {
    return 0;
  }
  std::string sharedPath = SharedKeyPath(keyName);
  if (sharedPath.size() >= static_cast<size_t>(kSetupPathCapacity)) return 0;
  HKEY list;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, listPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &list, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  WriteDword(list, keyName, bit);
  RegCloseKey(list);
  HKEY shared;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, sharedPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &shared,
                      nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  int result = 1;
  DWORD type = 0;
  // A missing Refcount starts the mask and a DWORD gains the bit; a value of another type or size
  // is left as it is and gives 0.
  if (RegQueryValueExA(shared, kRefcountValue, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) {
    WriteDword(shared, kRefcountValue, bit);
  } else if (DWORD count = 0; ReadDword(shared, kRefcountValue, count)) {
    WriteDword(shared, kRefcountValue, count | bit);
  } else {
    result = 0;
  }
  RegCloseKey(shared);
  return result;
}

// Takes this product's bit out of each listed key and deletes a key left without bits: mask 5
// without bit 1 is stored as 4, while 4 without bit 4 is 0 and the key goes with its subkeys. A
// product without a list has nothing to release and gets 1.
extern "C" int HMSetup_RemoveRefcountedKeys(char* productKey) {
  std::string listPath;
  if (!UninstallKeyPath(productKey, "RefcountList", listPath)) return 1;
  HKEY list;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, listPath.c_str(), 0, KEY_READ, &list) != ERROR_SUCCESS) return 1;
  HKEY maker;
  bool makerOpen = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_ALL_ACCESS, &maker) == ERROR_SUCCESS;
  LONG result = 1;
  std::string name;
  DWORD bit = 0;
  bool readable = false;
  for (DWORD index = 0; makerOpen && DwordValueAt(list, index, name, bit, readable); ++index) {
    // An unreadable entry comes back with an empty name, and opening an empty name would open the
    // maker's key itself.
    if (!readable || !IsWholeKeyName(name)) continue;
    HKEY shared;
    if (RegOpenKeyExA(maker, name.c_str(), 0, KEY_ALL_ACCESS, &shared) != ERROR_SUCCESS) continue;
    DWORD count = 0;
    bool counted = ReadDword(shared, kRefcountValue, count);
    if (counted && (count & ~bit) != 0) WriteDword(shared, kRefcountValue, count & ~bit);
    RegCloseKey(shared);
    if (counted && (count & ~bit) == 0) result = DeleteKeyTree(maker, name.c_str());
  }
  RegCloseKey(list);
  // Without the maker's key nothing was released, so the list stays and still names the keys.
  if (!makerOpen) return result;
  RegCloseKey(maker);
  return DeleteKeyTree(HKEY_LOCAL_MACHINE, listPath.c_str());
}
