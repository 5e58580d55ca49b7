// The Open and Save As dialogs: a layer dialog over a POSIX folder, with the
// caller's child template and hook below the standard controls.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg/ChosenNames.h"
#include "commdlg/CommonDialogError.h"
#include "commdlg/FolderListing.h"
#include "dialogs/TemplateWriter.h"
#include "kernel/WildcardMatch.h"
#include "platform/commctrl_views.h"
#include "platform/listcontrols.h"
#include "platform/resources.h"

namespace platform {
namespace {

constexpr short kDialogWidth = 280;
constexpr short kDialogHeight = 158;

// The state of one run of the dialog. RunFileDialog owns it on its stack, and the window
// procedures reach it through DWLP_USER.
struct FileDialog {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  std::string folder;
  std::vector<std::pair<std::string, std::string>> types;  // description, patterns
  // A pattern typed as the name, in place of the type's.
  std::string typedPattern;
  // In the order of the list's rows: a row number is also the index here.
  std::vector<FolderEntry> entries;
  std::string defaultExtension;
  HWND dialog;
  HWND child;
  // The text the list last put into the name field, and the names on disk
  // behind it, which may not be UTF-8.
  std::string selectionText;
  // On disk names for selectionText, in the same order. Accept uses them only while the field
  // still holds exactly that text.
  std::vector<std::string> selectionNames;
  // What CommDlgExtendedError reports when the dialog ends without a choice; 0 means cancelled.
  DWORD error = 0;
};

FileDialog* DialogOf(HWND dialog) { return reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  int length = GetWindowTextLengthA(item);
  // One more than the length, as GetWindowTextA also writes a closing zero.
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void Complain(FileDialog& state, const std::string& text) {
  char caption[128] = "";
  GetWindowTextA(state.dialog, caption, sizeof caption);
  MessageBoxA(state.dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// A typed pattern wins over the chosen type, and without any types everything is listed.
std::string Patterns(const FileDialog& state) {
  if (!state.typedPattern.empty()) return state.typedPattern;
  if (state.types.empty()) return "*";
  // nFilterIndex counts from 1. With three types, 0 gives the first and 9 the third; the empty
  // case has to be gone by now, as clamp needs its upper limit not below the lower.
  size_t index = std::clamp<size_t>(state.ofn->nFilterIndex, 1, state.types.size()) - 1;
  return state.types[index].second;
}

// Tells the caller's child window about an event and hands back its answer. Without a child the
// answer is 0, which Finish takes as consent.
LRESULT Notify(FileDialog& state, UINT code) {
  if (!state.child) return 0;
  OFNOTIFYA notify{};
  notify.hdr.hwndFrom = state.dialog;
  notify.hdr.code = code;
  notify.lpOFN = state.ofn;
  return SendMessageA(state.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

// Rebuilds the rows from entries. They must go in unsorted and in order, because SelectionChanged
// and Accept use the row number as an index into entries.
void FillList(FileDialog& state) {
  HWND list = GetDlgItem(state.dialog, kFileListControl);
  // One refresh for the whole list, not one an item.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  // Only reserves room for the rows; the inserts below still add them.
  SendMessageA(list, LVM_SETITEMCOUNT, state.entries.size(), 0);
  for (size_t i = 0; i < state.entries.size(); ++i) {
    // The slash marks a folder on screen only and never becomes part of a name.
    std::string text = state.entries[i].shown + (state.entries[i].folder ? "/" : "");
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// Fills the drop-down from FolderChain and selects its last row. Command builds the same chain
// again to turn a chosen row back into a folder, so the rows must keep the chain's order.
void FillLookIn(FileDialog& state) {
  HWND lookIn = GetDlgItem(state.dialog, kLookInControl);
  SendMessageA(lookIn, CB_RESETCONTENT, 0, 0);
  for (const std::string& folder : FolderChain(state.folder)) {
    SendMessageA(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ShownName(folder).c_str()));
  }
  // Setting the selection by message sends no CBN_SELCHANGE, so this does not lead back into
  // Navigate.
  SendMessageA(lookIn, CB_SETCURSEL, static_cast<WPARAM>(SendMessageA(lookIn, CB_GETCOUNT, 0, 0) - 1), 0);
}

// Shows another folder; one that cannot be read is named in a message and
// the dialog stays where it was.
bool Navigate(FileDialog& state, const std::string& folder, bool tell = true) {
  // Listed into a local first, so a failure leaves the folder and its rows untouched.
  std::vector<FolderEntry> entries;
  int error = 0;
  std::string target = NormalPath(folder);
  if (!ListFolder(target, Patterns(state), &entries, &error)) {
    Complain(state, ShownName(target) + "\n\n" + std::strerror(error));
    return false;
  }
  bool moved = target != state.folder;
  state.folder = target;
  state.entries = std::move(entries);
  // Names remembered from the old folder would otherwise be joined to the new one if the same text
  // were still in the field.
  state.selectionText.clear();
  FillList(state);
  FillLookIn(state);
  // Listing the same folder again is no change and is not reported.
  if (moved && tell) Notify(state, CDN_FOLDERCHANGE);
  return true;
}

// Lists the same folder again after the pattern has changed. If that fails, the old rows stay
// without a message.
void Refilter(FileDialog& state) {
  std::vector<FolderEntry> entries;
  int error = 0;
  if (!ListFolder(state.folder, Patterns(state), &entries, &error)) return;
  state.entries = std::move(entries);
  FillList(state);
}

std::vector<int> SelectedItems(HWND list) {
  std::vector<int> items;
  // Starting at -1 includes row 0; each found row is where the next search starts, and -1 ends it.
  for (int at = -1;
       (at = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(at), LVNI_SELECTED))) >= 0;) {
    items.push_back(at);
  }
  return items;
}

// Chosen files go into the name field; folders are opened, not named.
void SelectionChanged(FileDialog& state) {
  std::vector<std::string> names;
  std::vector<std::string> shown;
  for (int item : SelectedItems(GetDlgItem(state.dialog, kFileListControl))) {
    const FolderEntry& entry = state.entries[static_cast<size_t>(item)];
    if (entry.folder) continue;
    names.push_back(entry.name);
    shown.push_back(entry.shown);
  }
  // With no file selected the field keeps its text, so opening or clicking a folder does not wipe
  // a typed name.
  if (!names.empty()) {
    state.selectionNames = names;
    state.selectionText = QuotedNames(shown);
    SetDlgItemTextA(state.dialog, kFileNameControl, state.selectionText.c_str());
  }
  // Sent for folders too, and after the field is filled, so a hook that asks for the name gets the
  // new one.
  Notify(state, CDN_SELCHANGE);
}

int FocusedItem(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Any failure of stat counts as not there, also a link whose target is missing.
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The typed names as whole paths, each with the default extension where it
// has none (on Open only where the name without it is not there).
std::vector<std::string> ChosenPaths(const FileDialog& state, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    std::string path = NormalPath(JoinPath(state.folder, name));
    std::string extended = WithDefaultExtension(path, state.defaultExtension);
    // Saving takes the extended name in any case. On Open with extension txt, "notes" stays as it
    // is if that file exists and becomes "notes.txt" if not.
    if (state.save || (!Exists(path) && extended != path)) path = extended;
    paths.push_back(path);
  }
  return paths;
}

// Checks the paths against the caller's flags and stops at the first that fails or is refused. The
// dialog then stays open, because Accept returns without finishing.
bool Confirmed(FileDialog& state, const std::vector<std::string>& paths) {
  DWORD flags = state.ofn->Flags;
  for (const std::string& path : paths) {
    struct stat info {};
    bool present = stat(path.c_str(), &info) == 0;
    // Errors other than a missing file, such as a denied folder, are reported whatever the flags
    // say.
    if (!present && errno != ENOENT) {
      Complain(state, ShownName(path) + "\n\n" + std::strerror(errno));
      return false;
    }
    // Tested before the path check, so with both flags set a missing folder is reported as a
    // missing file.
    if (!present && (flags & OFN_FILEMUSTEXIST) != 0) {
      Complain(state, ShownName(path) + "\nFile not found.\nPlease verify the correct file name was given.");
      return false;
    }
    if (!present && (flags & OFN_PATHMUSTEXIST) != 0 && !Exists(ParentFolder(path))) {
      Complain(state, ShownName(path) + "\nPath does not exist.\nPlease verify the correct path was given.");
      return false;
    }
    if (present && state.save && (flags & OFN_OVERWRITEPROMPT) != 0) {
      char caption[128] = "";
      GetWindowTextA(state.dialog, caption, sizeof caption);
      std::string question = ShownName(path) + " already exists.\nDo you want to replace it?";
      if (MessageBoxA(state.dialog, question.c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    }
  }
  return true;
}

void Finish(FileDialog& state, const std::vector<std::string>& paths) {
  // A single typed path may lie outside the folder on show, so its own parent is used.
  std::string folder = paths.size() == 1 ? ParentFolder(paths.front()) : state.folder;
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    names.push_back(paths.size() == 1 ? path.substr(path.find_last_of('/') + 1) : path.substr(folder.size() + 1));
  }
  // The buffer is filled before CDN_FILEOK, so the hook can read the choice. A buffer that is too
  // small ends the dialog, since the user cannot enlarge it, and the size needed goes back to the
  // caller.
  if (DWORD error = WriteChosenNames(state.ofn, folder, names)) {
    state.error = error;
    EndDialog(state.dialog, FALSE);
    return;
  }
  // A nonzero answer is the hook's refusal: the dialog stays open, with the buffer already
  // written.
  if (Notify(state, CDN_FILEOK) != 0) return;
  // Comes after the hook's consent, so a refused choice does not move the working directory of the
  // process.
  if ((state.ofn->Flags & OFN_NOCHANGEDIR) == 0 && chdir(folder.c_str()) != 0) {
    Complain(state, ShownName(folder) + "\n\n" + std::strerror(errno));
    return;
  }
  EndDialog(state.dialog, TRUE);
}

// Handles OK, Enter and a double click. It tries in turn a focused folder in the list, a pattern,
// the path of a folder, and last the names as files; only the last can close the dialog.
void Accept(FileDialog& state) {
  HWND list = GetDlgItem(state.dialog, kFileListControl);
  int focused = FocusedItem(list);
  // Only while the list has the focus: with the focus in the name field, the text decides even if
  // a folder row is still marked.
  if (GetFocus() == list && focused >= 0 && state.entries[static_cast<size_t>(focused)].folder) {
    Navigate(state, JoinPath(state.folder, state.entries[static_cast<size_t>(focused)].name));
    return;
  }
  // The field is read even when a hook has hidden and disabled it.
  std::string text = ItemText(state.dialog, kFileNameControl);
  // Unchanged text stands for the selected rows, so their names on disk are used; the shown form
  // may not lead back to the file.
  std::vector<std::string> names =
      text == state.selectionText && !text.empty() ? state.selectionNames : SplitTypedNames(text);
  if (names.empty()) return;
  if (names.size() == 1) {
    const std::string& name = names.front();
    std::string path = NormalPath(JoinPath(state.folder, name));
    size_t nameStart = name.find_last_of('/');
    std::string leaf = nameStart == std::string::npos ? name : name.substr(nameStart + 1);
    // Looked at before the disk, so a single name with wildcards is taken as a pattern even where
    // a file has that very name.
    if (HasWildcards(leaf)) {
      if (nameStart != std::string::npos && !Navigate(state, ParentFolder(path))) return;
      state.typedPattern = leaf;
      Refilter(state);
      // Only the pattern stays in the field; with its folder part a second Enter would move up
      // once more.
      SetDlgItemTextA(state.dialog, kFileNameControl, leaf.c_str());
      return;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      // The field is cleared only after a successful move, so a folder that cannot be read can be
      // corrected in place.
      if (Navigate(state, path)) SetDlgItemTextA(state.dialog, kFileNameControl, "");
      return;
    }
  }
  std::vector<std::string> paths = ChosenPaths(state, names);
  if (!Confirmed(state, paths)) return;
  Finish(state, paths);
}

// Answers the size needed with the closing zero, 4 for "abc", and copies only if the buffer holds
// all of it. A caller can pass a null buffer to learn the size.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  auto needed = static_cast<LRESULT>(text.size() + 1);
  auto* out = reinterpret_cast<char*>(buffer);
  if (out != nullptr && static_cast<LRESULT>(size) >= needed) std::memcpy(out, text.c_str(), text.size() + 1);
  return needed;
}

// Answers the CDM_ messages a hook sends to the dialog. True means handled, with the result in
// answer, which FileDialogProc passes on.
bool DialogMessage(FileDialog& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  switch (message) {
    case CDM_GETSPEC:
      *answer = CopyOut(ItemText(state.dialog, kFileNameControl), wParam, lParam);
      return true;
    case CDM_GETFILEPATH:
      *answer = CopyOut(JoinPath(state.folder, ItemText(state.dialog, kFileNameControl)), wParam, lParam);
      return true;
    case CDM_GETFOLDERPATH:
      *answer = CopyOut(state.folder, wParam, lParam);
      return true;
    case CDM_SETCONTROLTEXT:
      *answer = SetDlgItemTextA(state.dialog, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
      return true;
    case CDM_HIDECONTROL:
      *answer = ShowWindow(GetDlgItem(state.dialog, static_cast<int>(wParam)), SW_HIDE);
      return true;
    case CDM_SETDEFEXT:
      // A null clears the extension. It is kept without its dot, which WithDefaultExtension adds.
      state.defaultExtension = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      *answer = TRUE;
      return true;
    default:
      return false;
  }
}

void ListNotify(FileDialog& state, const NMHDR& header) {
  HWND list = GetDlgItem(state.dialog, kFileListControl);
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // The list reports focus changes as well. The exclusive or leaves the bits that flipped, so
    // only a row that was selected or deselected counts.
    if (((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) SelectionChanged(state);
  } else if (header.code == NM_DBLCLK) {
    int focused = FocusedItem(list);
    if (focused >= 0) Accept(state);
  } else if (header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_BACK) {
    // Backspace in the list goes up one folder.
    Navigate(state, ParentFolder(state.folder));
  }
}

void Command(FileDialog& state, WORD id, WORD code) {
  if (id == IDOK) {
    Accept(state);
  } else if (id == IDCANCEL) {
    EndDialog(state.dialog, FALSE);
  } else if (id == kFileTypeControl && code == CBN_SELCHANGE) {
    LRESULT chosen = SendDlgItemMessageA(state.dialog, kFileTypeControl, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return;
    // The row counts from 0 and nFilterIndex from 1. It goes straight into the caller's structure,
    // so it stays changed even when the dialog is cancelled.
    state.ofn->nFilterIndex = static_cast<DWORD>(chosen + 1);
    // Patterns prefers a typed pattern, so without this the new type would have no effect.
    state.typedPattern.clear();
    Refilter(state);
    Notify(state, CDN_TYPECHANGE);
  } else if (id == kLookInControl && code == CBN_SELCHANGE) {
    LRESULT chosen = SendDlgItemMessageA(state.dialog, kLookInControl, CB_GETCURSEL, 0, 0);
    // The same chain that FillLookIn turned into rows, as Navigate refills the drop-down whenever
    // it sets the folder.
    std::vector<std::string> chain = FolderChain(state.folder);
    if (chosen >= 0 && static_cast<size_t>(chosen) < chain.size()) Navigate(state, chain[static_cast<size_t>(chosen)]);
  }
}

// The dialog procedure of the child window, which passes each message on to the caller's hook. It
// finds the state through the parent, so the parent must have stored it before the child is
// created.
INT_PTR CALLBACK ChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  FileDialog* state = DialogOf(GetParent(child));
  // A template without a hook gets the default handling.
  if (state == nullptr || (state->ofn->Flags & OFN_ENABLEHOOK) == 0 || state->ofn->lpfnHook == nullptr) return FALSE;
  return static_cast<INT_PTR>(state->ofn->lpfnHook(child, message, wParam, lParam));
}

// The hook's window: the caller's template, or an empty one for a hook
// alone. It sits below the standard controls and the dialog grows to fit.
bool AddChild(FileDialog& state) {
  const OPENFILENAMEA& ofn = *state.ofn;
  bool hasTemplate = (ofn.Flags & OFN_ENABLETEMPLATE) != 0;
  // Neither a template nor a hook: there is nothing to add, and that is a success.
  if (!hasTemplate && (ofn.Flags & OFN_ENABLEHOOK) == 0) return true;
  if (hasTemplate) {
    HRSRC found = FindResourceA(ofn.hInstance, ofn.lpTemplateName, RT_DIALOG);
    auto* data = found ? static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(ofn.hInstance, found))) : nullptr;
    state.child = data ? CreateDialogIndirectParamA(ofn.hInstance, data, state.dialog, ChildProc,
                                                    reinterpret_cast<LPARAM>(state.ofn))
                       : HWND{};
  } else {
    TemplateWriter empty;
    // The size is zero, so a hook alone adds nothing to the dialog's height.
    empty.Header(WS_CHILD | DS_CONTROL | DS_3DLOOK | DS_SETFONT, 0, 0, 0, "");
    state.child =
        CreateDialogIndirectParamA(nullptr, empty.Data(), state.dialog, ChildProc, reinterpret_cast<LPARAM>(state.ofn));
  }
  if (!state.child) return false;
  RECT own;
  RECT childRect;
  GetClientRect(state.dialog, &own);
  GetWindowRect(state.child, &childRect);
  // The wider of the two, but the sum of the heights: a client area of 420 by 240 with a child of
  // 500 by 80 becomes 500 by 320.
  LONG width = std::max(own.right, childRect.right - childRect.left);
  LONG height = own.bottom + childRect.bottom - childRect.top;
  // The old client bottom becomes the top of the child, so it starts right below the standard
  // controls.
  SetWindowPos(state.child, HWND{}, 0, own.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT outer{0, 0, width, height};
  // Turns the client size wanted into a window size with caption and frame; FALSE stands for no
  // menu.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(state.dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(state.dialog, GWL_EXSTYLE)));
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  LONG outerWidth = outer.right - outer.left;
  LONG outerHeight = outer.bottom - outer.top;
  // Centred again because the size has changed. The lower limit of 0 keeps the caption on screen
  // when the dialog is taller than the work area.
  SetWindowPos(state.dialog, HWND{}, area.left + (area.right - area.left - outerWidth) / 2,
               area.top + std::max<LONG>(0, (area.bottom - area.top - outerHeight) / 2), outerWidth, outerHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(state.child, SW_SHOWNA);
  return true;
}

void FillTypes(FileDialog& state) {
  HWND types = GetDlgItem(state.dialog, kFileTypeControl);
  for (const auto& type : state.types) {
    SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.first.c_str()));
  }
  if (!state.types.empty()) {
    // Written back, so that the caller, Patterns and the drop-down agree on a valid type.
    state.ofn->nFilterIndex = static_cast<DWORD>(std::clamp<size_t>(state.ofn->nFilterIndex, 1, state.types.size()));
    SendMessageA(types, CB_SETCURSEL, state.ofn->nFilterIndex - 1, 0);
  }
  HWND list = GetDlgItem(state.dialog, kFileListControl);
  RECT client;
  GetClientRect(list, &client);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  // Leaves room for the vertical scroll bar, so that its appearance does not bring a horizontal
  // one with it.
  column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
  column.pszText = const_cast<LPSTR>("Name");
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
}

// The folder to start in and the name to show: the initial folder, else the
// folder of a path given as the file name, else the current folder.
void StartPlace(FileDialog& state) {
  std::string name = state.ofn->lpstrFile;
  std::string start;
  if (state.ofn->lpstrInitialDir != nullptr && *state.ofn->lpstrInitialDir != '\0') {
    start = state.ofn->lpstrInitialDir;
  }
  char current[4096] = "";
  // If the current folder cannot be read, the root stands in for it.
  std::string here = getcwd(current, sizeof current) ? current : "/";
  if (size_t slash = name.find_last_of('/'); slash != std::string::npos) {
    // The slash is kept, so /a.bmp gives the root and not an empty start. With an initial folder
    // given, the folder part of the name is dropped.
    if (start.empty()) start = name.substr(0, slash + 1);
    name = name.substr(slash + 1);
  }
  if (start.empty()) start = here;
  state.folder = NormalPath(JoinPath(here, start));
  // A pattern given as the file name filters the first listing already.
  if (HasWildcards(name)) state.typedPattern = name;
  SetDlgItemTextA(state.dialog, kFileNameControl, name.c_str());
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* state = reinterpret_cast<FileDialog*>(lParam);
    state->dialog = dialog;
    // Stored before the rest, since the child created by AddChild looks for the state here during
    // its own WM_INITDIALOG.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    FillTypes(*state);
    StartPlace(*state);
    if (!AddChild(*state)) {
      state->error = CDERR_DIALOGFAILURE;
      EndDialog(dialog, FALSE);
      return FALSE;
    }
    // Navigate takes the folder by reference and assigns state->folder, so it gets a copy.
    // Clearing the member keeps an unreadable start from being left as the folder on show; the
    // root is tried next.
    std::string start = state->folder;
    state->folder.clear();
    if (!Navigate(*state, start, false)) Navigate(*state, "/", false);
    // The first listing is made without CDN_FOLDERCHANGE, so the hook hears of the finished dialog
    // first and finds the list filled.
    Notify(*state, CDN_INITDONE);
    SetFocus(GetDlgItem(dialog, kFileNameControl));
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
    return FALSE;
  }
  FileDialog* state = DialogOf(dialog);
  // Some messages arrive before WM_INITDIALOG, when there is no state yet.
  if (state == nullptr) return FALSE;
  LRESULT answer = 0;
  if (DialogMessage(*state, message, wParam, lParam, &answer)) {
    // The return value of a dialog procedure only says that the message was handled; the result
    // for the sender goes through this slot.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    Command(*state, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->idFrom == kFileListControl) {
    ListNotify(*state, *reinterpret_cast<const NMHDR*>(lParam));
    return TRUE;
  }
  return FALSE;
}

// Reads pairs of zero-terminated texts up to an empty description: "Text\0*.txt\0All\0*\0\0" gives
// two types. A null filter gives none.
std::vector<std::pair<std::string, std::string>> ReadFilter(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> types;
  while (filter != nullptr && *filter != '\0') {
    std::string description = filter;
    filter += description.size() + 1;
    std::string patterns = filter;
    filter += patterns.size() + 1;
    types.emplace_back(description, patterns);
    // An empty pattern may be the zero that closes the list, and reading on would run past the end
    // of it.
    if (patterns.empty()) break;
  }
  return types;
}

void WriteTemplate(TemplateWriter& writer, const OPENFILENAMEA& ofn, bool save) {
  std::string title = ofn.lpstrTitle ? ofn.lpstrTitle : save ? "Save As" : "Open";
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // The 9 matches the nine Item calls below.
  writer.Header(style, 9, kDialogWidth, kDialogHeight, title);
  writer.Item(kChild, RECT{7, 8, 50, 16}, 1091, kStaticAtom, "Look &in:");
  // The height of a drop-down covers its opened list, hence 100 units for a field of one line; the
  // type field below even reaches past the dialog's edge.
  writer.Item(kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{50, 6, 273, 106}, kLookInControl, kComboBoxAtom,
              "");
  // LVS_SHOWSELALWAYS keeps the selected rows visible while the focus is in the name field.
  DWORD listStyle = kChild | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                    ((ofn.Flags & OFN_ALLOWMULTISELECT) != 0 ? 0 : LVS_SINGLESEL);
  writer.Item(listStyle, RECT{7, 22, 273, 114}, kFileListControl, WC_LISTVIEWA, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{7, 122, 57, 130}, 1090, kStaticAtom, "File &name:");
  writer.Item(kChild | WS_TABSTOP | ES_AUTOHSCROLL, RECT{60, 120, 210, 132}, kFileNameControl, kEditAtom, "",
              WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{7, 140, 57, 148}, 1089, kStaticAtom, save ? "Save as &type:" : "Files of &type:");
  writer.Item(kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{60, 138, 210, 238}, kFileTypeControl,
              kComboBoxAtom, "");
  writer.Item(kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{218, 119, 273, 133}, IDOK, kButtonAtom,
              save ? "&Save" : "&Open");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{218, 137, 273, 151}, IDCANCEL, kButtonAtom, "Cancel");
}

// Checks the structure, runs the dialog and turns its end into the return value and the error
// code. The dialog is modal, so the state can live on this stack frame.
BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save) {
  SetCommonDialogError(0);
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    SetCommonDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Looked up ahead of the dialog, so that a missing template gets an error of its own and not the
  // general one from a failed AddChild.
  if ((ofn->Flags & OFN_ENABLETEMPLATE) != 0 && !FindResourceA(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG)) {
    SetCommonDialogError(CDERR_FINDRESFAILURE);
    return FALSE;
  }
  FileDialog state;
  state.ofn = ofn;
  state.save = save;
  state.types = ReadFilter(ofn->lpstrFilter);
  state.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  TemplateWriter writer;
  WriteTemplate(writer, *ofn, save);
  INT_PTR result =
      DialogBoxIndirectParamA(nullptr, writer.Data(), ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&state));
  if (result < 0) state.error = CDERR_DIALOGFAILURE;
  // A cancelled dialog leaves state.error at 0, while a buffer too small keeps the code that
  // Finish stored.
  SetCommonDialogError(result == TRUE ? 0 : state.error);
  return result == TRUE ? TRUE : FALSE;
}

}  // namespace
}  // namespace platform

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return platform::RunFileDialog(ofn, false); }

// Saving differs in its labels, in adding the default extension without a look at the disk, and in
// the question before replacing a file.
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return platform::RunFileDialog(ofn, true); }
