/*
 * Runs the system file dialog with its own filter list and hook and keeps what the user chose. Run
 * builds the buffers, fills m_ofn and blocks in the system call; meanwhile HookProc finds the
 * object through lCustData and passes messages to OnNotify, which handles type changes and typed
 * wildcards. After a choice, TakeNames reads the name buffer before it is freed. Types must be
 * added before Run to appear in its list, and Run shares m_defaultExtension with the hook's
 * handlers.
 */
#include "framework/core/mdi/DlgFile.h"

#include <cstring>
#include <memory>
#include <new>

#include "framework/core/dialogs/Dialog.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

constexpr DWORD kAlwaysFlags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_LONGNAMES;
constexpr UINT kTooManyFilesText = 28331;
constexpr UINT kDialogErrorText = 28332;
constexpr UINT kOutOfMemoryText = 28333;
constexpr uint32_t kErrorBoxId = 9;
constexpr int kPathLength = 260;
constexpr uint32_t kSmallestBuffer = 260;

void ShowWarning(UINT textId) {
  AppServices* services = AppServices::Get();
  if (services == nullptr) return;
  String text;
  text.LoadString(textId);
  services->ShowMessageBox(services->GetMainWnd(), text, services->GetTitle(), MB_ICONEXCLAMATION, 0, kErrorBoxId);
}

uint32_t BufferLength() {
  AppServices* services = AppServices::Get();
  const uint32_t length = services != nullptr ? services->GetKernelSettings().fileNameBufferLength : kSmallestBuffer;
  // A setting of 100 still gives 260; Run relies on this floor when it subtracts 2 from the
  // length.
  return length < kSmallestBuffer ? kSmallestBuffer : length;
}

// Where the name of a path begins: after its last '/'.
int NameStart(const String& path) { return path.ReverseFindChar('/') + 1; }

String Joined(const String& folder, const char* name) {
  if (name[0] == '/') return String(name);
  String path;
  path.Format("%s/%s", folder, name);
  return path;
}

}  // namespace

DlgFile::DlgFile() : m_types(16, 16) {}

DlgFile::~DlgFile() = default;

// Takes ownership of the tag whatever the outcome: it is deleted here when no type could be made,
// and by the type's destructor when the list refuses the type. The caller must not delete it after
// a failure.
Status DlgFile::AddFileType(const char* name, const char* pattern, DlgFileTag* tag) {
  auto* type = new (std::nothrow) DlgFileType(name, pattern, tag);
  if (type == nullptr) {
    delete tag;
    return kStatusOutOfMemory;
  }
  if (m_types.Add(type) != 0) {
    delete type;
    return kStatusOutOfMemory;
  }
  return 0;
}

// For "*.BMP;*.dib" the first dot is at 1, the rest "BMP;*.dib" is cut to "BMP" and the result is
// "bmp". For "*.*" the rest is "*", so the extension stays empty.
void DlgFile::GetTypeExtension(uint32_t n, String& extension) const {
  extension.Empty();
  const uint32_t index = n == 0 ? 0 : n - 1;
  if (index >= GetTypeCount()) return;
  const String& pattern = m_types.GetAt(static_cast<int32_t>(index))->pattern;
  const int dot = pattern.FindChar('.');
  if (dot < 0) return;
  String rest = pattern.Mid(dot + 1, pattern.GetLength() - dot - 1);
  const int semicolon = rest.FindChar(';');
  if (semicolon >= 0) rest = rest.Left(semicolon);
  if (rest.FindChar('*') >= 0 || rest.FindChar('?') >= 0) return;
  rest.MakeLower();
  extension = rest;
}

// Matches a plain, case-sensitive substring, so "*.b" also finds "*.bmp"; going backwards lets the
// type added last win.
int32_t DlgFile::FindTypeByPattern(const char* text) const {
  for (int32_t i = m_types.GetCount() - 1; i >= 0; --i) {
    if (std::strstr(m_types.GetAt(i)->pattern, text) != nullptr) return i + 1;
  }
  return -1;
}

// Code 0 means the user cancelled, which needs no message.
void DlgFile::ReportError(DWORD code) const {
  if (code == FNERR_BUFFERTOOSMALL) {
    ShowWarning(kTooManyFilesText);
  } else if (code != 0) {
    ShowWarning(kDialogErrorText);
  }
}

// The type "Bitmap" with "*.bmp" is shown as "Bitmap (*.bmp)": 14 characters and a zero, then 5
// and a zero, 21 bytes in all. The closing zero makes the answer 22.
size_t DlgFile::BuildFilter(char* buffer, size_t size) const {
  if (size < 2) return 0;
  std::memset(buffer, 0, size);
  size_t used = 0;
  for (int32_t i = 0; i < m_types.GetCount(); ++i) {
    const DlgFileType& type = *m_types.GetAt(i);
    String shown;
    shown.Format("%s (%s)", type.name, type.pattern);
    const size_t needed = static_cast<size_t>(shown.GetLength()) + 1 + static_cast<size_t>(type.pattern.GetLength()) + 1;
    // One zero must stay for the end of the list.
    if (used + needed + 1 > size) break;
    std::memcpy(buffer + used, shown.c_str(), static_cast<size_t>(shown.GetLength()) + 1);
    used += static_cast<size_t>(shown.GetLength()) + 1;
    std::memcpy(buffer + used, type.pattern.c_str(), static_cast<size_t>(type.pattern.GetLength()) + 1);
    used += static_cast<size_t>(type.pattern.GetLength()) + 1;
  }
  if (used == 0) used = 1;  // an empty list is two zeros
  return used + 1;
}

// A zero straight after the first string means one full path. Otherwise "/tmp", "a.bmp" and
// "b.bmp", each with its zero, are read from offsets 0, 5 and 11; the empty string at 17 ends the
// list, giving "/tmp/a.bmp" and "/tmp/b.bmp".
void DlgFile::TakeNames(const char* buffer, size_t size) {
  const size_t first = strnlen(buffer, size);
  if (first == 0 || first >= size) return;
  const bool several = IsOpenMode() && first + 1 < size && buffer[first + 1] != '\0';
  if (!several) {
    String path(buffer);
    const int slash = path.ReverseFindChar('/');
    // "/a.bmp" has its slash at 0, where cutting before it would lose the root, so the folder is
    // "/".
    m_folder = slash > 0 ? path.Left(slash) : slash == 0 ? String("/") : String();
    m_chosen.push_back(path);
    return;
  }
  m_folder = String(buffer);
  for (size_t at = first + 1; at < size && buffer[at] != '\0';) {
    const size_t length = strnlen(buffer + at, size - at);
    if (at + length >= size) break;  // a name without its zero inside the buffer
    m_chosen.push_back(Joined(m_folder, buffer + at));
    at += length + 1;
  }
}

int DlgFile::Run(int32_t mode, const char* initialName, int32_t templateId, uint32_t filterIndex, DWORD extraFlags,
                 const char* title) {
  if (mode != kKeepMode) m_mode = mode;
  DWORD flags = 0;
  if (m_mode == kOpenSeveral) {
    flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    m_chosen.clear();
  } else if (m_mode == kSaveWithPrompt) {
    flags = OFN_OVERWRITEPROMPT;
  }

  const uint32_t length = BufferLength();
  std::unique_ptr<char[]> names(new (std::nothrow) char[length]);
  std::unique_ptr<char[]> filter(new (std::nothrow) char[length]);
  if (!names || !filter) {
    ShowWarning(kOutOfMemoryText);
    return 0;
  }
  BuildFilter(filter.get(), length);
  // Zeroed first: bytes left from a longer name would read as more names.
  std::memset(names.get(), 0, length);
  // Copying at most length - 2 characters leaves the last two bytes zero, so even a cut name is
  // terminated.
  if (initialName != nullptr) std::strncpy(names.get(), initialName, length - 2);

  AppServices* services = AppServices::Get();
  // With 0 stored here, OnNotify leaves help messages alone.
  m_templateId = templateId == -1 ? 0 : templateId;
  // The caller counts types from 0, while GetTypeExtension and nFilterIndex count from 1.
  GetTypeExtension(filterIndex + 1, m_defaultExtension);
  m_ofn = OPENFILENAMEA{};
  m_ofn.lStructSize = sizeof(OPENFILENAMEA);
  m_ofn.hwndOwner = services != nullptr ? services->GetMainWnd() : HWND{};
  m_ofn.hInstance = ModuleInstance();
  m_ofn.lpstrFilter = filter.get();
  m_ofn.nFilterIndex = filterIndex + 1;
  m_ofn.lpstrFile = names.get();
  m_ofn.nMaxFile = length;
  m_ofn.lpstrInitialDir = m_folder.IsEmpty() ? nullptr : m_folder.c_str();
  m_ofn.lpstrTitle = title;
  m_ofn.lpstrDefExt = m_defaultExtension.c_str();
  m_ofn.Flags = flags | extraFlags | kAlwaysFlags;
  if (templateId != -1) {
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(static_cast<WORD>(templateId));
  }
  m_ofn.lpfnHook = &DlgFile::HookProc;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);

  const BOOL chosen = IsOpenMode() ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  m_hookWindow = HWND{};
  if (!chosen) {
    ReportError(CommDlgExtendedError());
    // Both buffers are freed on return while m_ofn lives on in the object, so its pointers to them
    // are cleared. The filter index stays for GetFilterIndex.
    m_ofn.lpstrFile = nullptr;
    m_ofn.lpstrFilter = nullptr;
    return 0;
  }
  TakeNames(names.get(), length);
  m_ofn.lpstrFile = nullptr;
  m_ofn.lpstrFilter = nullptr;
  return 1;
}

// The system passes the OPENFILENAMEA in lParam of WM_INITDIALOG only, so the object is taken from
// lCustData then and kept in the window's user data. Messages that arrive earlier find no object
// and get 0, the default handling.
UINT_PTR CALLBACK DlgFile::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
    auto* dialog = ofn != nullptr ? reinterpret_cast<DlgFile*>(ofn->lCustData) : nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
    if (dialog != nullptr) dialog->m_hookWindow = window;
  }
  auto* dialog = reinterpret_cast<DlgFile*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return dialog != nullptr ? dialog->OnNotify(window, message, wParam, lParam) : 0;
}

UINT_PTR DlgFile::OnNotify(HWND hookWindow, UINT message, WPARAM, LPARAM lParam) {
  // With OFN_EXPLORER the hook window is a child of the real dialog, and the CDM_ messages must go
  // to that parent.
  const HWND dialog = GetParent(hookWindow);
  if (message == WM_NOTIFY) {
    const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notice->hdr.code == CDN_TYPECHANGE) {
      OnTypeChange(dialog, *notice);
      return 1;
    }
    if (notice->hdr.code == CDN_FILEOK) {
      OnFileOk(dialog, *notice);
      // A zero result accepts the choice and lets the dialog close.
      SetWindowLongPtrA(hookWindow, DWLP_MSGRESULT, 0);
      return 0;
    }
    return 0;
  }
  if ((message == WM_HELP || message == kMsgContextHelp) && m_templateId != 0) {
    DialogHelp* help = Dialog::GetHelp();
    if (help == nullptr) return 0;
    const LRESULT answer = help->OnDialogHelp(reinterpret_cast<const HELPINFO*>(lParam), message == kMsgContextHelp,
                                              hookWindow, static_cast<UINT>(m_templateId), 0);
    SetWindowLongPtrA(hookWindow, DWLP_MSGRESULT, answer);
    return static_cast<UINT_PTR>(answer);
  }
  return 0;
}

void DlgFile::OnTypeChange(HWND dialog, const OFNOTIFYA& notice) {
  GetTypeExtension(notice.lpOFN != nullptr ? notice.lpOFN->nFilterIndex : 0, m_defaultExtension);
  SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_defaultExtension.c_str()));
  char text[kPathLength + 1] = {};
  GetDlgItemTextA(dialog, kFileNameControl, text, kPathLength);
  if (text[0] == '\0') return;
  String name(text);
  // The extension's dot is looked for in the name only, never in a folder.
  const int dot = name.ReverseFindChar('.');
  // With the extension "bmp", "a.dib" becomes "a.bmp" and "a" becomes "a.bmp"; "/tmp.d/a" has its
  // dot at 4, before the name at 7, so it becomes "/tmp.d/a.bmp".
  String changed = dot >= NameStart(name) ? name.Left(dot + 1) : name + ".";
  changed += m_defaultExtension;
  SendMessageA(dialog, CDM_SETCONTROLTEXT, kFileNameControl, reinterpret_cast<LPARAM>(changed.c_str()));
}

void DlgFile::OnFileOk(HWND dialog, const OFNOTIFYA& notice) {
  char text[kPathLength + 1] = {};
  SendMessageA(dialog, CDM_GETFILEPATH, kPathLength, reinterpret_cast<LPARAM>(text));
  const String path(text);
  const int star = path.ReverseFindChar('*');
  if (star < 0 || notice.lpOFN == nullptr) return;
  OPENFILENAMEA& ofn = *notice.lpOFN;
  if (star == 0 || star == path.GetLength() - 1) {
    if (IsOpenMode()) ofn.nFilterIndex = 0;
    return;
  }
  if (path[star - 1] != '/' || path.Mid(star, path.GetLength() - star).FindChar('.') < 0) {
    ofn.nFilterIndex = 0;
    return;
  }
  const String pattern = path.Mid(star, path.GetLength() - star);
  const int32_t type = FindTypeByPattern(pattern);
  if (type < 0 || pattern.GetLength() <= 2) {
    ofn.nFilterIndex = 0;
    return;
  }
  ofn.nFilterIndex = static_cast<DWORD>(type);
  m_defaultExtension = pattern.Mid(2, pattern.GetLength() - 2);
  SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_defaultExtension.c_str()));
}
