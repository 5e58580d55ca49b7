// The program folder, and the data files installed beside the program that
// a user may keep a copy of in a folder of their own (the key file and the
// preset file): which path to use, copying the installed file there once.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

class AppServices;

// The per-user copy could not be used; the installed file is the answer.
constexpr Status kStatusInstalledFileUsed = 0x60001;
constexpr Status kStatusDataFileMissing = 0xf0002;

// The folder of the program file, ending in '/'; 0x40002 when the program's
// name cannot be read or holds no '/'.
Status GetModuleDirectory(String& directory);

class UserFileLocator {
 public:
  // Kind bit 0 skips the read-only question.
  static constexpr uint32_t kNoReadOnlyQuestion = 1;

  UserFileLocator(const char* fileName, uint32_t useUserFolder, const String& userFolder, uint32_t kind,
                  UINT questionTextId, UINT failureTextId);

  // 0, 0x60001 (installed file used), 0x40002 (no program folder, or the
  // user folder stays empty), 0xf0002 (the resulting file does not exist).
  Status Resolve(AppServices& services);

  const String& GetResult() const { return m_result; }
  // Filled with the default when it was empty or not an absolute path.
  const String& GetUserFolder() const { return m_userFolder; }

 private:
  void BuildDefaultFolder(AppServices& services);
  Status ChooseFile(const String& programFolder);
  void AskAboutReadOnly(AppServices& services);

  String m_fileName;
  uint32_t m_useUserFolder;
  String m_userFolder;
  uint32_t m_kind;
  UINT m_questionTextId;
  UINT m_failureTextId;
  String m_result;
};

// The key file ("UserINIFile", "UserINIFileDir"), never asked about, and the
// preset file ("UserPresetFile", "UserPresetFileDir"), asked about when read
// only. The path is handed out also on failure, and the user folder goes
// back into the kernel settings. 0x40002 without a registered module.
Status ResolveIniFile(String& path, const char* fileName);
Status ResolvePresetFile(String& path, const char* fileName);

// Posts message 2125 (no parameters) to the application's main window.
void PostFrameNotice();
