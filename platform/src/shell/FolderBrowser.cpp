// SHBrowseForFolderA: a dialog of its own with the folder tree drawn in a
// list box, rooted at the home folder and at "/", opened along the path to
// the chosen folder. Selecting a folder (by mouse or arrow keys) opens it;
// OK answers it as an item list.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg/FolderListing.h"
#include "dialogs/TemplateWriter.h"
#include "platform/com.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/shell.h"

namespace {

using platform::FolderEntry;

constexpr WORD kTitleControl = 14145;
constexpr WORD kTreeControl = 14147;
constexpr int kIndentSpaces = 4;

struct Node {
  std::string path;
  int depth;
};

// Lives on the stack of SHBrowseForFolderA while the modal dialog runs. Entry k of nodes belongs
// to row k of the list box, and chosen is filled only by OK.
struct BrowseState {
  std::string home;
  std::string current;
  std::vector<Node> nodes;
  std::string chosen;
};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative or unset HOME is passed over for the user database, and "/" is the last resort.
  if (home != nullptr && home[0] == '/') return platform::NormalPath(home);
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? platform::NormalPath(user->pw_dir) : std::string("/");
}

bool Within(const std::string& folder, const std::string& path) {
  // The root needs its own case, since the test below looks for a slash after the folder's name
  // and "/" already ends in one.
  if (folder == "/") return true;
  // The slash test keeps "/home/al" from containing "/home/alice".
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// A folder, and, when the chosen one lies inside it, its subfolders in turn.
void AddTree(BrowseState& state, const std::string& folder, int depth) {
  state.nodes.push_back(Node{folder, depth});
  // A folder is listed only when it lies on the way to the current one, so the recursion follows a
  // single branch and the other folders stay closed rows.
  if (!Within(folder, state.current)) return;
  std::vector<FolderEntry> entries;
  int error = 0;
  // A folder that cannot be listed keeps its row and shows no children.
  if (!platform::ListFolder(folder, "", &entries, &error)) return;
  for (const FolderEntry& entry : entries)
    if (entry.folder) AddTree(state, platform::JoinPath(folder, entry.name), depth + 1);
}

std::string Label(const Node& node) {
  // Top rows show their whole path, deeper ones the last part: "/home/al/docs" at depth 1 becomes
  // four spaces and "docs".
  std::string name = node.depth == 0 ? node.path : node.path.substr(node.path.rfind('/') + 1);
  return std::string(static_cast<size_t>(node.depth * kIndentSpaces), ' ') + platform::ShownName(name);
}

void Fill(HWND dialog, BrowseState& state) {
  state.nodes.clear();
  AddTree(state, state.home, 0);
  // With the current folder outside home, "/" is opened down to it. With the current folder inside
  // home, "/" is added as a closed row, so the branch does not appear twice. When home is "/"
  // itself, the first AddTree has already done everything.
  if (!Within(state.home, state.current) || state.home == "/") {
    if (state.home != "/") AddTree(state, "/", 0);
  } else {
    state.nodes.push_back(Node{"/", 0});
  }
  HWND tree = GetDlgItem(dialog, kTreeControl);
  // Painting is off while the rows are replaced, and the InvalidateRect at the end draws them all
  // at once.
  SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
  SendMessageA(tree, LB_RESETCONTENT, 0, 0);
  int selected = 0;
  for (size_t k = 0; k < state.nodes.size(); ++k) {
    SendMessageA(tree, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Label(state.nodes[k]).c_str()));
    if (state.nodes[k].path == state.current) selected = static_cast<int>(k);
  }
  SendMessageA(tree, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

INT_PTR CALLBACK BrowseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<BrowseState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // The state arrives as lParam of this message only, so it is stored in the dialog for later
      // ones. The local pointer was read before that and has to be set again.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<BrowseState*>(lParam);
      Fill(dialog, *state);
      SetFocus(GetDlgItem(dialog, kTreeControl));
      // FALSE keeps the dialog manager from moving the focus that was just set.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kTreeControl && (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK)) {
        // Without a selection LB_GETCURSEL answers -1, which becomes a huge index and fails the
        // range test.
        auto index = static_cast<size_t>(SendMessageA(GetDlgItem(dialog, kTreeControl), LB_GETCURSEL, 0, 0));
        // The path comparison spares a rebuild when a double click follows the selection change
        // for the same row.
        if (index < state->nodes.size() && state->nodes[index].path != state->current) {
          // Copied before Fill, which clears the nodes the path comes from.
          state->current = state->nodes[index].path;
          Fill(dialog, *state);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        state->chosen = state->current;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// The item list: one item holding the path and its terminator, then the
// two zero bytes that end every list.
LPITEMIDLIST MakeItemList(const std::string& path) {
  // The item's size counts its own size field: "/tmp" takes 2 + 4 + 1 = 7 bytes, and the block 9
  // with the closing zeros. The size must fit a USHORT, so longer paths give null.
  size_t itemSize = sizeof(USHORT) + path.size() + 1;
  if (itemSize > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(itemSize + sizeof(USHORT)));
  if (bytes == nullptr) return nullptr;
  auto size = static_cast<USHORT>(itemSize);
  std::memcpy(bytes, &size, sizeof size);
  std::memcpy(bytes + sizeof size, path.c_str(), path.size() + 1);
  std::memset(bytes + itemSize, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

// The shell allocator is the task allocator.
class ShellMalloc : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = (riid == IID_IUnknown || riid == IID_IMalloc) ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  // The one instance is static in SHGetMalloc, so references are not counted and Release destroys
  // nothing.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void* Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
  void* Realloc(void* block, SIZE_T size) override { return CoTaskMemRealloc(block, size); }
  void Free(void* block) override { CoTaskMemFree(block); }
};

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(const BROWSEINFOA* info) {
  if (info == nullptr) return nullptr;
  BrowseState state{HomeFolder(), {}, {}, {}};
  state.current = state.home;
  platform::TemplateWriter writer;
  constexpr DWORD kStyle = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  writer.Header(kStyle, 4, 200, 200, "Browse for Folder");
  writer.Item(WS_CHILD | WS_VISIBLE, RECT{7, 7, 193, 27}, kTitleControl, platform::kStaticAtom,
              info->lpszTitle != nullptr ? info->lpszTitle : "");
  // The list box must stay unsorted, because BrowseProc uses the row number as the index into
  // nodes.
  writer.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
              RECT{7, 30, 193, 172}, kTreeControl, platform::kListBoxAtom, "");
  writer.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{89, 178, 139, 192}, IDOK,
              platform::kButtonAtom, "OK");
  writer.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{143, 178, 193, 192}, IDCANCEL, platform::kButtonAtom, "Cancel");
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, writer.Data(), info->hwndOwner, BrowseProc,
                                           reinterpret_cast<LPARAM>(&state));
  // Cancel and a dialog that could not be created both end here, with the caller's display name
  // untouched.
  if (answer != IDOK) return nullptr;
  if (info->pszDisplayName != nullptr) {
    // The root has no part after its slash and is shown as "/".
    std::string name = state.chosen == "/" ? state.chosen : state.chosen.substr(state.chosen.rfind('/') + 1);
    // Only the display name is cut to MAX_PATH; the item list carries the whole path.
    size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::memcpy(info->pszDisplayName, name.data(), n);
    info->pszDisplayName[n] = '\0';
  }
  return MakeItemList(state.chosen);
}

// Reads the first item only, in the layout MakeItemList writes.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
  if (list == nullptr || path == nullptr) return FALSE;
  const auto* bytes = reinterpret_cast<const BYTE*>(list);
  USHORT size;
  std::memcpy(&size, bytes, sizeof size);
  // A size of 0 is the end mark of an empty list, and a size of 2 leaves no room for text.
  if (size <= sizeof size) return FALSE;
  const char* text = reinterpret_cast<const char*>(bytes + sizeof size);
  // The search stops at the item's end, so a length equal to the remaining bytes means there is no
  // terminator. An item of size 7 leaves 5 bytes, and "/tmp" with length 4 passes.
  size_t length = strnlen(text, size - sizeof size);
  // A path that does not fit MAX_PATH with its terminator writes nothing.
  if (length >= MAX_PATH || length == size - sizeof size) return FALSE;
  std::memcpy(path, text, length + 1);
  return TRUE;
}

HRESULT SHGetMalloc(IMalloc** malloc) {
  static ShellMalloc shellMalloc;
  if (malloc == nullptr) return E_INVALIDARG;
  *malloc = &shellMalloc;
  return S_OK;
}
