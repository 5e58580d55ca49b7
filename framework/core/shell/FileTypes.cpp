/*
 * Ties extensions to programs in two steps. RegisterFileType builds the ProgID key, and
 * SetExtensionProgId separately writes that ProgID into the default value of the extension's key.
 * GetExtensionOpenCommand follows the same chain back, from extension to ProgID to program path.
 * The previous handler is a second, named value in the extension's key, so storing or deleting it
 * leaves the current ProgID alone. Keys are opened and closed within a call, and nothing is
 * remembered between calls.
 */
#include "framework/core/shell/FileTypes.h"

#include <cstring>
#include <vector>

#include "framework/core/settings/RegistryTree.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace {

constexpr DWORD kMaxProgIdBytes = 260;
// 2 * 260 + 16 = 536 bytes, the terminator included; a longer command is not read at all, rather
// than cut short.
constexpr DWORD kMaxCommandBytes = 2 * MAX_PATH + 16;
constexpr char kPreviousHandler[] = "HmPrevious";
constexpr char kIconKey[] = "DefaultIcon";
constexpr char kOpenCommandKey[] = "Shell\\Open\\Command";

String ExtensionKey(const char* extension) {
  String key;
  key.Format(".%s", extension);
  return key;
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// A REG_SZ of at most maxBytes that ends in its terminator; anything else
// leaves the text empty.
bool ReadText(HKEY key, const char* name, DWORD maxBytes, String& text) {
  text.Empty();
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for type and size, so a wrong type or an oversized value is turned
  // away before any memory is taken.
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
      size == 0 || size > maxBytes) {
    return false;
  }
  std::vector<char> bytes(size + 1, '\0');
  // The value can change between the two queries, so type and size are checked again. If it grew,
  // the call fails because size still holds the old length.
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(bytes.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ || size == 0 || bytes[size - 1] != '\0') {
    return false;
  }
  text = bytes.data();
  return true;
}

bool ReadClassesText(const char* path, const char* name, DWORD maxBytes, String& text) {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  bool read = ReadText(key, name, maxBytes, text);
  RegCloseKey(key);
  return read;
}

bool WriteText(HKEY key, const char* name, const char* text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool WriteClassesText(const char* path, const char* name, const char* text) {
  HKEY key{};
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = WriteText(key, name, text);
  RegCloseKey(key);
  return written;
}

// A null name deletes the key's default value, which is how ClearExtensionProgId uses it. The
// extension's key itself stays, with its other values.
Status DeleteClassesValue(const char* extension, const char* name) {
  if (IsEmpty(extension)) return kStatusBadArgument;
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ExtensionKey(extension), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return kStatusFailed;
  bool deleted = RegDeleteValueA(key, name) == ERROR_SUCCESS;
  RegCloseKey(key);
  return deleted ? 0 : kStatusFailed;
}

// A record's text field, which need not hold its terminator.
String Bounded(const char* field) {
  // A field filled to its last byte has no terminator, so the scan stops at 260 and all 260
  // characters are copied.
  int length = static_cast<int>(strnlen(field, MAX_PATH));
  String text;
  std::memcpy(text.GetBuffer(length), field, static_cast<size_t>(length));
  text.ReleaseBuffer(length);
  return text;
}

}  // namespace

Status RegisterFileType(const char* progId, const FileTypeInfo& info) {
  String commandPath = Bounded(info.commandPath);
  // Checked before the deletion below, so a bad argument leaves an existing registration
  // untouched.
  if (IsEmpty(progId) || commandPath.IsEmpty()) return kStatusBadArgument;
  // The result is ignored because a ProgID that was not there yet is the normal first
  // registration.
  DeleteProgIdKey(progId);
  if (!WriteClassesText(progId, nullptr, Bounded(info.description))) return kStatusFailed;
  String icon;
  // The shell takes a negative number after the comma as a resource id and any other as an index:
  // iconNumber 128 gives "path,-128" with iconIsIndex 0, and "path,128" otherwise.
  int number = info.iconIsIndex != 0 ? static_cast<int>(info.iconNumber) : -static_cast<int>(info.iconNumber);
  icon.Format("%s,%d", commandPath, number);
  if (!WriteClassesText(String(progId) + "\\" + kIconKey, nullptr, icon)) return kStatusFailed;
  if ((info.flags & kWriteOpenCommand) != 0) {
    // Quoted, so a program path with blanks names this program and no other.
    String command;
    command.Format("\"%s\" \"%%1\"", commandPath);
    WriteClassesText(String(progId) + "\\" + kOpenCommandKey, nullptr, command);
  }
  return 0;
}

Status DeleteProgIdKey(const char* progId) {
  // An empty subkey name means the parent key itself, so without this check the deletion would be
  // aimed at HKEY_CLASSES_ROOT.
  if (IsEmpty(progId)) return kStatusFailed;
  return RegDeleteTree(HKEY_CLASSES_ROOT, progId) == ERROR_SUCCESS ? 0 : kStatusFailed;
}

int ClassesKeyExists(const char* name) {
  HKEY key{};
  if (IsEmpty(name) || RegOpenKeyExA(HKEY_CLASSES_ROOT, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegCloseKey(key);
  return 1;
}

int GetExtensionProgId(const char* extension, String& progId) {
  progId.Empty();
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ExtensionKey(extension), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  ReadText(key, nullptr, kMaxProgIdBytes, progId);
  RegCloseKey(key);
  return 1;
}

int IsExtensionRegisteredTo(const char* extension, const char* progId) {
  String current;
  // The answer can be ignored: a missing key leaves current empty, which the tests below treat as
  // no ProgID. The comparison is exact, so case counts.
  GetExtensionProgId(extension, current);
  if (progId == nullptr) return current.IsEmpty() ? 0 : 1;
  return std::strcmp(current, progId) == 0 ? 1 : 0;
}

Status SetExtensionProgId(const char* extension, const char* progId, int notify) {
  if (!WriteClassesText(ExtensionKey(extension), nullptr, progId)) return kStatusFailed;
  if (notify != 0) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return 0;
}

Status ClearExtensionProgId(const char* extension, int notify) {
  Status status = DeleteClassesValue(extension, nullptr);
  if (status == 0 && notify != 0) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return status;
}

Status GetExtensionOpenCommand(const char* extension, String& command) {
  String progId;
  GetExtensionProgId(extension, progId);
  String path;
  path.Format("%s\\%s", progId, kOpenCommandKey);
  String text;
  if (progId.IsEmpty() || !ReadClassesText(path, nullptr, kMaxCommandBytes, text)) return kStatusFailed;
  // The last blank separates the placeholder from the program: "C:\My App\a.exe" "%1" is cut after
  // the closing quote, and the quotes are then stripped to give C:\My App\a.exe. Blanks inside the
  // path survive because they come earlier.
  int blank = text.ReverseFindChar(' ');
  String program = blank < 0 ? text : text.Left(blank);
  if (program.GetLength() >= 2 && program[0] == '"' && program[program.GetLength() - 1] == '"') {
    program = program.Mid(1, program.GetLength() - 2);
  }
  command = program;
  return 0;
}

Status MakeProgId(String& progId, const char* first, const char* second) {
  progId.Format("%s.%s", first, second);
  return 0;
}

Status GetPreviousFileHandler(const char* extension, String& progId) {
  progId.Empty();
  HKEY key{};
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ExtensionKey(extension), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                      nullptr, &key, nullptr) == ERROR_SUCCESS) {
    ReadText(key, kPreviousHandler, kMaxProgIdBytes, progId);
    RegCloseKey(key);
  }
  return 0;
}

Status SetPreviousFileHandler(const char* extension, const String& progId) {
  WriteClassesText(ExtensionKey(extension), kPreviousHandler, progId);
  return 0;
}

Status DeletePreviousFileHandler(const char* extension) { return DeleteClassesValue(extension, kPreviousHandler); }
