/*
 * Makes the tool panels from one table and destroys them again. Create walks the rows in order,
 * connects the colour panels to the current colours, hides the rows that ask for it and then has
 * the panels lay themselves out. The array m_panels owns the panels and is indexed by PanelId, not
 * by row order. Destroy ends the listening before it frees them, and the lookup methods give null
 * or do nothing for a panel that does not exist.
 */
#include "panels/dock/DockPanelSet.h"

#include "framework/controls/docking/PageHld.h"
#include "platform/window.h"
#include "imaging/document/CurrentColors.h"
#include "panels/dock/ColorChooserPanel.h"
#include "panels/dock/ColorPickerEdit.h"
#include "panels/dock/LayersPanel.h"
#include "panels/dock/PluginPanels.h"
#include "panels/dock/SwatchesPanel.h"

namespace {
constexpr uint32_t kFloating = 0;
constexpr uint32_t kRightStation = 2;
constexpr uint32_t kPage = 16;
constexpr uint32_t kAllSites = 31;
constexpr int kIconSide = 16;
// Create and Destroy both walk this list, so a panel added here is registered and removed alike.
// The Swatches panel is not in it and gets no colour notifications from here.
constexpr PanelId kColorListeners[] = {PanelId::kColorEditor, PanelId::kColorChooser, PanelId::kOutline,
                                       PanelId::kFill};

// Create uses the result without a null check, so every id in Rows needs a case here. The outline
// and fill panels share one class and differ by the constructor argument.
std::unique_ptr<DockPanel> MakePanel(const DockPanelRow& row, CurrentColors& colors,
                                     LayerAttributesSubmitter& layerChanges, ColorInfoPanes& panes) {
  switch (row.id) {
    case PanelId::kColorEditor: return std::make_unique<ColorPickerEdit>(colors, &panes);
    case PanelId::kLayers: return std::make_unique<LayersPanel>(layerChanges);
    case PanelId::kSwatches: return std::make_unique<SwatchesPanel>();
    case PanelId::kColorChooser: return std::make_unique<ColorChooserPanel>();
    case PanelId::kBrush: return std::make_unique<BrushPanel>();
    case PanelId::kTool: return std::make_unique<ToolPanel>();
    case PanelId::kOutline: return std::make_unique<OutlineFillPanel>(OutlineFillPanel::kOutline);
    case PanelId::kFill: return std::make_unique<OutlineFillPanel>(OutlineFillPanel::kFill);
  }
  return nullptr;
}
}  // namespace

const std::array<DockPanelRow, kPanelCount>& DockPanelSet::Rows() {
  // A row that joins another panel must come after that panel's row: kSwatches joins kColorEditor,
  // which is made one step earlier.
  static const std::array<DockPanelRow, kPanelCount> rows = {{
      {PanelId::kLayers, 5062, 142, 133, kRightStation, {0, 0}, PanelId::kLayers, false},
      {PanelId::kColorEditor, 5055, 104, 130, kRightStation, {0, 0}, PanelId::kColorEditor, true},
      {PanelId::kSwatches, 5072, 201, 174, kPage, {0, 0}, PanelId::kColorEditor, false},
      {PanelId::kColorChooser, 5053, 103, 129, kPage, {0, 0}, PanelId::kColorEditor, false},
      {PanelId::kBrush, 5058, 105, 117, kFloating, {440, 100}, PanelId::kBrush, false},
      {PanelId::kTool, 5057, 119, 120, kPage, {0, 1}, PanelId::kBrush, false},
      {PanelId::kOutline, 5059, 120, 127, kFloating, {420, 130}, PanelId::kOutline, true},
      {PanelId::kFill, 5060, 120, 124, kPage, {0, 1}, PanelId::kOutline, true},
  }};
  return rows;
}

void DockPanelSet::Create(CurrentColors& colors, LayerAttributesSubmitter& layerChanges) {
  PageHld::DestroyPageImageList();
  PageHld::CreatePageImageList(kIconSide, kIconSide);
  m_created = true;
  m_colors = &colors;
  std::array<BOOL, kPanelCount> placed{};
  for (const DockPanelRow& row : Rows()) {
    const size_t index = static_cast<size_t>(row.id);
    String title;
    title.LoadString(row.title);
    m_panels[index] = MakePanel(row, colors, layerChanges, *this);
    // Get finds only panels made in earlier passes. A row that names itself passes null and joins
    // no holder.
    DockToolWin* joins = row.joins == row.id ? nullptr : Get(row.joins);
    m_panels[index]->Create(1, row.floating.x, row.floating.y, row.templateId, row.dockFlags, kAllSites, title, joins,
                            0, &placed[index]);
  }
  for (PanelId id : kColorListeners) {
    // DockPanel does not derive from CurColorListener, so only a dynamic cast can cross to that
    // base; a panel without it is skipped.
    if (auto* listener = dynamic_cast<CurColorListener*>(Get(id))) colors.AddListener(listener);
  }
  for (const DockPanelRow& row : Rows()) {
    // Create filled in the placed flags above. If none of them is set, this hides the Color
    // Editor, Outline and Fill panels.
    if (row.hiddenUntilPlaced && !placed[static_cast<size_t>(row.id)]) Get(row.id)->Show(FALSE);
  }
  // Every page lays itself out at its size in its holder.
  for (const auto& panel : m_panels) {
    RECT client{};
    if (!panel || !panel->GetHandle() || !GetClientRect(panel->GetHandle(), &client)) continue;
    SendMessageA(panel->GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
}

void DockPanelSet::Destroy() {
  // Makes a second call harmless, such as the destructor's after an explicit Destroy, and covers a
  // set that was never created, whose m_colors is still null.
  if (!m_created) return;
  for (PanelId id : kColorListeners) {
    // Removed while the panels still exist, so the colours keep no pointer to a freed one. The
    // CurrentColors object must therefore outlive this call.
    if (auto* listener = dynamic_cast<CurColorListener*>(Get(id))) m_colors->RemoveListener(listener);
  }
  // Spelled out because the array's own order would free kLayers before kColorEditor. After each
  // reset, Get returns null for that id.
  for (PanelId id : {PanelId::kColorEditor, PanelId::kLayers, PanelId::kColorChooser, PanelId::kSwatches,
                     PanelId::kBrush, PanelId::kTool, PanelId::kOutline, PanelId::kFill}) {
    m_panels[static_cast<size_t>(id)].reset();
  }
  PageHld::DestroyPageImageList();
  m_created = false;
}

PluginPanel* DockPanelSet::ToolSlotPanel(ToolSlots::Slot slot) const {
  switch (slot) {
    case ToolSlots::kTool: return dynamic_cast<PluginPanel*>(Get(PanelId::kTool));
    case ToolSlots::kBrush: return dynamic_cast<PluginPanel*>(Get(PanelId::kBrush));
    case ToolSlots::kOutline: return dynamic_cast<PluginPanel*>(Get(PanelId::kOutline));
    case ToolSlots::kFill: return dynamic_cast<PluginPanel*>(Get(PanelId::kFill));
  }
  return nullptr;
}

// MakePanel gives the Color Editor this set as its ColorInfoPanes. The casts turn a panel that is
// not there into null, so its pane is skipped.
void DockPanelSet::RefreshColorInfoPanes() {
  if (auto* chooser = dynamic_cast<ColorChooserPanel*>(Get(PanelId::kColorChooser))) chooser->Info().UpdateText();
  if (auto* swatches = dynamic_cast<SwatchesPanel*>(Get(PanelId::kSwatches))) swatches->Info().UpdateText();
}

void DockPanelSet::FollowColorEditor() {
  if (auto* editor = dynamic_cast<ColorPickerEdit*>(Get(PanelId::kColorEditor))) editor->FollowDisplayPrefs();
}
