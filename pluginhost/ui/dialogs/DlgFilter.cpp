/*
 * Runs a modal dialog that picks a filter plug-in, hosts its settings page and previews the result
 * on a copy of the document. Page values are captured into start and end sets, one pair for each
 * combo item, and OnOK copies them back to the catalogue. StartPreview posts one job; OnJobResult
 * then builds the following step from each unfinished result until the picture is complete or the
 * values have changed. m_idle says whether such a run is under way, m_restartAfterCurrent that it
 * is out of date, and m_restartWhenIdle that a preview is still owed.
 */
#include "pluginhost/ui/dialogs/DlgFilter.h"

#include <algorithm>
#include <cstring>

#include "app/preferences/PreferenceKey.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/base/Memory.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "operations/preview/PreviewContent.h"
#include "pluginhost/ui/dialogs/FilterPresetRecord.h"
#include "pluginhost/ui/dialogs/PluginComboItems.h"
#include "pluginhost/ui/dialogs/FilterStepping.h"

// What differs between the four uses of the dialog: the category that filters the catalogue, the
// preference subkey, the text for the window title and single tab, and the group given to the
// preset pane.
struct DlgFilter::KindRow {
  uint32_t category;
  const char* subkey;
  UINT title;
  uint32_t presetGroup;
};

namespace {

// Indexed directly by m_kind, so the order of the rows matters; the constructor caps the kind at
// 3.
constexpr DlgFilter::KindRow kKinds[4] = {{0x8000, "DlgEffect", 5207, 14},
                                          {0x10000, "DlgDeformation", 5208, 15},
                                          {0x20000, "DlgColorAdjustment", 5209, 16},
                                          {0x4000, "DlgRender", 5431, 17}};

constexpr UINT kContainerTemplate = 143;
constexpr uint32_t kContainerSlot = 6;
constexpr UINT kNoPluginsText = 5210;
constexpr UINT kProgramTitle = 5033;
constexpr UINT kEndTab = 5231;
constexpr UINT kStartTab = 5232;
constexpr UINT kPreviewText = 5194;
constexpr UINT kVaryBitmap = 167;
constexpr uint32_t kPaneFlags = 0x59;
constexpr uint32_t kBoxFlags = 9;
constexpr uint32_t kNoPluginsBox = 0x4018;

const TBBUTTON kVaryButtons[] = {{0, static_cast<int>(DlgFilter::kVaryCommand), TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0}};

}  // namespace

DlgFilter::DlgFilter(PluginCatalog& catalog, DocData& source, uint32_t documentKind, uint32_t framesMode,
                     const FrameLayerSelection& callerSelection, uint32_t kind, ToolSet* tools, const CLSID* preset)
    : m_catalog(catalog),
      m_presets(PresetPane::kNoMnemonic),
      m_jobs(catalog),
      m_varyBar(ToolbarButtons{}, TRUE),
      m_framesMode(std::min<uint32_t>(framesMode, 2)),
      m_callerSelection(callerSelection),
      m_source(&source),
      m_tools(tools),
      m_currentFrame(static_cast<uint32_t>(std::max(callerSelection.CurrentFrame(), 0))),
      m_kind(std::min<uint32_t>(kind, 3)),
      m_documentKind(documentKind) {
  if (preset) m_presetClsid = *preset;
  m_working.Set(new DocData(source.Manager()));
  {
    // The lock covers just the copying. Afterwards the previews read m_working, while m_source is
    // still asked for its layers' visibility.
    ContentLock lock(source);
    source.CopyTo(*m_working, false);
  }
  m_jobs.Start();
}

DlgFilter::~DlgFilter() = default;

const DlgFilter::KindRow& DlgFilter::Row() const { return kKinds[m_kind]; }

void DlgFilter::MakeVaryBar(HWND window) {
  ToolbarButtons bar;
  bar.bitmapInstance = GetModuleHandleA(nullptr);
  bar.bitmapCount = 1;
  bar.bitmapId = kVaryBitmap;
  bar.buttons = kVaryButtons;
  bar.buttonCount = 1;
  bar.bitmapWidth = bar.bitmapHeight = 16;
  bar.buttonWidth = bar.buttonHeight = 22;
  m_varyBar.SetButtons(bar);
  RECT rect{};
  const HWND placeholder = FindPlaceholder(window, kVaryId, &rect);
  // If either step fails the placeholder stays and the plug-in list keeps its full width.
  if (!placeholder || m_varyBar.Create(TRUE, 0, 0, 0, String(), 0, window, kVaryId, kDefaultToolbarStyles) != 0) {
    return;
  }
  ReplacePlaceholder(placeholder, m_varyBar.GetHandle());
  RECT button{};
  SendMessageA(m_varyBar.GetToolbarControl(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
  // The toolbar knows its real button width. The nominal 22 pixels serve only when it reports an
  // empty rect.
  const int width = button.right > button.left ? button.right - button.left : bar.buttonWidth;
  MoveWindow(m_varyBar.GetHandle(), rect.right - width, rect.top, width, rect.bottom - rect.top, TRUE);
  ShowWindow(m_varyBar.GetHandle(), SW_SHOW);
  // The plug-in list ends where the button begins.
  RECT combo{};
  if (HWND list = FindPlaceholder(window, kPluginComboId, &combo)) {
    // With the button area ending at 300, a button 24 wide and a list starting at 10, the list
    // becomes 300 - 24 - 10 - 2 = 264 pixels wide. It never gets narrower than 10.
    MoveWindow(list, combo.left, combo.top, std::max<LONG>(rect.right - width - combo.left - 2, 10),
               combo.bottom - combo.top, TRUE);
  }
}

// Each item carries its catalogue index as item data, while the parameter sets are indexed by
// combo position. The two differ as soon as a plug-in is filtered out: catalogue entry 7 may be
// item 1 and then uses set 1.
bool DlgFilter::FillCombo(HWND window) {
  const HWND combo = GetDlgItem(window, kPluginComboId);
  for (int32_t index = 0; index < m_catalog.count(); ++index) {
    PluginEntry* entry = m_catalog.entry(index);
    if (!entry || entry->category != Row().category || !AnswersInterface(*entry, IID_IColorFilter)) continue;
    AddPluginItem(combo, *entry, index);
  }
  const auto items = static_cast<int32_t>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  // The sets are sized after the list is filled, one pair for each item, and hold copies, so
  // cancelling leaves the catalogue's values as they were.
  m_startSets.clear();
  m_endSets.clear();
  m_startSets.resize(static_cast<size_t>(std::max(items, 0)));
  m_endSets.resize(m_startSets.size());
  for (int32_t item = 0; item < items; ++item) {
    const auto index = static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
    PluginEntry* entry = m_catalog.entry(index);
    if (!entry || m_startSets[static_cast<size_t>(item)].CopyFrom(entry->StartParams) != kStatusOk ||
        m_endSets[static_cast<size_t>(item)].CopyFrom(entry->EndParams) != kStatusOk) {
      if (!entry->StartParams.empty() || !entry->EndParams.empty()) return false;
    }
  }
  return true;
}

void DlgFilter::LoadRecord() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", Row().subkey, PreferenceKey::Mode::kLoad, true);
  uint32_t value = 0;
  // A missing value or a layers mode above 2 keeps the member's present value.
  if (key.ReadDword("Layers", value) && value <= 2) m_layersMode = value;
  if (key.ReadDword("ShowPreview", value)) m_showPreview = value ? 1 : 0;
  if (key.ReadDword("Play", value)) m_play = value ? 1 : 0;
  if (key.ReadDword("Composite", value)) m_composite = value ? 1 : 0;
  if (key.ReadDword("Vary", value)) m_vary = value ? 1 : 0;
}

void DlgFilter::SaveRecord() {
  String clsid;
  // Nothing at all is saved without a current plug-in that has a class id, so the earlier record
  // stays whole.
  if (m_current < 0 || m_catalog.ClsidString(m_current, clsid) != kStatusOk || clsid.IsEmpty()) return;
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", Row().subkey, PreferenceKey::Mode::kSave, true);
  key.Value("Clsid", clsid, "", PreferenceKey::Saved::kYes);
  key.WriteDword("Layers", m_layersMode);
  key.WriteDword("ShowPreview", m_showPreview);
  key.WriteDword("Play", m_play);
  key.WriteDword("Composite", m_composite);
  key.WriteDword("Vary", m_vary);
}

// A plug-in asked for by the caller comes before the one stored at the last OK. If neither is
// found in the list, the first item is taken.
void DlgFilter::Preselect() {
  const HWND combo = GetDlgItem(GetHandle(), kPluginComboId);
  int32_t index = -1;
  const CLSID none{};
  if (std::memcmp(&m_presetClsid, &none, sizeof(CLSID)) != 0) {
    m_catalog.FindByClsid(&index, m_presetClsid, Row().category);
  } else {
    PreferenceKey key(DialogsApplicationKey(), "Dialogs", Row().subkey, PreferenceKey::Mode::kLoad, true);
    String stored;
    key.Value("Clsid", stored, "", PreferenceKey::Saved::kNo);
    if (m_catalog.FindByClsidString(stored, Row().category, &index) != kStatusOk) index = -1;
  }
  int32_t item = 0;
  if (index < 0 || m_catalog.FindComboItem(combo, index, &item) != kStatusOk) item = 0;
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the selection has to be acted on here.
  SelectPlugin(false);
}

// Turns the current catalogue index into the position used for the parameter sets. The answer is
// -1 when there is no plug-in, no item or no set for it, and callers must test for that before
// indexing.
int32_t DlgFilter::ComboPosition() const {
  int32_t item = -1;
  if (m_current < 0 || m_catalog.FindComboItem(GetDlgItem(GetHandle(), kPluginComboId), m_current, &item) != 0 ||
      item < 0 || static_cast<size_t>(item) >= m_startSets.size()) {
    return -1;
  }
  return item;
}

// QueryInterface adds a reference, so a caller that gets a pointer must release it. An index of -1
// or an entry without an instance gives null.
IPluginSettings* DlgFilter::Settings(int32_t index) const {
  PluginEntry* entry = index >= 0 ? m_catalog.entry(index) : nullptr;
  IPluginSettings* settings = nullptr;
  if (!entry || !entry->instance ||
      FAILED(entry->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)))) {
    return nullptr;
  }
  return settings;
}

void DlgFilter::OnInitDialog(HWND window) {
  MakeVaryBar(window);
  SetWindowTextA(window, ResourceString(Row().title).c_str());
  // Checked before any pane is made, so a dialog without plug-ins explains itself and ends at
  // once.
  if (!m_catalog.AnyMatch(Row().category, ~0u)) {
    MsgBox::Show(window, ResourceString(kNoPluginsText).c_str(), ResourceString(kProgramTitle).c_str(), MB_ICONEXCLAMATION, kBoxFlags,
                 kNoPluginsBox);
    EndModal(window, IDCANCEL);
    return;
  }
  if (!FillCombo(window)) {
    EndModal(window, IDCANCEL);
    return;
  }
  m_pane.Create(window, kPreviewId, kPaneFlags);
  // Without a worker there is nothing to preview; the rest still works.
  if (!m_jobs.IsAvailable()) m_pane.SetAvailable(0);
  m_pane.Progress().SetText(ResourceString(kPreviewText).c_str(), FALSE, FALSE);
  m_pane.ShowProgress(0);

  m_container.slot = kContainerSlot;
  RECT rect{};
  if (HWND placeholder = FindPlaceholder(window, kContainerId, &rect)) {
    if (m_container.CreateModeless(kContainerTemplate, window, kContainerId) == 0) {
      MoveWindow(m_container.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
      ReplacePlaceholder(placeholder, m_container.GetHandle());
      ShowWindow(m_container.GetHandle(), SW_SHOW);
    }
  }
  m_presets.SetOwnerSettings(Row().presetGroup, this);
  if (HWND placeholder = FindPlaceholder(window, kPresetId, &rect)) {
    if (m_presets.Create(window, kPresetId) == 0) {
      MoveWindow(m_presets.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
      ReplacePlaceholder(placeholder, m_presets.GetHandle());
      ShowWindow(m_presets.GetHandle(), SW_SHOW);
    }
  }
  m_pane.SetDocument(0, m_working.Get());
  m_pane.SetView(2);
  m_layersPane.Create(window, kLayersId);
  m_framesPane.Create(window, kFramesId);
  SetTabText(GetDlgItem(window, kTabsId), 0, ResourceString(Row().title), true);

  // The stored switches come first and are corrected below: Vary is cleared outside animations,
  // and UpdateVaryState clears it again when fewer than two frames are chosen.
  LoadRecord();
  Preselect();

  if (m_documentKind != kAnimationDocument) {
    m_vary = 0;
    EnableWindow(m_framesPane.GetHandle(), FALSE);
    m_pane.multiFrame = 0;
  } else {
    EnableWindow(m_framesPane.GetHandle(), TRUE);
    m_framesPane.SetValue(m_framesMode);
  }
  m_layersPane.SetValue(m_layersMode);
  // The false arguments keep these calls from reading the panes back and from starting a preview
  // each.
  UpdateFrames(false);
  UpdateLayers(false);
  m_pane.GoToPlayPosition(0, 0);
  m_pane.showPreview = m_showPreview;
  m_pane.Refresh();
  UpdateVaryState();
  // Set only now, so changes reported while the dialog was being built start no preview. The
  // single call below starts the first one.
  m_initialised = 1;
  StartPreview(false);
}

void DlgFilter::SelectPlugin(bool userChange) {
  const HWND combo = GetDlgItem(GetHandle(), kPluginComboId);
  LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // No selection is reported as -1 and falls back to the first item. An empty list then gives item
  // data of -1 and ends the call below.
  if (item < 0) item = 0;
  const auto index = static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  if (index == m_current || index < 0) return;
  if (m_current >= 0) {
    bool changed = false;
    // The old page is read before it is destroyed. If that fails, the old plug-in stays current
    // and its page stays open.
    if (StorePageParams(&changed) != kStatusOk) return;
    if (IPluginSettings* old = Settings(m_current)) {
      old->DestroyPage();
      old->Release();
    }
  }
  m_current = index;
  if (IPluginSettings* settings = Settings(m_current)) {
    // A page may report changes while it fills its controls. OnChange ignores them during this
    // time, as they are not the user's.
    m_creatingPage = 1;
    // A page that cannot be made leaves the page area empty.
    settings->CreatePage(static_cast<IHostUI*>(this), m_container.GetHandle());
    m_creatingPage = 0;
    settings->Release();
  }
  // The page must exist by now, because the stored set is pushed into it.
  LoadPageParams();
  if (userChange) StartPreview(false);
}

// Fills the page from the set being edited. A set that is still empty works the other way round:
// it is first filled with the values the plug-in reports.
Status DlgFilter::LoadPageParams() {
  const int32_t item = ComboPosition();
  IPluginSettings* settings = Settings(m_current);
  if (item < 0 || !settings) {
    if (settings) settings->Release();
    return kStatusFailed;
  }
  Status status = kStatusOk;
  ParameterSet& start = m_startSets[static_cast<size_t>(item)];
  ParameterSet& end = m_endSets[static_cast<size_t>(item)];
  ParamValue* values = nullptr;
  int32_t count = 0;
  if (m_editingStart) {
    if (start.empty()) {
      if (FAILED(settings->GetParams(&values, &count)) || start.Assign(values, count) != kStatusOk) {
        status = kStatusFailed;
      }
    } else if (FAILED(settings->SetParams(start.values(), start.count(), TRUE))) {
      status = kStatusFailed;
    }
    if (status == kStatusOk && end.empty()) {
      for (size_t i = 0; i < m_endSets.size(); ++i) m_endSets[i].CopyFrom(m_startSets[i]);
    }
  } else {
    if (end.empty()) {
      if (FAILED(settings->GetParams(&values, &count)) || end.Assign(values, count) != kStatusOk) {
        status = kStatusFailed;
      } else {
        // On the End tab only values that can be animated are open to editing. The others must
        // stay the same over all frames.
        for (int32_t n = 0; n < end.count(); ++n) end.values()[n].enabled = end.values()[n].animatable;
      }
    } else {
      for (int32_t n = 0; n < end.count(); ++n) {
        ParamValue& value = end.values()[n];
        if (!value.animatable && n < start.count()) {
          // A value that cannot be animated follows the start set each time the End tab is loaded,
          // so a change made on the Start tab carries over.
          value.Assign(start.values()[n]);
          value.enabled = 0;
        } else {
          value.enabled = 1;
        }
      }
    }
    if (status == kStatusOk && FAILED(settings->SetParams(end.values(), end.count(), TRUE))) status = kStatusFailed;
    if (status == kStatusOk && start.empty()) {
      for (size_t i = 0; i < m_startSets.size(); ++i) m_startSets[i].CopyFrom(m_endSets[i]);
    }
  }
  settings->Release();
  return status;
}

// Reads the page into the start or end set, depending on the tab being edited, so it has to run
// before m_editingStart or m_current changes. A failed capture never counts as a change.
Status DlgFilter::StorePageParams(bool* changed) {
  BOOL differed = FALSE;
  const Status status = m_catalog.CaptureComboParams(GetDlgItem(GetHandle(), kPluginComboId), m_current,
                                                     m_editingStart ? m_startSets : m_endSets, &differed);
  *changed = status == kStatusOk && differed;
  return status;
}

// Decides whether Vary is possible and rebuilds the tabs to match. It takes at least two frames of
// an animation: mode 1 with a single selected frame switches it off.
void DlgFilter::UpdateVaryState() {
  const int64_t frames = m_framesMode == 1 ? m_callerSelection.Frames().Count()
                         : m_framesMode == 2 ? m_working->FrameCount()
                                             : 0;
  const bool allowed = m_documentKind == kAnimationDocument && m_framesMode != 0 && frames > 1;
  if (!allowed) m_vary = 0;
  const HWND bar = m_varyBar.GetToolbarControl();
  SendMessageA(bar, TB_ENABLEBUTTON, kVaryCommand, allowed ? 1 : 0);
  SendMessageA(bar, TB_CHECKBUTTON, kVaryCommand, m_vary ? 1 : 0);
  const HWND tabs = GetDlgItem(GetHandle(), kTabsId);
  // The second tab is removed first and added again only for Vary, so repeated calls do not pile
  // up tabs.
  if (SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) > 1) SendMessageA(tabs, TCM_DELETEITEM, 1, 0);
  if (m_vary) {
    SetTabText(tabs, 1, ResourceString(kEndTab), true);
    SetTabText(tabs, 0, ResourceString(kStartTab), false);
  } else {
    SetTabText(tabs, 0, ResourceString(Row().title), false);
  }
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  // The page always returns to the start values and is reloaded from them, so values still wanted
  // from it must be stored before this method is called.
  m_editingStart = 1;
  LoadPageParams();
}

void DlgFilter::OnVaryButton() {
  const bool on = SendMessageA(m_varyBar.GetToolbarControl(), TB_ISBUTTONCHECKED, kVaryCommand, 0) != 0;
  bool changed = false;
  if (on) {
    m_vary = 1;
    // Stored first, so that the end values begin as a copy of what the page shows now. The copying
    // covers the sets of all listed plug-ins, not just the current one.
    StorePageParams(&changed);
    for (size_t i = 0; i < m_startSets.size(); ++i) m_endSets[i].CopyFrom(m_startSets[i]);
  } else {
    // The End tab's values are not kept when Vary goes off.
    if (m_editingStart) StorePageParams(&changed);
    m_vary = 0;
  }
  UpdateVaryState();
  StartPreview(false);
}

void DlgFilter::SwitchTab(int tab) {
  // Loading the other set can make the page report changes. This flag keeps OnChange from marking
  // the preset as modified because of them.
  m_switchingTab = 1;
  bool changed = false;
  if (tab == 0 && !m_editingStart) {
    if (StorePageParams(&changed) == kStatusOk) {
      m_editingStart = 1;
      LoadPageParams();
    }
  } else if (tab == 1 && m_editingStart) {
    if (StorePageParams(&changed) == kStatusOk) {
      m_editingStart = 0;
      LoadPageParams();
    }
  }
  // If the page could not be stored, m_editingStart did not change, and this puts the tab control
  // back on the set still being edited.
  SendMessageA(GetDlgItem(GetHandle(), kTabsId), TCM_SETCURSEL, m_editingStart ? 0 : 1, 0);
  m_switchingTab = 0;
}

void DlgFilter::UpdateFrames(bool userChange) {
  if (userChange) m_framesMode = m_framesPane.GetValue();
  FrameLayerSelection frames;
  const int32_t callerFrame = std::max(m_callerSelection.CurrentFrame(), 0);
  uint32_t buttons = 0;
  // Mode 1 takes the caller's selected frames, mode 2 all frames and mode 0 the caller's current
  // frame. An empty selection in mode 1 also falls back to the current frame.
  switch (m_framesMode) {
    case 1: {
      const SortedIndexArray& selected = m_callerSelection.Frames();
      for (int32_t i = 0; i < selected.Count(); ++i) frames.AddFrame(selected.At(i));
      m_currentFrame = selected.Count() > 0 ? selected.At(0) : static_cast<uint32_t>(callerFrame);
      if (selected.Count() == 0) frames.AddFrame(static_cast<uint32_t>(callerFrame));
      buttons = selected.Count() > 1;
      break;
    }
    case 2:
      // The count is tested first, since 0 - 1 as an unsigned value would be a huge last frame.
      // Twelve frames give the range 0 to 11.
      if (m_working->FrameCount() > 0) frames.AddFrameRange(0, static_cast<uint32_t>(m_working->FrameCount() - 1));
      m_currentFrame = 0;
      buttons = m_working->FrameCount() > 1;
      break;
    default:
      frames.AddFrame(static_cast<uint32_t>(callerFrame));
      m_currentFrame = static_cast<uint32_t>(callerFrame);
      break;
  }
  m_selection.AssignFrames(frames);
  m_selection.SetCurrentFrame(callerFrame);
  m_pane.multiFrame = m_documentKind == kAnimationDocument ? buttons : 0;
  m_pane.SetPlayList(0, m_selection);
  m_pane.Refresh();
  if (userChange) {
    UpdateVaryState();
    StartPreview(false);
  }
}

void DlgFilter::UpdateLayers(bool userChange) {
  if (userChange) m_layersMode = m_layersPane.GetValue();
  FrameLayerSelection layers;
  const int32_t callerLayer = std::max(m_callerSelection.CurrentLayer(), 0);
  if (m_layersMode == 1 && m_callerSelection.Layers().Count() > 0) {
    layers.AssignLayers(m_callerSelection);
  } else if (m_layersMode == 2 && m_working->LayerCount() > 0) {
    layers.AddLayerRange(0, static_cast<uint32_t>(m_working->LayerCount() - 1));
  } else {
    // Nothing selected in mode 1 falls back to the current layer.
    layers.AddLayer(static_cast<uint32_t>(callerLayer));
  }
  m_selection.AssignLayers(layers);
  m_selection.SetCurrentLayer(callerLayer);
  // Filtering all layers forces the composite view and locks its switch. m_composite keeps the
  // user's own choice, which comes back with another layers mode.
  m_pane.compositeEnabled = m_layersMode != 2;
  m_pane.composite = m_layersMode == 2 ? 1 : m_composite;
  m_pane.Refresh();
  if (userChange) StartPreview(false);
}

// Shows the visible layers of the source, or just the chosen ones among them when composite is
// off. It sets the same flags in the working copy and the preview so that both pictures match.
void DlgFilter::ApplyLayerVisibility() {
  const bool all = m_pane.composite != 0;
  for (DocData* target : {m_working.Get(), m_preview.Get()}) {
    if (!target) continue;
    ContentLock lock(*target);
    for (int32_t layer = 0; layer < target->LayerCount() && layer < m_source->LayerCount(); ++layer) {
      int32_t position = -1;
      const bool chosen = all || m_selection.IndexOfLayer(static_cast<uint32_t>(layer), &position) == kStatusOk;
      // The source is asked because the working copy's flags are overwritten here. Taken from the
      // copy, a layer hidden once could never come back.
      target->Layer(layer).SetVisible(chosen && m_source->Layer(layer).IsShown());
    }
  }
  m_pane.Invalidate();
}

HRESULT DlgFilter::OnChange() {
  if (m_creatingPage) return S_OK;
  if (m_initialised) StartPreview(true);
  if (!m_switchingTab && m_presets.GetHandle()) m_presets.SetModified(TRUE);
  return S_OK;
}

// Starts a preview of the present values, or notes that one is due. The page is stored before the
// other tests, so the sets are up to date even when no picture is made.
void DlgFilter::StartPreview(bool onlyWhenChanged) {
  if (m_closing || m_current < 0) return;
  bool changed = false;
  StorePageParams(&changed);
  // A page may report a change without a different value. That is ignored unless an earlier
  // preview is still owed.
  if (onlyWhenChanged && !changed && !m_restartWhenIdle) return;
  if (!m_idle) {
    // One run at a time: a change made meanwhile only sets this flag. OnJobResult or FailPreview
    // sees it and starts again with the newest values.
    m_restartAfterCurrent = 1;
    return;
  }
  // Marked as owed before the tests that may return, so a change made while the preview is hidden
  // is picked up by OnPaneNotify when it is shown again.
  m_restartWhenIdle = 1;
  if (!m_showPreview || !m_jobs.IsAvailable()) return;
  const int32_t item = ComboPosition();
  PluginEntry* entry = m_catalog.entry(m_current);
  if (item < 0 || !entry) return;
  const ImageInfo& info = m_working->Info();
  RECT rect{};
  float zoom = 1.0f;
  m_pane.Window(2).FitImageRect(static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), &rect, &zoom);
  double scale = zoom;
  // The preview is computed at the pane's size but never enlarged. A zoom of 0.25 is used as it
  // is, while 2.5 becomes a scale of 1 with a rect of the full image size.
  if (scale > 1.0 || scale <= 0.0) {
    scale = 1.0;
    rect = {0, 0, static_cast<LONG>(info.width), static_cast<LONG>(info.height)};
  }
  // A window of no size still gets a picture of one pixel.
  rect.right = std::max<LONG>(rect.right, rect.left + 1);
  rect.bottom = std::max<LONG>(rect.bottom, rect.top + 1);
  RefPtr<FilterPreviewJob> job(new FilterPreviewJob);
  job->vary = m_vary;
  // The job gets its own copies of the parameters, so later editing of the page cannot change a
  // run that is under way.
  if (job->start.CopyFrom(m_startSets[static_cast<size_t>(item)]) != kStatusOk && !m_startSets[item].empty()) return;
  if (m_vary) job->end.CopyFrom(m_endSets[static_cast<size_t>(item)]);
  job->name = entry->name;
  job->currentFrame = m_currentFrame;
  job->selection = m_selection;
  job->rect = rect;
  job->scale = scale;
  job->source = m_working;
  m_pane.Progress().SetPos(0, TRUE, FALSE);
  m_pane.ShowProgress(1);
  m_pane.Stop();
  m_pane.multiFrame = 0;
  m_pane.Refresh();
  // The debt is paid only here, past the last early return and just before the job is posted.
  m_restartWhenIdle = 0;
  m_idle = 0;
  if (!m_jobs.Post(MsgJobFilterPreview, GetHandle(), job.Get())) FailPreview();
}

void DlgFilter::FailPreview() {
  // The worker could not do it: back to idle with a blank picture, and a
  // change made meanwhile previews again.
  m_idle = 1;
  m_pendingStep.Set(nullptr);
  m_pane.ShowProgress(0);
  m_pane.SetDocument(2, nullptr);
  m_pane.multiFrame = m_framesMode != 0 && m_selection.Frames().Count() > 1;
  m_pane.Refresh();
  if (m_restartAfterCurrent) {
    m_restartAfterCurrent = 0;
    m_restartWhenIdle = 1;
    StartPreview(false);
  }
}

// Posts the step kept by OnJobResult. While the preview is hidden the step just waits, and showing
// the pane again resumes the run where it stopped.
void DlgFilter::PostPendingStep() {
  if (!m_pendingStep || m_closing) return;
  if (!m_jobs.PostHeld(MsgJobFilterBlock, GetHandle(), m_pendingStep)) FailPreview();
}

// Handles one finished step. The run goes on only from here, so the dialog can show progress,
// pause for a hidden preview or drop outdated work between two steps.
void DlgFilter::OnJobResult(FilterStepResult* result) {
  if (m_closing) return;
  if (result->failed) {
    m_jobs.PostFlush(MsgJobFlushFilter);
    FailPreview();
    return;
  }
  const PreviewStep step = NextFilterStep(*result);
  if (!step.complete) {
    m_pane.Progress().SetPos(step.progress, TRUE, FALSE);
    if (step.framePos == 0 || (step.framePos == 1 && step.frameFinished)) ApplyLayerVisibility();
    // A frame of values already changed again is never shown.
    if (step.frameFinished && step.framePos > 0 && !m_restartAfterCurrent) {
      int32_t shownPosition = -1;
      // framePos is already past the finished frame, hence the - 1. With frames 4, 7 and 9
      // selected and framePos 2, the finished frame is At(1), which is 7.
      const uint32_t finished = result->selection.Frames().At(step.framePos - 1);
      m_pane.PlayList(0).IndexOfFrame(m_currentFrame, &shownPosition);
      // While the player stands still, a finished frame is shown only if it is the one being
      // looked at, so the picture does not jump about.
      if (m_pane.IsPlaying() || shownPosition == step.framePos - 1 || finished == m_currentFrame) {
        m_preview = result->preview;
        ApplyLayerVisibility();
        m_pane.Window(0).GoToFrame(finished, TRUE, FALSE);
        m_pane.SetDocument(2, m_preview.Get());
        // The preview is addressed by position in the selection and the original by frame number:
        // frame 7 of 4, 7 and 9 is frame 1 in window 2.
        m_pane.Window(2).GoToFrame(static_cast<uint32_t>(step.framePos - 1), TRUE, FALSE);
      }
    }
    if (!m_restartAfterCurrent) {
      RefPtr<FilterStepJob> next(new FilterStepJob);
      next->vary = result->vary;
      next->start.CopyFrom(result->start);
      next->end.CopyFrom(result->end);
      next->framePos = step.framePos;
      next->layerPos = step.layerPos;
      next->selection = result->selection;
      next->source = result->source;
      next->preview = result->preview;
      next->tools = m_tools;
      m_pendingStep = next;
      if (m_showPreview) {
        PostPendingStep();
      } else {
        m_pane.ShowProgress(0);
      }
    } else {
      // The values changed during this step, so the rest of the run is dropped and m_idle is set
      // first. Without that StartPreview would only note another restart.
      m_jobs.PostFlush(MsgJobFlushFilter);
      m_restartAfterCurrent = 0;
      m_idle = 1;
      if (m_showPreview) {
        m_restartWhenIdle = 1;
        StartPreview(false);
      } else {
        m_restartWhenIdle = 1;
        m_pane.ShowProgress(0);
      }
    }
    return;
  }
  m_jobs.PostFlush(MsgJobFlushFilter);
  // The picture is complete but already out of date, so it is not shown and a new run begins.
  if (m_restartAfterCurrent) {
    m_idle = 1;
    m_restartAfterCurrent = 0;
    m_restartWhenIdle = 1;
    StartPreview(false);
    return;
  }
  // The result's own selection is used, because the preview's frames are numbered by it.
  m_pane.SetPlayList(2, result->selection);
  m_preview = result->preview;
  m_pane.SetDocument(2, m_preview.Get());
  m_pane.Progress().SetPos(100, TRUE, FALSE);
  m_pane.ShowProgress(0);
  m_pane.multiFrame = m_documentKind == kAnimationDocument && m_framesMode != 0 && result->selection.Frames().Count() > 1;
  m_idle = 1;
  int32_t position = -1;
  // With frames 4, 7 and 9, a current frame of 7 shows preview frame 1. A current frame of 5 is
  // not among them, so preview frame 0 is shown and the current frame becomes 4.
  if (result->selection.IndexOfFrame(m_currentFrame, &position) == kStatusOk) {
    m_pane.Window(2).GoToFrame(static_cast<uint32_t>(position), TRUE, FALSE);
  } else {
    m_pane.Window(2).GoToFrame(0, TRUE, FALSE);
    if (result->selection.Frames().Count() > 0) m_currentFrame = result->selection.Frames().At(0);
  }
  m_pane.Window(0).GoToFrame(m_currentFrame, TRUE, FALSE);
  if (m_play && m_pane.multiFrame) m_pane.Play();
  ApplyLayerVisibility();
  m_pane.Refresh();
}

void DlgFilter::OnPaneNotify(UINT code) {
  switch (code) {
    case kPreviewShowChanged:
      m_showPreview = m_pane.showPreview;
      // Hiding the preview does not end a run. The next unfinished result finds it hidden, keeps
      // its step and posts nothing.
      if (!m_showPreview) {
        m_pane.ShowProgress(0);
      } else if (m_idle) {
        m_pane.ShowProgress(0);
        if (m_restartWhenIdle) StartPreview(false);
      } else {
        m_pane.ShowProgress(1);
        PostPendingStep();
      }
      break;
    case kPreviewCompositeChanged:
      m_composite = m_pane.composite;
      ApplyLayerVisibility();
      break;
    case kPreviewFrameMoved:
    case kPreviewPlayChanged:
      if (code == kPreviewPlayChanged) m_play = m_pane.IsPlaying() ? 1 : 0;
      m_currentFrame = m_pane.ShownFrame(0);
      break;
    default:
      break;
  }
}

void DlgFilter::OnOK() {
  // Moving the focus makes the page's active field handle losing it before the values are read.
  SetFocus(GetDlgItem(GetHandle(), IDOK));
  bool changed = false;
  StorePageParams(&changed);
  SaveRecord();
  const HWND combo = GetDlgItem(GetHandle(), kPluginComboId);
  // The sets of all listed plug-ins go back to the catalogue, so values edited before switching to
  // another plug-in are kept too.
  for (int32_t item = 0; item < static_cast<int32_t>(m_startSets.size()); ++item) {
    const auto index = static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
    PluginEntry* entry = m_catalog.entry(index);
    if (!entry || entry->StartParams.CopyFrom(m_startSets[static_cast<size_t>(item)]) != kStatusOk ||
        entry->EndParams.CopyFrom(m_endSets[static_cast<size_t>(item)]) != kStatusOk) {
      if (entry && (!m_startSets[item].empty() || !m_endSets[item].empty())) break;
    }
  }
  EndModal(GetHandle(), IDOK);
}

Status DlgFilter::GetData(void** block, uint32_t* size) {
  const int32_t item = ComboPosition();
  PluginEntry* entry = m_catalog.entry(m_current);
  IPluginSettings* settings = Settings(m_current);
  if (!settings || item < 0 || !entry) {
    if (settings) settings->Release();
    return kStatusFailed;
  }
  // The interface was needed only to prove that the plug-in has settings. The values themselves
  // come from the sets, brought up to date by StorePageParams.
  settings->Release();
  bool changed = false;
  StorePageParams(&changed);
  return WriteFilterPreset(entry->name, m_vary, m_startSets[static_cast<size_t>(item)],
                           m_endSets[static_cast<size_t>(item)], block, size);
}

Status DlgFilter::SetData(const void* block, uint32_t size) {
  FilterPresetRecord record;
  Status status = ReadFilterPreset(block, size, record);
  if (status != kStatusOk) return status;
  int32_t index = -1;
  int32_t item = -1;
  const HWND combo = GetDlgItem(GetHandle(), kPluginComboId);
  if (m_catalog.FindByName(&index, record.name.c_str(), Row().category) != kStatusOk ||
      m_catalog.FindComboItem(combo, index, &item) != kStatusOk || item < 0 ||
      static_cast<size_t>(item) >= m_startSets.size()) {
    return kStatusFailed;
  }
  // The whole record was checked: now it may change the dialog.
  m_vary = record.vary;
  m_startSets[static_cast<size_t>(item)] = std::move(record.start);
  m_endSets[static_cast<size_t>(item)] = std::move(record.end);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  if (index != m_current) {
    // The shown page's values must not overwrite the loaded set.
    if (IPluginSettings* old = Settings(m_current)) {
      old->DestroyPage();
      old->Release();
    }
    // Without a current plug-in, SelectPlugin neither stores the old page nor destroys it a second
    // time, and goes on to create the new one.
    m_current = -1;
    SelectPlugin(false);
  }
  // Needed even when the plug-in stayed the same: this loads the new start values into the page,
  // and it drops the record's Vary where the frames do not allow it.
  UpdateVaryState();
  if (m_initialised) StartPreview(false);
  return kStatusOk;
}

INT_PTR DlgFilter::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return 1;
    case MsgJobResult: {
      RefPtr<FilterStepResult> result;
      // The message carries a reference in wParam. Attaching takes it over, so it is released even
      // when OnJobResult returns early.
      result.Attach(reinterpret_cast<FilterStepResult*>(wParam));
      if (result) OnJobResult(result.Get());
      return 1;
    }
    case MsgNextPage:
      if (m_vary) SwitchTab(m_editingStart ? 1 : 0);
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const auto code = static_cast<UINT>(header->code);
      if (header->idFrom == static_cast<UINT_PTR>(kPreviewId)) {
        OnPaneNotify(code);
      } else if (header->idFrom == static_cast<UINT_PTR>(kTabsId) && code == static_cast<UINT>(TCN_SELCHANGE)) {
        SwitchTab(static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      } else if (header->idFrom == static_cast<UINT_PTR>(kFramesId) && code == kPaneChanged) {
        UpdateFrames(true);
      } else if (header->idFrom == static_cast<UINT_PTR>(kLayersId) && code == kPaneChanged) {
        UpdateLayers(true);
      }
      return 1;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          OnOK();
          return 1;
        case IDCANCEL:
          EndModal(window, IDCANCEL);
          return 1;
        case kVaryCommand:
          OnVaryButton();
          return 1;
        case kPluginComboId:
          // Windows sends this only for the user's own choice, so Preselect and SetData, which set
          // the item themselves, do not mark the preset as modified here.
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            m_presets.SetModified(TRUE);
            SelectPlugin(true);
          }
          return 1;
        default:
          return Dialog::DialogProc(window, message, wParam, lParam);
      }
    default:
      return Dialog::DialogProc(window, message, wParam, lParam);
  }
}

void DlgFilter::OnDestroy() {
  // Set first, so that StartPreview, PostPendingStep and OnJobResult return at once from here on.
  m_closing = 1;
  m_jobs.PostFlush(MsgJobFlushFilter);
  // The worker stops before the page and the pending step go, and before the queue is drained, so
  // it can add no result after the draining.
  m_jobs.Stop();
  if (IPluginSettings* settings = Settings(m_current)) {
    settings->DestroyPage();
    settings->Release();
  }
  m_pendingStep.Set(nullptr);
  PreviewJobLink::DrainQueue(GetHandle());
  Dialog::OnDestroy();
}
