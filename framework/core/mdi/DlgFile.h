// The program's Open and Save As dialogs over the platform's common file
// dialog: a filter list built from the caller's file types, a default
// extension that follows the chosen type, a typed wildcard pattern that picks
// its type, several names when opening, and the folder of the last choice.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/String.h"
#include "platform/common_dialogs.h"
#include "platform/types.h"

// The caller's bookkeeping for one file type; deleted with its type.
class DlgFileTag {
 public:
  virtual ~DlgFileTag() = default;
};

class DlgFileType {
 public:
  DlgFileType(const char* typeName, const char* typePattern, DlgFileTag* typeTag)
      : name(typeName), pattern(typePattern), tag(typeTag) {}
  virtual ~DlgFileType() { delete tag; }
  DlgFileType(const DlgFileType&) = delete;
  DlgFileType& operator=(const DlgFileType&) = delete;

  String name;
  String pattern;  // such as "*.bmp;*.dib"
  DlgFileTag* tag;
};

enum DlgFileMode : int32_t {
  kOpenSeveral = 0,
  kOpenOne = 1,
  kSaveWithPrompt = 2,
  kSaveWithoutPrompt = 3,
  kKeepMode = 4,
};

constexpr UINT kMsgContextHelp = 2124;

class DlgFile {
 public:
  DlgFile();
  virtual ~DlgFile();
  DlgFile(const DlgFile&) = delete;
  DlgFile& operator=(const DlgFile&) = delete;

  // Non-zero when the user chose; 0 when cancelled, failed or out of memory.
  // templateId -1 runs without a child dialog; filterIndex is 0-based.
  virtual int Run(int32_t mode, const char* initialName, int32_t templateId, uint32_t filterIndex,
                  DWORD extraFlags, const char* title);
  // The handler of every message of the hook window; derived dialogs call
  // it for the messages they leave alone.
  virtual UINT_PTR OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam);

  Status AddFileType(const char* name, const char* pattern, DlgFileTag* tag);
  // Type n (1-based, 0 taken as 1): the pattern after its first '.' up to
  // the first ';', lower-cased; empty without a '.' or with a wildcard left.
  void GetTypeExtension(uint32_t n, String& extension) const;
  // The 1-based index of the last type whose pattern contains text, else -1.
  int32_t FindTypeByPattern(const char* text) const;
  void ReportError(DWORD code) const;

  // "name (pattern)", zero, pattern, zero for each type, then a zero; a type
  // that does not fit ends the list. Answers the bytes used.
  size_t BuildFilter(char* buffer, size_t size) const;
  // The names a dialog left in its buffer: one path, or a folder followed by
  // names, read only inside the buffer.
  void TakeNames(const char* buffer, size_t size);

  static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const std::vector<String>& GetChosenNames() const { return m_chosen; }
  const String& GetFolder() const { return m_folder; }
  // The folder the next run opens in; empty leaves the choice to the system dialog.
  void SetFolder(const String& folder) { m_folder = folder; }
  // The 1-based type the last run ended on.
  uint32_t GetFilterIndex() const { return m_ofn.nFilterIndex; }
  const String& GetDefaultExtension() const { return m_defaultExtension; }
  int32_t GetMode() const { return m_mode; }
  uint32_t GetTypeCount() const { return static_cast<uint32_t>(m_types.GetCount()); }

 private:
  void OnTypeChange(HWND dialog, const OFNOTIFYA& notice);
  void OnFileOk(HWND dialog, const OFNOTIFYA& notice);
  bool IsOpenMode() const { return m_mode == kOpenSeveral || m_mode == kOpenOne; }

  int32_t m_mode = kOpenSeveral;
  ObjPtrArray<DlgFileType> m_types;
  String m_defaultExtension;
  std::vector<String> m_chosen;
  HWND m_hookWindow{};
  int32_t m_templateId = 0;
  String m_folder;
  OPENFILENAMEA m_ofn{};
};
