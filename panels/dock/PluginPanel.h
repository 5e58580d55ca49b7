// The base of the panels that choose a plug-in: the Tool, Brush, Outline and
// Fill panels. Each lists the catalogue's plug-ins of its categories with
// their icons, hosts the chosen one's settings page in its container, shows
// a small preview and keeps named presets. A choice is a command to the
// frame, which makes the plug-in current and puts its page in the container;
// the panel never changes the drawing state itself.
#pragma once

#include <array>
#include <cstdint>

#include "framework/controls/layout/DlgLayout.h"
#include "panels/dock/DockPanel.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginFoundSink.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "pluginhost/ui/host/StaticFrame.h"
#include "pluginhost/ui/presets/PresetPane.h"
#include "pluginhost/ui/preview/ToolPreview.h"

// What tells the four panels apart.
struct PluginPanelKind {
  UINT templateId;
  int32_t icon;
  UINT listId;
  UINT containerId;
  UINT presetId;
  UINT previewId;
  UINT labelId;
  UINT lowerLineId;
  // The Brush panel's scale text beside the preview; 0 for none.
  UINT scaleId;
  // The container's slot names the frame's kept instance whose page it holds.
  uint32_t containerSlot;
  uint32_t presetGroup;
  // Listed in this order; 0 ends the list.
  std::array<uint32_t, 2> categories;
  const IID* iid;
  // Outline and Fill start their list with "None".
  bool listsNone;
};

class PluginPanel : public DockPanel, public HostUIBase, public PresetOwner, public PluginFoundSink {
 public:
  static constexpr UINT kContainerTemplate = 143;
  static constexpr UINT kNoneText = 14036;
  static constexpr UINT kNoneBitmap = 157;
  static constexpr LPARAM kNoneItem = -1;
  static constexpr COLORREF kIconMask = RGB(255, 0, 255);
  // The container slots: which of the frame's kept instances owns the page.
  static constexpr uint32_t kToolSlot = 1;
  static constexpr uint32_t kBrushSlot = 2;
  static constexpr uint32_t kFillSlot = 3;
  static constexpr uint32_t kOutlineSlot = 4;

  explicit PluginPanel(const PluginPanelKind& kind);
  ~PluginPanel() override;

  const PluginPanelKind& Kind() const { return m_kind; }
  HWND List() const { return m_list; }
  int ItemCount() const;
  // CB_ERR when nothing is chosen.
  int CurrentItem() const;
  LPARAM ItemData(int item) const;
  ToolPreview& Preview() { return m_preview; }
  PresetPane& Presets() { return m_presets; }
  StaticFrame& Container() { return m_container; }
  bool IsInitialised() const { return m_initialised; }

  // The plug-in's snapshot with its category; empty for "None"; 0x40002
  // without a choice.
  Status GetData(void** block, uint32_t* size) override;
  Status SetData(const void* block, uint32_t size) override;
  Status OnPluginFound(int32_t index) override;

  // The choice goes to the preferences (a record of the plug-in and its values).
  virtual void StoreChoice() = 0;
  virtual void RefreshPreview() = 0;

  BOOL OnInitDialog() override;
  void SavePlacement() override;
  void OnDestroy() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The catalogue and the category of an item's data: Tool items carry
  // their category in the high 16 bits.
  virtual int32_t IndexOf(LPARAM data) const { return static_cast<int32_t>(data); }
  virtual uint32_t CategoryOf(LPARAM) const { return m_kind.categories[0]; }
  virtual LPARAM DataOf(int32_t index, uint32_t) const { return index; }
  // 0: the item sends no command.
  virtual int32_t CommandOf(LPARAM data) const = 0;
  // The stored choice, or the first item, at the end of the build.
  virtual void RestoreChoice() = 0;

  // The item whose data is given, chosen without a command; false when none has it.
  bool SelectData(LPARAM data);
  // The chosen item (item 0 when none is) as a command to the frame, then
  // the preview follows.
  void SendSelectCommand();
  // The record's plug-in chosen through OnPluginFound and its values pushed
  // into it; *category the record's category.
  Status Restore(const void* block, uint32_t size, uint32_t* category);
  // The stored record of the choice replaced by the panel's data; an empty
  // record clears it.
  void StoreRecord(std::vector<uint8_t>& record, uint32_t& size);
  // A stored record of positive size restores its plug-in; without one the
  // item is chosen through its command.
  void RestoreOrChoose(const std::vector<uint8_t>& record, uint32_t size, int item);
  static PluginCatalog* Catalog();

 private:
  void BuildList();
  void AddItem(const char* text, HBITMAP icon, LPARAM data);
  void CreateList();
  void PlaceContainer();
  void PlacePreview();
  void LayOutOnce();
  void DestroyPage();

  const PluginPanelKind& m_kind;
  DlgLayout m_layout;
  PresetPane m_presets;
  StaticFrame m_container;
  ToolPreview m_preview;
  HWND m_list{};
  HIMAGELIST m_icons{};
  bool m_initialised = false;
};
