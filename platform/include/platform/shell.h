// Opening documents and URLs with the desktop's opener, the shell's change
// notices, and files dropped on windows. A drop reaches the first window under the point,
// from the one hit up through its parents, that accepts files, as a posted
// WM_DROPFILES whose wParam is the HDROP; its receiver ends it with DragFinish.
#pragma once

#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/types.h"

// The record an HDROP's memory block begins with; the names follow at
// pFiles, each ending in a zero byte, the list in a second one.
struct DROPFILES {
  DWORD pFiles;
  POINT pt;  // in the client coordinates of the receiving window
  BOOL fNC;  // the point lies outside the client area
  BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);

// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: the number of files. With a null buffer: the length
// of name `index` without its zero. Otherwise copies at most size - 1
// characters and a zero and answers the characters copied; 0 for a bad
// index or handle.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// TRUE when the drop happened in the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

// Opens a URL (http, https, ftp, mailto, file) or an absolute path with
// the program CORV_OPENER names, else xdg-open from PATH, started with the
// argument vector {opener, target}: no shell reads the target. The caller
// does not wait for the opener. Answers a value above 32, or at most 32 when
// the target is refused (one beginning with '-' or holding control
// characters, or of another kind), the opener is missing, or it fails at
// once. With CORV_LAUNCH_LOG set nothing starts: each vector is appended to
// that file as one line, its arguments separated by tabs.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_ACCESSDENIED = 5;
constexpr UINT SE_ERR_NOASSOC = 31;

// The desktop does not read the layer's file associations, so a change
// notice is only counted.
constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
constexpr UINT SHCNF_IDLIST = 0x0000;
void SHChangeNotify(LONG eventId, UINT flags, LPCVOID item1, LPCVOID item2);

namespace platform {

// How many SHCNE_ASSOCCHANGED notices the process has sent.
int AssociationChangeCount();

// How a display back end (and the tests' input) drops files: `target` is the
// window under `screenPoint`. False when neither it nor a parent accepts files
// or the drop cannot be made.
bool DropFiles(HWND target, POINT screenPoint, const std::vector<std::string>& paths);

}  // namespace platform

// Item lists name folders; the layer's hold one item with the folder's
// path. They come from the task allocator (CoTaskMemFree frees them).
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

using BFFCALLBACK = int(CALLBACK*)(HWND window, UINT message, LPARAM lParam, LPARAM data);
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPSTR pszDisplayName;  // MAX_PATH bytes: the chosen folder's name
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
// A modal dialog with the folder tree, rooted at the home folder and at
// "/", opened at the home folder; arrow keys and clicks open a folder, OK
// takes it. Only folders of the file system are offered, whatever the flags
// and root say. Null on cancel.
LPITEMIDLIST SHBrowseForFolderA(const BROWSEINFOA* info);
// FALSE, writing nothing, for a path of MAX_PATH bytes or more.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);

constexpr IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
class IMalloc : public IUnknown {
 public:
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* block, SIZE_T size) = 0;
  virtual void Free(void* block) = 0;
};
// The shell's allocator: the task allocator, so Free is CoTaskMemFree.
HRESULT SHGetMalloc(IMalloc** malloc);
