// The program's document file types in HKEY_CLASSES_ROOT: a ProgID key with
// its description, icon and open command, the extensions that name it, and
// the handler an extension had before ("HmPrevious"), so it can be given back.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

struct FileTypeInfo {
  char description[MAX_PATH];
  char commandPath[MAX_PATH];
  uint32_t iconIsIndex;  // 0: iconNumber is a resource id
  uint32_t iconNumber;
  uint32_t flags;        // kWriteOpenCommand
};
static_assert(sizeof(FileTypeInfo) == 532);

constexpr uint32_t kWriteOpenCommand = 1;

// 0, 0x30002 for an empty ProgID or command path, 0x40002 when the key or
// its icon cannot be written. An existing ProgID key is replaced whole.
Status RegisterFileType(const char* progId, const FileTypeInfo& info);
Status DeleteProgIdKey(const char* progId);
int ClassesKeyExists(const char* name);

// Answers 1 when HKCR\.<ext> exists; the ProgID is left empty unless it is a
// REG_SZ of at most 260 bytes.
int GetExtensionProgId(const char* extension, String& progId);
// With a null ProgID: 1 when the extension has any.
int IsExtensionRegisteredTo(const char* extension, const char* progId);
Status SetExtensionProgId(const char* extension, const char* progId, int notify);
Status ClearExtensionProgId(const char* extension, int notify);
// The program path of the extension's open command, without its quotes and
// its document placeholder.
Status GetExtensionOpenCommand(const char* extension, String& command);

Status MakeProgId(String& progId, const char* first, const char* second);

// Empty when the extension has no "HmPrevious" text; its key is created.
Status GetPreviousFileHandler(const char* extension, String& progId);
Status SetPreviousFileHandler(const char* extension, const String& progId);
Status DeletePreviousFileHandler(const char* extension);
