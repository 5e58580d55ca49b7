/*
 * Runs the New dialog, where a list of two document types switches between two property pages,
 * each with its own preset pane. Settings load into m_stored, go from there into the pages, and on
 * OK come back from both pages to be saved, with the visible one becoming the result. m_current is
 * the index of the page on show, or -1 before the first, and ShowType alone changes it after
 * start-up. A page's change notification refreshes the size estimate, while a timer refreshes the
 * free space.
 */
#include "app/dialogs/document/DlgNew.h"

#include <cstring>

#include "app/dialogs/common/DialogKey.h"
#include "app/dialogs/common/IconImageList.h"
#include "app/dialogs/common/PresetPlacement.h"
#include "app/dialogs/document/TypedFields.h"
#include "app/preferences/FrameSettings.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/core/base/Memory.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "platform/commctrl_views.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "views/documents/DocKinds.h"

namespace {

constexpr char kKeyName[] = "DlgNew";
constexpr UINT kBitmapText = 5001;
constexpr UINT kAnimationText = 5000;
constexpr UINT kFileTypeColumn = 29600;
constexpr UINT kSwapFormat = 5137;
constexpr uint32_t kByteSizeFormat = 0x50013;
constexpr UINT_PTR kSwapTimer = 1;
constexpr UINT kSwapPeriod = 1000;
constexpr UINT kPageChanged = static_cast<UINT>(-1);

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// Leaves equal text alone, so the label refreshed by the timer is not redrawn each second for
// nothing.
void SetTextIfChanged(HWND window, int id, const String& text) {
  char shown[512] = {};
  GetDlgItemTextA(window, id, shown, sizeof shown);
  if (std::strcmp(shown, text) != 0) SetDlgItemTextA(window, id, text);
}

int TextWidthIn(HFONT font, const char* text) {
  const HDC dc = GetDC(HWND{});
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(HWND{}, dc);
  return size.cx;
}

}  // namespace

// The caller's record is written only after the dialog ends with a nonzero result; on Cancel it
// stays as it was.
Status ChooseNewDocument(HWND owner, NewDocRecord& record) {
  DlgNew dialog;
  if (dialog.Run(owner) == 0) return kStatusFailed;
  record = dialog.Result();
  return kStatusOk;
}

DlgNew::DlgNew() {
  for (uint32_t i = 0; i < m_stored.size(); ++i) m_stored[i] = DefaultNewDocRecord(i);
}

DlgNew::~DlgNew() = default;

// Null for -1 and for any other index outside 0 and 1, which lets callers pass m_current without
// checking it.
ImagePropertiesPage* DlgNew::Page(int32_t index) const {
  return index == 0 || index == 1 ? m_pages[index].get() : nullptr;
}

void DlgNew::LoadSettings() {
  const DialogKey key(kKeyName, DialogKey::Access::kRead);
  uint32_t type = 0;
  // A missing value, or one above 1, selects type 0.
  m_lastType = key.ReadWord("CurrentDocDialog", type) && type <= 1 ? type : 0;
  for (uint32_t i = 0; i < m_stored.size(); ++i) {
    String name;
    name.Format("Prefs%d", i);
    NewDocRecord::Bytes bytes{};
    // Each record starts from its type's default, which stays when the value is missing or has
    // another size.
    NewDocRecord record = DefaultNewDocRecord(i);
    if (key.ReadBinary(name, bytes.data(), NewDocRecord::kSize)) record.Unpack(bytes.data(), bytes.size());
    m_stored[i] = record;
  }
}

void DlgNew::SaveSettings() const {
  DialogKey key(kKeyName, DialogKey::Access::kWrite);
  key.WriteWord("CurrentDocDialog", m_current < 0 ? 0 : static_cast<uint32_t>(m_current));
  for (uint32_t i = 0; i < m_stored.size(); ++i) {
    String name;
    name.Format("Prefs%d", i);
    const NewDocRecord::Bytes bytes = m_stored[i].Pack();
    key.WriteBinary(name, bytes.data(), NewDocRecord::kSize);
  }
}

void DlgNew::OnInitDialog(HWND window) {
  CreateHiddenPresetPanes(window, kPresetPlaceholder, kPresetGroups, this, m_presets, 2);

  m_list = GetDlgItem(window, kTypeList);
  // Keeps the chosen type highlighted while the focus is in a page.
  SetWindowLongPtrA(m_list, GWL_STYLE, GetWindowLongPtrA(m_list, GWL_STYLE) | LVS_SHOWSELALWAYS);
  RECT listClient{};
  GetClientRect(m_list, &listClient);
  const String column = Loaded(kFileTypeColumn);
  LVCOLUMNA header{};
  header.mask = LVCF_TEXT | LVCF_WIDTH;
  header.cx = listClient.right - listClient.left;
  header.pszText = const_cast<char*>(column.c_str());
  SendMessageA(m_list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&header));
  static constexpr UINT kIcons[2] = {kBitmapIconId, kAnimationIconId};
  m_smallIcons = MakeIconImageList(16, kIcons);
  m_largeIcons = MakeIconImageList(32, kIcons);
  SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(m_smallIcons.value));
  SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_NORMAL, static_cast<LPARAM>(m_largeIcons.value));
  const UINT names[2] = {kBitmapText, kAnimationText};
  for (uint32_t i = 0; i < 2; ++i) {
    m_pages[i] = std::make_unique<ImagePropertiesPage>(i);
    const String name = Loaded(names[i]);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.iImage = static_cast<int>(i);
    item.pszText = const_cast<char*>(name.c_str());
    // The parameter is the index plus 1, because OnOK ends the dialog with it and 0 already means
    // Cancel.
    item.lParam = static_cast<LPARAM>(i + 1);
    SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }

  // Settings must be loaded before the pages are filled from m_stored and before m_lastType is
  // used below.
  LoadSettings();
  UpdateSwapSpace();
  for (uint32_t i = 0; i < 2; ++i) {
    m_pages[i]->Create(window, kPagePlaceholder, kPageIds[i]);
    m_pages[i]->FromRecord(m_stored[i]);
    ShowWindow(m_pages[i]->GetHandle(), SW_HIDE);
  }
  // Destroyed only after both pages have been made over it.
  if (HWND placeholder = GetDlgItem(window, kPagePlaceholder)) DestroyWindow(placeholder);

  m_current = -1;
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // Selecting the item makes the list send LVN_ITEMCHANGED, which may already call ShowType; the
  // direct call after it then finds the type current and does nothing.
  SendMessageA(m_list, LVM_SETITEMSTATE, m_lastType, reinterpret_cast<LPARAM>(&state));
  ShowType(static_cast<int32_t>(m_lastType));
  SetFocus(m_list);
  SetTimer(window, kSwapTimer, kSwapPeriod, nullptr);
  // Set last, so that notifications sent while the pages are being filled do not mark a preset as
  // modified.
  m_ready = true;
}

// Does nothing for the type already on show or for an index without a page. The preset panes are
// tested for a window, since a pane may exist without one.
void DlgNew::ShowType(int32_t index) {
  if (index == m_current || Page(index) == nullptr) return;
  if (ImagePropertiesPage* old = Page(m_current)) {
    ShowWindow(old->GetHandle(), SW_HIDE);
    if (m_presets[m_current]->GetHandle()) ShowWindow(m_presets[m_current]->GetHandle(), SW_HIDE);
  }
  ShowWindow(m_pages[index]->GetHandle(), SW_SHOW);
  if (m_presets[index]->GetHandle()) ShowWindow(m_presets[index]->GetHandle(), SW_SHOW);
  // Must come before UpdateEstimate, which ignores any index other than m_current.
  m_current = index;
  UpdateEstimate(static_cast<uint32_t>(index));
}

void DlgNew::UpdateEstimate(uint32_t index) {
  if (static_cast<int32_t>(index) != m_current || Page(m_current) == nullptr) return;
  const NewDocRecord record = m_pages[index]->ToRecord();
  const uint64_t bytes =
      EstimateDocumentBytes(record.widthPx, record.heightPx, record.layers, record.frames, BitsOfDepth(record.depthCommand));
  String text;
  FormatNumber(text, static_cast<double>(bytes), kByteSizeFormat, 0);
  SetTextIfChanged(GetHandle(), kEstimate, text);
}

// Shows the temporary folder and its free space, taking the space as 0 when the query fails. The
// path is shortened to the room its label leaves: the text is measured with an empty path, and the
// rest goes to the path. A label 300 wide with 80 of fixed text leaves 220.
void DlgNew::UpdateSwapSpace() {
  const String& folder = Preferences().TemporaryFolder;
  ULARGE_INTEGER free{};
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExA(folder.IsEmpty() ? "/tmp" : folder.c_str(), &free, &total, nullptr)) free.QuadPart = 0;
  const HWND label = GetDlgItem(GetHandle(), kSwapLabel);
  RECT rect{};
  GetClientRect(label, &rect);
  const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  String empty;
  empty.Format(Loaded(kSwapFormat).c_str(), "");
  int width = rect.right - rect.left - TextWidthIn(font, empty);
  if (width < 0) width = 0;
  String shortened(folder);
  shortened.CompactPath(width, font);
  String text;
  text.Format(Loaded(kSwapFormat).c_str(), shortened);
  SetTextIfChanged(GetHandle(), kSwapLabel, text);
  String amount;
  FormatNumber(amount, static_cast<double>(free.QuadPart), kByteSizeFormat, 0);
  SetTextIfChanged(GetHandle(), kSwapSpace, amount);
}

void DlgNew::OnOK() {
  // If the typed fields do not commit, the dialog stays open and nothing is saved.
  if (!CommitTypedFields(GetHandle())) return;
  // Both pages are read, so edits on the hidden one are remembered too, though only the current
  // one becomes the result.
  for (uint32_t i = 0; i < 2; ++i) m_stored[i] = m_pages[i]->ToRecord();
  const int32_t current = m_current < 0 ? 0 : m_current;
  m_result = m_stored[current];
  SaveSettings();
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = current;
  SendMessageA(m_list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EndModal(GetHandle(), item.lParam != 0 ? item.lParam : current + 1);
}

// Packs the page on show into memory from MemAlloc, and sets the outputs only once that has
// succeeded.
Status DlgNew::GetData(void** block, uint32_t* size) {
  ImagePropertiesPage* page = Page(m_current);
  if (page == nullptr || block == nullptr || size == nullptr) return kStatusFailed;
  void* copy = MemAlloc(NewDocRecord::kSize);
  if (copy == nullptr) return kStatusOutOfMemory;
  const NewDocRecord::Bytes bytes = page->ToRecord().Pack();
  std::memcpy(copy, bytes.data(), bytes.size());
  *block = copy;
  *size = NewDocRecord::kSize;
  return kStatusOk;
}

Status DlgNew::SetData(const void* block, uint32_t size) {
  ImagePropertiesPage* page = Page(m_current);
  // Unpacked into a local record first, so a refused block leaves the page as it is.
  NewDocRecord record;
  if (page == nullptr || !record.Unpack(static_cast<const uint8_t*>(block), size)) return kStatusFailed;
  page->FromRecord(record);
  return kStatusOk;
}

INT_PTR DlgNew::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      // FALSE keeps the system from moving the focus away from the list, where OnInitDialog put
      // it.
      return FALSE;
    case WM_TIMER:
      if (wParam == kSwapTimer) UpdateSwapSpace();
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kTypeList && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The list also reports items losing their selection; only a newly selected one switches
        // the page.
        if ((change->uNewState & LVIS_SELECTED) != 0) ShowType(change->iItem);
        return TRUE;
      }
      for (uint32_t i = 0; i < 2; ++i) {
        if (header->idFrom == kPageIds[i] && header->code == kPageChanged && m_ready) {
          UpdateEstimate(i);
          if (m_presets[i]) m_presets[i]->SetModified(TRUE);
          return TRUE;
        }
      }
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        OnOK();
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndModal(window, 0);
        return TRUE;
      }
      break;
    case WM_DESTROY:
      KillTimer(window, kSwapTimer);
      // The lists are detached before they are destroyed, because a list view by default destroys
      // the image lists it still holds when it goes, and they would be freed twice.
      SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
      SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
      for (HIMAGELIST* icons : {&m_smallIcons, &m_largeIcons}) {
        if (*icons) ImageList_Destroy(*icons);
        *icons = HIMAGELIST{};
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
