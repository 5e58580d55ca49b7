// The registry of plug-ins shared between the maker's products: each file
// carries an owner word, and a product's uninstaller removes only its claim.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupFiles.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

constexpr const char* kCommonFilesKey = "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins\\CommonPlugInFiles";

// The low 26 bits of an owner word, one bit for each product that claims the file.
constexpr DWORD kOwnerMask = 0x3FFFFFF;
// The file was there before its first registration, so ReleasePlugInFile never deletes it.
constexpr DWORD kPreexisting = 0x4000000;
constexpr DWORD kComServer = 0x10000000;
// The complement of kOwnerMask: the flags that survive when the owner bits are replaced.
constexpr DWORD kKeptFlags = 0xFC000000;

bool PlugInKeyPath(const char* plugIn, const char* subKey, std::string& out) {
  // An empty name would stand for the Plug-Ins key itself.
  if (plugIn == nullptr || !IsWholeKeyName(plugIn)) return false;
  std::string path = std::string(kPlugInsKey) + "\\" + plugIn;
  if (subKey != nullptr) path = path + "\\" + subKey;
  // The size leaves out the terminator, so 259 characters is the longest path accepted; out is
  // untouched on failure.
  if (path.size() >= static_cast<size_t>(kSetupPathCapacity)) return false;
  out = path;
  return true;
}

// Two names stand for one file when their real paths are equal; a file
// that is missing is matched by its text. Linux names are case-sensitive.
bool SameFile(const char* a, const char* b) {
  char realA[PATH_MAX];
  char realB[PATH_MAX];
  if (realpath(a, realA) != nullptr && realpath(b, realB) != nullptr) return std::string(realA) == realB;
  return std::string(a) == b;
}

// A path from the registry is deleted only when it is absolute and names a
// regular file or a link (unlinking a link removes the link only).
bool IsDeletableFile(const char* path) {
  struct stat info {};
  return path[0] == '/' && lstat(path, &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

// lstat looks at the link itself, so a link with a missing target still counts as present and can
// be unlinked.
bool Exists(const char* path) {
  struct stat info {};
  return lstat(path, &info) == 0;
}

// Takes productBit out of owners and deletes the file when no other owner is left and it did not
// exist beforehand. With productBit 0x2, owners 0x6 gives out 0x4 and the file stays; owners 0x2
// gives out 0 and the file goes. A file already missing only loses the claim. On false, out is not
// set and the callers leave the registry value as it was.
bool ReleasePlugInFile(const char* path, DWORD productBit, DWORD owners, DWORD& out) {
  if ((owners & ~productBit & kOwnerMask) == 0 && (owners & kPreexisting) == 0 && Exists(path)) {
    if (!IsDeletableFile(path)) return false;
    // The server is unregistered while its file is still in place; any result but 1 keeps the file
    // and the claim.
    if ((owners & kComServer) != 0 && HMSetup_UnregisterDll(const_cast<char*>(path)) != 1) return false;
    if (unlink(path) != 0) return false;
  }
  out = owners & ~productBit;
  return true;
}

// One registry value of a file list: the name is the file's path, the data its owner word.
struct FileValue {
  std::string name;
  DWORD owners = 0;
};

bool FileValueAt(HKEY key, DWORD index, FileValue& out, bool& readable) {
  return DwordValueAt(key, index, out.name, out.owners, readable);
}

// Releases the product's claim on each readable common file and drops the values that have no
// owner left. extraOwners are bits to count as owners as well; replaceOwners discards the recorded
// owner bits in favour of productBit alone.
void ReleaseCommonPlugInFiles(DWORD productBit, DWORD extraOwners, bool replaceOwners) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCommonFilesKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  FileValue value;
  bool readable = false;
  // The header does not advance index: after a deletion the next value moves into the same index,
  // so only the branches that keep a value step forward.
  for (DWORD index = 0; FileValueAt(key, index, value, readable);) {
    DWORD owners = value.owners | extraOwners;
    // With productBit 0x2, owners 0x10000006 becomes 0x10000002: the other claim is dropped, the
    // flag stays.
    if (replaceOwners) owners = productBit | (owners & kKeptFlags);
    DWORD out = 0;
    if (!readable || !ReleasePlugInFile(value.name.c_str(), productBit, owners, out)) {
      ++index;
      continue;
    }
    // Only owner bits count here: a word reduced to 0x10000000 still has its value deleted.
    if ((out & kOwnerMask) == 0) {
      RegDeleteValueA(key, value.name.c_str());
      continue;
    }
    WriteDword(key, value.name.c_str(), out);
    ++index;
  }
  RegCloseKey(key);
  if (!KeyHasContent(HKEY_LOCAL_MACHINE, kCommonFilesKey)) DeleteKeyTree(HKEY_LOCAL_MACHINE, kCommonFilesKey);
}

// Releases every value of "Files" but the key file's; values stay even at 0.
void ReleaseOtherFiles(HKEY files, const std::string& keyFile, DWORD productBit, DWORD plugInBitmap, DWORD extra,
                       bool replace) {
  FileValue value;
  bool readable = false;
  for (DWORD index = 0; FileValueAt(files, index, value, readable); ++index) {
    // The key file is left out because HMSetup_RemoveRCPlugIn has already released it; the names
    // are compared as plain text.
    if (!readable || value.name == keyFile) continue;
    DWORD owners = (replace ? plugInBitmap | (value.owners & kKeptFlags) : value.owners) | extra;
    DWORD out = 0;
    if (ReleasePlugInFile(value.name.c_str(), productBit, owners, out)) WriteDword(files, value.name.c_str(), out);
  }
}

// Deletes the values the exports below write, the description in the unnamed value included, so
// that the caller's KeyHasContent check can find the key empty. Any other value keeps the key
// alive.
void RemovePlugInRecords(HKEY plugInKey, const std::string& plugInPath, const std::string& keyFile) {
  RegDeleteValueA(plugInKey, nullptr);
  RegDeleteValueA(plugInKey, "KeyFile");
  RegDeleteValueA(plugInKey, "SingleInstallerLogFile");
  RegDeleteValueA(plugInKey, "PlugInBitmap");
  DeleteKeyTree(HKEY_LOCAL_MACHINE, (plugInPath + "\\Files").c_str());
  char folder[kSetupPathCapacity];
  char file[kSetupPathCapacity];
  // rmdir removes the folder only when it is empty.
  if (keyFile[0] == '/' && SplitAtLastSeparator(keyFile.c_str(), folder, file, kPathSeparator) && folder[0] != '\0') {
    rmdir(folder);
  }
}

}  // namespace

// Creates the plug-in's key, or opens an existing one, and stores the description as its unnamed
// value.
extern "C" int HMSetup_CreateRCPlugInKey(char* plugIn, char* description) {
  std::string path;
  if (description == nullptr || !PlugInKeyPath(plugIn, nullptr, path)) return 0;
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  bool written = WriteText(key, nullptr, description) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written ? 1 : 0;
}

extern "C" int HMSetup_SetRCPlugInKeyFile(char* plugIn, char* keyFile, char* logFile, DWORD bitmap) {
  std::string path;
  if (keyFile == nullptr || logFile == nullptr || !PlugInKeyPath(plugIn, nullptr, path)) return 0;
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  // The query passes no buffers and only asks whether the value exists. The first key file
  // recorded stays in force on later calls, while the log file and the bitmap are overwritten each
  // time.
  if (RegQueryValueExA(key, "KeyFile", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS &&
      WriteText(key, "KeyFile", keyFile) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return 0;
  }
  WriteText(key, "SingleInstallerLogFile", logFile);
  WriteDword(key, "PlugInBitmap", bitmap);
  RegCloseKey(key);
  return 1;
}

// Records a file and merges the new owner bits into those already there. A common file goes into
// the shared list, and plugIn is then not looked at.
extern "C" int HMSetup_AddRCPlugInFile(char* plugIn, char* file, DWORD ownerBits, int comServer, int preexisting,
                                       int common) {
  std::string path;
  if (file == nullptr || file[0] == '\0') return 0;
  if (common != 0) {
    path = kCommonFilesKey;
  } else if (!PlugInKeyPath(plugIn, "Files", path)) {
    return 0;
  }
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  std::string name = file;
  bool known = false;
  FileValue value;
  bool readable = false;
  // A file already listed under another spelling or through a link keeps its existing value name,
  // so one file does not get two owner words.
  for (DWORD index = 0; FileValueAt(key, index, value, readable); ++index) {
    if (!value.name.empty() && SameFile(value.name.c_str(), file)) {
      name = value.name;
      // A match that is not readable lends its name only; its owners are not merged.
      known = readable;
      break;
    }
  }
  // preexisting counts only at the first registration. Owner 0x1 with preexisting stores
  // 0x4000001; a later call with 0x2 stores 0x4000003, and the file stays on disk even after both
  // are released.
  if (known) {
    ownerBits |= value.owners;
  } else if (preexisting != 0) {
    ownerBits |= kPreexisting;
  }
  if (comServer != 0) ownerBits |= kComServer;
  bool written = WriteDword(key, name.c_str(), ownerBits) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written ? 1 : 0;
}

// Releases one product's claim on a plug-in: first the key file, then the common files, then the
// plug-in's other files. Returns 1 only when the key file's claim was released; removedAll becomes
// 1 when that file has no owner left or no longer exists.
extern "C" int HMSetup_RemoveRCPlugIn(char* plugIn, DWORD productBit, int* removedAll) {
  std::string path;
  if (removedAll == nullptr || !PlugInKeyPath(plugIn, nullptr, path)) return 0;
  *removedAll = 0;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  std::string keyFile;
  bool processed = false;
  bool gone = false;
  if (ReadText(key, "KeyFile", keyFile) && !keyFile.empty()) {
    DWORD plugInBitmap = 0;
    bool hasBitmap = ReadDword(key, "PlugInBitmap", plugInBitmap);
    std::string logFile;
    // While the single installer's log file is present, the bits of the plug-in bitmap count as
    // owners too. With bitmap 0x3, productBit 0x2 and a stored 0x2, the key file is left with 0x1
    // and stays.
    DWORD extra = ReadText(key, "SingleInstallerLogFile", logFile) && IsFilePresent(logFile.c_str()) ? plugInBitmap : 0;
    HKEY files;
    // A key file in use stops the whole removal before anything is changed.
    if (!IsFileInUse(keyFile.c_str()) &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, (path + "\\Files").c_str(), 0, KEY_ALL_ACCESS, &files) == ERROR_SUCCESS) {
      DWORD value = 0;
      if (ReadDword(files, keyFile.c_str(), value)) {
        // When the bitmap names this product alone, the recorded owner bits are ignored and this
        // release is the last one.
        bool replace = hasBitmap && plugInBitmap == productBit;
        if (replace) extra = 0;
        DWORD owners = (replace ? productBit | (value & kKeptFlags) : value) | extra;
        DWORD out = 0;
        // The key file decides: if it cannot be released, the other files are not touched.
        if (ReleasePlugInFile(keyFile.c_str(), productBit, owners, out)) {
          WriteDword(files, keyFile.c_str(), out);
          gone = (out & kOwnerMask) == 0;
          processed = true;
          ReleaseCommonPlugInFiles(productBit, extra, replace);
          ReleaseOtherFiles(files, keyFile, productBit, plugInBitmap, extra, replace);
        }
      }
      RegCloseKey(files);
    }
  }
  if (!processed) {
    RegCloseKey(key);
    return 0;
  }
  // A missing key file clears the records even when other owner bits remain.
  if (!Exists(keyFile.c_str()) || gone) {
    *removedAll = 1;
    RemovePlugInRecords(key, path, keyFile);
  }
  RegCloseKey(key);
  // Keys are pruned from the inside out, each only when no value is left in or below it. The
  // common file list lies below the Plug-Ins key, so a file still listed there keeps that key and
  // its parent.
  if (!KeyHasContent(HKEY_LOCAL_MACHINE, path.c_str())) DeleteKeyTree(HKEY_LOCAL_MACHINE, path.c_str());
  if (!KeyHasContent(HKEY_LOCAL_MACHINE, kPlugInsKey)) {
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kPlugInsKey);
    // This key lies beside Plug-Ins under Shared Information, where its values would keep the
    // parent from being removed.
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kPreferredParentKey);
  }
  if (!KeyHasContent(HKEY_LOCAL_MACHINE, kSharedInformationKey)) DeleteKeyTree(HKEY_LOCAL_MACHINE, kSharedInformationKey);
  return 1;
}
