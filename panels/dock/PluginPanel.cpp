/*
 * Builds a panel around a combo box of plug-ins, with a preset pane, a preview and a container put
 * where the dialog template has placeholders. Each item carries a data value that the virtual
 * methods translate into a catalogue index, a category and a command. A user's choice runs through
 * SendSelectCommand to the frame. Presets and stored records take the longer way through SetData
 * and Restore to the catalogue, which calls back OnPluginFound, and that ends in the same
 * SendSelectCommand. GetData is the opposite direction, used when the choice is stored.
 */
#include "panels/dock/PluginPanel.h"

#include <cstdio>

#include "framework/controls/fields/Placeholder.h"
#include "framework/core/base/Memory.h"
#include "framework/core/base/String.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/CommandHeader.h"
#include "operations/commands/DocCommandProcessor.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/frame/MainViewFrame.h"

namespace {

constexpr DWORD kListStyle = 0x50A30003;
constexpr int kIconSide = 16;
constexpr int kIconsInitial = 8;
constexpr int kIconsGrow = 8;
constexpr uint32_t kDocumentKinds = 3;
constexpr size_t kItemNameLength = 100;
constexpr uint32_t kCommandFlagToClear = 4;

DlgLayoutEdge Designed(int32_t reference = kDlgRefDialog) { return {kDlgEdgeBeside, reference, kDlgAsDesigned, 0}; }
DlgLayoutEdge DesignedSize() { return {kDlgEdgeSize, kDlgAsDesigned, 0, 0}; }
DlgLayoutEdge Pixels(int32_t offset) { return {kDlgEdgeBeside, kDlgRefDialog, offset, 0}; }

DlgLayoutItem LayoutItem(UINT id, DlgLayoutEdge left, DlgLayoutEdge top, DlgLayoutEdge right, DlgLayoutEdge bottom) {
  DlgLayoutItem item{};
  item.controlId = static_cast<int32_t>(id);
  item.width = kDlgAsDesigned;
  item.height = kDlgAsDesigned;
  item.edges[0] = left;
  item.edges[1] = top;
  item.edges[2] = right;
  item.edges[3] = bottom;
  return item;
}

}  // namespace

// The kind is held by reference, so it has to outlive the panel.
PluginPanel::PluginPanel(const PluginPanelKind& kind)
    : DockPanel(kind.icon), m_kind(kind), m_presets(PresetPane::kNoMnemonic) {}

// The window goes while the list and the icons are still there.
PluginPanel::~PluginPanel() { DockPanel::Destroy(); }

// Null while there is no main frame; the callers treat that as having no plug-ins.
PluginCatalog* PluginPanel::Catalog() {
  ViewFrame* frame = MainViewFrame();
  return frame ? &frame->GetToolSetHost().Catalog() : nullptr;
}

int PluginPanel::ItemCount() const {
  // Zero without a list window, so loops over the items simply do nothing before CreateList and
  // after OnDestroy.
  return m_list ? static_cast<int>(SendMessageA(m_list, CB_GETCOUNT, 0, 0)) : 0;
}

int PluginPanel::CurrentItem() const {
  return m_list ? static_cast<int>(SendMessageA(m_list, CB_GETCURSEL, 0, 0)) : CB_ERR;
}

LPARAM PluginPanel::ItemData(int item) const {
  return SendMessageA(m_list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
}

bool PluginPanel::SelectData(LPARAM data) {
  for (int item = 0; item < ItemCount(); ++item) {
    if (ItemData(item) == data) {
      // CB_SETCURSEL raises no CBN_SELCHANGE, so selecting here neither sends a command nor marks
      // the preset as modified.
      SendMessageA(m_list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      return true;
    }
  }
  return false;
}

void PluginPanel::SendSelectCommand() {
  int item = CurrentItem();
  if (item == CB_ERR) {
    SendMessageA(m_list, CB_SETCURSEL, 0, 0);
    // Read again because an empty list has no item 0: the result is then still CB_ERR and the
    // method stops below.
    item = CurrentItem();
  }
  ViewFrame* frame = MainViewFrame();
  PluginCatalog* catalog = Catalog();
  if (item == CB_ERR || !frame || !catalog) return;
  const LPARAM data = ItemData(item);
  const int32_t code = CommandOf(data);
  if (code != 0) {
    CmdRecord record{};
    InitCommandHeader(record);
    record.code = code;
    record.flags &= ~kCommandFlagToClear;
    // The "None" value must be tested before IndexOf, as it is no catalogue index.
    const PluginEntry* entry = data == kNoneItem ? nullptr : catalog->entry(IndexOf(data));
    // The name travels in quotes, so one with spaces stays a single argument. "None" sends an
    // empty pair of quotes, and a name too long for the record is cut to fit.
    std::snprintf(record.args, sizeof(record.args), "\"%s\"", entry ? entry->name : "");
    frame->GetCommandProcessor().Execute(&record, 0);
  }
  // Comes after the command, and also runs for an item that has none.
  RefreshPreview();
}

Status PluginPanel::GetData(void** block, uint32_t* size) {
  *block = nullptr;
  *size = 0;
  const int item = CurrentItem();
  PluginCatalog* catalog = Catalog();
  if (item == CB_ERR || !catalog) return kStatusFailed;
  const LPARAM data = ItemData(item);
  // Success with a null block and size 0 is how "None" is reported; StoreRecord turns it into an
  // empty record. A non-null block belongs to the caller, who releases it with MemFree.
  if (data == kNoneItem) return kStatusOk;
  return catalog->SnapshotParams(block, size, IndexOf(data), CategoryOf(data));
}

Status PluginPanel::Restore(const void* block, uint32_t size, uint32_t* category) {
  *category = 0;
  PluginCatalog* catalog = Catalog();
  if (!catalog) return kStatusFailed;
  int32_t index = PluginCatalog::kNoEntry;
  // Passing the panel as the sink lets the catalogue select the plug-in through OnPluginFound. The
  // index it returns isn't needed here.
  return catalog->RestoreParams(block, size, category, &index, this);
}

Status PluginPanel::SetData(const void* block, uint32_t size) {
  uint32_t category = 0;
  return Restore(block, size, &category);
}

Status PluginPanel::OnPluginFound(int32_t index) {
  for (int item = 0; item < ItemCount(); ++item) {
    const LPARAM data = ItemData(item);
    // Only the index is compared, so if a plug-in is listed under two categories, the first of its
    // items is taken. A plug-in that isn't in the list makes the restore callback fail.
    if (data != kNoneItem && IndexOf(data) == index) {
      SendMessageA(m_list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      SendSelectCommand();
      return kStatusOk;
    }
  }
  return kStatusFailed;
}

void PluginPanel::StoreRecord(std::vector<uint8_t>& record, uint32_t& size) {
  void* block = nullptr;
  uint32_t bytes = 0;
  // On failure the old record stays as it is, so a panel without a selection doesn't wipe the
  // stored choice.
  if (GetData(&block, &bytes) != kStatusOk) return;
  const auto* begin = static_cast<const uint8_t*>(block);
  record.assign(begin, begin + (block ? bytes : 0));
  size = static_cast<uint32_t>(record.size());
  MemFree(block);
}

void PluginPanel::RestoreOrChoose(const std::vector<uint8_t>& record, uint32_t size, int item) {
  if (size >= 1) {
    // The preferences keep the buffer and its size apart; never read past the buffer.
    const uint32_t held = static_cast<uint32_t>(record.size());
    // The smaller of the two sizes counts: a stored size of 40 with a buffer of 32 bytes passes
    // 32.
    SetData(record.data(), size < held ? size : held);
    return;
  }
  SendMessageA(m_list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  SendSelectCommand();
}

void PluginPanel::AddItem(const char* text, HBITMAP icon, LPARAM data) {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_DI_SETITEM;
  // The index equals the present count, which appends the item at the end.
  item.iItem = ItemCount();
  item.pszText = const_cast<char*>(text);
  item.lParam = data;
  if (icon) {
    // The image list copies the bitmap and makes the pixels of the mask colour transparent, so the
    // caller still owns the icon and deletes it. If adding fails, the item goes in without an
    // image.
    const int image = ImageList_AddMasked(m_icons, icon, kIconMask);
    if (image >= 0) {
      item.mask |= CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
      item.iImage = image;
      item.iSelectedImage = image;
    }
  }
  SendMessageA(m_list, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void PluginPanel::BuildList() {
  m_icons = ImageList_Create(kIconSide, kIconSide, ILC_MASK | ILC_COLOR32, kIconsInitial, kIconsGrow);
  // "None" is added while the list is empty and so becomes item 0, the one SendSelectCommand falls
  // back to.
  if (m_kind.listsNone) {
    String none;
    none.LoadString(kNoneText);
    const HBITMAP icon = HBITMAP(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(kNoneBitmap), IMAGE_BITMAP, 0, 0,
                                            LR_LOADMAP3DCOLORS));
    AddItem(none.c_str(), icon, kNoneItem);
    if (icon) DeleteObject(icon);
  }
  PluginCatalog* catalog = Catalog();
  if (!catalog) return;
  for (uint32_t category : m_kind.categories) {
    if (category == 0) break;
    // The cursor starts afresh for each category. After a successful Next it identifies the entry
    // found, which is why DataOf gets it below.
    int32_t cursor = PluginCatalog::kNoEntry;
    IPlugin* instance = nullptr;
    while (catalog->Next(&cursor, category, kDocumentKinds, &instance) == kStatusOk) {
      IUnknown* answer = nullptr;
      // Asked only to filter: a plug-in without the panel's interface is not listed. The returned
      // pointer isn't used and is released at once.
      const bool answers = SUCCEEDED(instance->QueryInterface(*m_kind.iid, reinterpret_cast<void**>(&answer)));
      if (answers && answer) {
        answer->Release();
        PluginNames names;
        names.Clear();
        instance->GetNames(&names);
        // The extra byte, zeroed with the rest, keeps the name terminated even when it fills all
        // 100 characters.
        char name[kItemNameLength + 1] = {};
        WideToMultiByte(name, names.NameFor(category), static_cast<int>(kItemNameLength));
        HBITMAP icon{};
        if (IPluginSettings* settings = QueryPlugin<IPluginSettings>(instance, IID_IPluginSettings)) {
          // Resetting the handle after a failure keeps a leftover value from being added or
          // deleted as an icon.
          if (FAILED(settings->GetBitmap(category, FALSE, &icon))) icon = HBITMAP();
          settings->Release();
        }
        AddItem(name, icon, DataOf(cursor, category));
        if (icon) DeleteObject(icon);
      }
      // Each successful Next hands over a reference, which has to be released for skipped plug-ins
      // too.
      instance->Release();
    }
  }
}

void PluginPanel::CreateList() {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(GetHandle(), m_kind.listId, &rect);
  if (!placeholder) return;
  RECT dropped{};
  // A combo box is created with the height of its opened list included, so this is read from the
  // placeholder before it is replaced.
  SendMessageA(placeholder, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  m_list = CreateWindowExA(0, "ComboBoxEx32", "", kListStyle, rect.left, rect.top, rect.right - rect.left,
                           dropped.bottom - dropped.top, GetHandle(), HMENU(m_kind.listId), ModuleInstance(), nullptr);
  if (!m_list) return;
  SendMessageA(m_list, WM_SETFONT, static_cast<WPARAM>(SendMessageA(GetHandle(), WM_GETFONT, 0, 0)), FALSE);
  ReplacePlaceholder(placeholder, m_list);
  // ComboBoxEx wraps an ordinary combo box, which needs the dropped height as well.
  const HWND inner = HWND(static_cast<uint32_t>(SendMessageA(m_list, CBEM_GETCOMBOCONTROL, 0, 0)));
  if (inner) {
    SetWindowPos(inner, HWND(), 0, 0, dropped.right - dropped.left, dropped.bottom - dropped.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void PluginPanel::PlaceContainer() {
  m_container.slot = m_kind.containerSlot;
  RECT rect{};
  const HWND placeholder = FindPlaceholder(GetHandle(), m_kind.containerId, &rect);
  if (!placeholder) return;
  // The rectangle has been read already, and the container takes over the placeholder's control
  // id, so the old window goes first.
  DestroyWindow(placeholder);
  if (m_container.CreateModeless(kContainerTemplate, GetHandle(), m_kind.containerId) != 0) return;
  SetWindowPos(m_container.GetHandle(), HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_SHOWWINDOW);
}

void PluginPanel::PlacePreview() {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(GetHandle(), m_kind.previewId, &rect);
  if (!placeholder) return;
  if (m_preview.Create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, this, m_kind.previewId) !=
      0) {
    return;
  }
  // Done only once the preview exists; if creating it fails, the placeholder stays.
  ReplacePlaceholder(placeholder, m_preview.GetHandle());
}

void PluginPanel::LayOutOnce() {
  const DlgLayoutItem items[] = {
      LayoutItem(m_kind.presetId, Pixels(5), Pixels(4), Pixels(5), DesignedSize()),
      LayoutItem(1074, Designed(), Designed(), Designed(), DesignedSize()),
      LayoutItem(m_kind.lowerLineId, Designed(), Designed(), Designed(), DesignedSize()),
      LayoutItem(m_kind.previewId, DesignedSize(), Designed(), Designed(), DesignedSize()),
      LayoutItem(m_kind.labelId, Designed(), Designed(), Designed(static_cast<int32_t>(m_kind.previewId)),
                 DesignedSize()),
      LayoutItem(m_kind.listId, Designed(), Designed(), Designed(static_cast<int32_t>(m_kind.previewId)),
                 DesignedSize()),
      LayoutItem(m_kind.containerId, Designed(), Designed(static_cast<int32_t>(m_kind.lowerLineId)), Designed(),
                 Designed()),
      LayoutItem(m_kind.scaleId, DesignedSize(), Designed(), Designed(static_cast<int32_t>(m_kind.previewId)),
                 DesignedSize()),
  };
  // The scale text must remain the last of the eight entries, because a kind without one passes a
  // count of 7 to leave it out.
  m_layout.AddItems(items, m_kind.scaleId ? 8 : 7);
  m_layout.Layout(GetHandle(), m_kind.templateId);
}

BOOL PluginPanel::OnInitDialog() {
  RECT presetRect{};
  const HWND presetPlaceholder = FindPlaceholder(GetHandle(), m_kind.presetId, &presetRect);
  if (presetPlaceholder) DestroyWindow(presetPlaceholder);
  // The container and the preview come before the list, since RestoreChoice can already send a
  // command, which puts a page in the container and refreshes the preview.
  PlaceContainer();
  m_presets.SetOwnerSettings(m_kind.presetGroup, this);
  if (m_presets.Create(GetHandle(), m_kind.presetId) == 0) {
    SetWindowPos(m_presets.GetHandle(), HWND(), presetRect.left, presetRect.top, presetRect.right - presetRect.left,
                 presetRect.bottom - presetRect.top, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  PlacePreview();
  CreateList();
  if (m_list) {
    BuildList();
    RestoreChoice();
    SendMessageA(m_list, CBEM_SETIMAGELIST, 0, static_cast<LPARAM>(m_icons.value));
  }
  m_initialised = true;
  // Runs after the child windows have been created, so the layout finds the real controls instead
  // of the placeholders.
  LayOutOnce();
  return DockPanel::OnInitDialog();
}

void PluginPanel::SavePlacement() {
  StoreChoice();
  DockPanel::SavePlacement();
}

// The page lives in the container and holds the panel as its site: it
// cannot outlive either.
void PluginPanel::DestroyPage() {
  ViewFrame* frame = MainViewFrame();
  if (!frame) return;
  const ToolChoice& choice = frame->GetToolSetHost().CurrentChoice();
  IPluginSettings* owner = nullptr;
  // The slot decides which of the frame's current instances owns the page. An unknown slot or an
  // empty instance leaves owner null and nothing is destroyed.
  switch (m_kind.containerSlot) {
    case kToolSlot: owner = choice.toolInstance.get(); break;
    case kBrushSlot: owner = choice.brushInstance.get(); break;
    case kFillSlot: owner = choice.fillInstance.get(); break;
    case kOutlineSlot: owner = choice.outlineInstance.get(); break;
    default: break;
  }
  if (owner) owner->DestroyPage();
}

void PluginPanel::OnDestroy() {
  // The page goes first, while its container still has a window. The list goes before the image
  // list it draws from, as the control doesn't own that. Clearing both handles makes later calls
  // see an empty panel.
  DestroyPage();
  if (m_list) DestroyWindow(m_list);
  m_list = HWND();
  if (m_icons) ImageList_Destroy(m_icons);
  m_icons = HIMAGELIST();
  DockPanel::OnDestroy();
}

INT_PTR PluginPanel::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      LRESULT result = 0;
      // The result is not used: the message goes on to the base class as well.
      m_layout.OnMessage(window, message, wParam, lParam, &result, m_kind.templateId);
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == m_kind.listId && HIWORD(wParam) == CBN_SELCHANGE) {
        SendSelectCommand();
        // This notification comes from the user's own choice, so restoring a preset, which selects
        // by message, doesn't mark it as modified here.
        m_presets.SetModified(TRUE);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DockPanel::DialogProc(window, message, wParam, lParam);
}
