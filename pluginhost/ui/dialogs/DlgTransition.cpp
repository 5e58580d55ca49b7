/*
 * Previews and sets up a transition between the first and last selected frames, built by a plug-in
 * on a working copy of the document. StartPreview posts a job; each MsgJobResult brings one
 * finished step to OnJobResult, which shows what is ready and posts the next step until the
 * transition is complete. m_idle is 0 during such a chain, m_restartAfterCurrent asks it to give
 * way to newer values, and m_restartWhenIdle marks a preview still owed. Edits to the plug-in
 * page, the layer choice and the length all end in StartPreview. OnOK saves the settings and the
 * parameter sets.
 */
#include "pluginhost/ui/dialogs/DlgTransition.h"

#include <algorithm>

#include "app/preferences/PreferenceKey.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "operations/preview/PreviewContent.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ITransition.h"
#include "pluginhost/ui/dialogs/FilterStepping.h"
#include "pluginhost/ui/dialogs/PluginComboItems.h"

namespace {

constexpr char kSubkey[] = "DlgTransition";
constexpr UINT kContainerTemplate = 143;
// Outside the tool panels' slots 1 to 4, whose pages follow a resize.
constexpr uint32_t kContainerSlot = 5;
constexpr uint32_t kPresetGroup = 8;
constexpr uint32_t kPaneFlags = 0x5A;
constexpr uint32_t kEitherDocument = 0x3;
constexpr UINT kNoPluginsText = 5210;
constexpr UINT kProgramTitle = 5033;
constexpr UINT kEffectTab = 5097;
constexpr UINT kPreviewText = 5098;
constexpr uint32_t kBoxFlags = 9;
constexpr uint32_t kTransitionWindow = 1;
constexpr uint32_t kFirstWindow = 0;
constexpr uint32_t kLastWindow = 2;

// Spans are in nanoseconds: the delay is 100 ms and the length 1 s, which makes 10 frames.
constexpr int64_t kDefaultDelay = 100000000;
constexpr int64_t kDefaultLength = 1000000000;
constexpr uint32_t kDefaultDelayFormat = FrameDelayPane::kMilliseconds;
constexpr uint32_t kDefaultLengthFormat = TimeValuePane::kSeconds;
// The largest signed 32-bit number; frame counts are clamped to it before they are narrowed from
// 64 bits.
constexpr int64_t kMostFrames = 2147483647;

// A stored span is used only as exactly 8 bytes of a positive count.
bool ReadSpan(PreferenceKey& key, const char* name, int64_t& value) {
  int64_t stored = 0;
  // On failure the caller's value is left alone. Refusing zero and less also lets LoadRecord
  // divide by the delay.
  if (!key.ReadBinary(name, &stored, sizeof(stored)) || stored <= 0) return false;
  value = stored;
  return true;
}

}  // namespace

DlgTransition::DlgTransition(PluginCatalog& catalog, DocData& source, const FrameLayerSelection& callerSelection)
    : m_catalog(catalog),
      m_source(&source),
      m_length(kDefaultLength),
      m_jobs(catalog),
      m_presets(PresetPane::kNoMnemonic),
      m_lengthPane(0) {
  m_callerSelection = callerSelection;
  // Started here so that OnInitDialog can already ask whether there is a worker.
  m_jobs.Start();
}

DlgTransition::~DlgTransition() = default;

HWND DlgTransition::Combo() const { return GetDlgItem(GetHandle(), kPluginComboId); }

// Returns the settings interface with a reference the caller must release, or null for a negative
// index, a plug-in without an object or one that refuses the interface.
IPluginSettings* DlgTransition::Settings(int32_t index) const {
  PluginEntry* entry = index >= 0 ? m_catalog.entry(index) : nullptr;
  IPluginSettings* settings = nullptr;
  if (!entry || !entry->instance ||
      FAILED(entry->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)))) {
    return nullptr;
  }
  return settings;
}

// Creates the child dialog that holds the plug-in's page, where the template has its placeholder.
// If this fails the container has no window, and SelectPlugin then makes no page.
void DlgTransition::PlaceContainer(HWND window) {
  m_container.slot = kContainerSlot;
  RECT rect{};
  const HWND placeholder = FindPlaceholder(window, kContainerId, &rect);
  if (!placeholder || m_container.CreateModeless(kContainerTemplate, window, kContainerId) != 0) return;
  MoveWindow(m_container.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  ReplacePlaceholder(placeholder, m_container.GetHandle());
  ShowWindow(m_container.GetHandle(), SW_SHOW);
}

// Builds the panes, restores the stored settings and starts the first preview. m_initialising is
// set throughout, so the notifications and page changes this causes are ignored and the preview
// starts once, at the end.
void DlgTransition::OnInitDialog(HWND window) {
  m_lengthPane.Create(window, kLengthId);
  m_pane.Create(window, kPreviewId, kPaneFlags);
  m_layersPane.Create(window, kLayersId);
  if (!FillPluginCombo(m_catalog, GetDlgItem(window, kPluginComboId), kCategory, kEitherDocument, IID_ITransition,
                       m_sets)) {
    MsgBox::Show(window, ResourceString(kNoPluginsText).c_str(), ResourceString(kProgramTitle).c_str(),
                 MB_ICONEXCLAMATION, kBoxFlags, 0);
    EndModal(window, IDCANCEL);
    return;
  }
  m_pane.Progress().SetText(ResourceString(kPreviewText).c_str(), FALSE, FALSE);
  m_pane.ShowProgress(0);
  m_pane.SetView(kTransitionWindow);
  // Without a worker there is nothing to preview; the rest still works.
  if (!m_jobs.IsAvailable()) m_pane.SetAvailable(0);
  PlaceContainer(window);
  m_presets.SetOwnerSettings(kPresetGroup, this);
  PlacePresetPane(window, kPresetId, m_presets);

  LoadRecord();
  Preselect();
  // Needs the length and delay that LoadRecord put into the pane. A length shorter than one frame
  // may give 0, which is raised to 1.
  m_frameCount = static_cast<uint32_t>(std::clamp<int64_t>(m_lengthPane.GetLengthInFrames(), 1, kMostFrames));
  m_frameDelay = m_lengthPane.GetDelay();
  UpdateFramesText();

  // The dialog and its jobs use this copy, so the caller's document needs its lock only while it
  // is copied.
  m_working.Set(new DocData(m_source->Manager()));
  {
    ContentLock lock(*m_source);
    m_source->CopyTo(*m_working, false);
  }
  const SortedIndexArray& frames = m_callerSelection.Frames();
  // The outer windows show the same copy at different frames, the middle one the result. With
  // frames 2 to 5 selected they stand at 2 and 5.
  m_pane.SetDocument(kFirstWindow, m_working.Get());
  m_pane.SetDocument(kLastWindow, m_working.Get());
  if (frames.Count() > 0) {
    m_pane.Window(kFirstWindow).GoToFrame(frames.At(0), TRUE, FALSE);
    m_pane.Window(kLastWindow).GoToFrame(frames.At(frames.Count() - 1), TRUE, FALSE);
  }
  m_pane.Window(kTransitionWindow).SetBlank(false);

  // A single frame has no frames of its own between which to build one.
  if (frames.Count() <= 1) {
    m_allLayers = 1;
    m_layersPane.EnableChoice(kCurrentLayer, FALSE);
    m_layersPane.EnableChoice(kSelectedLayers, FALSE);
  }
  m_pane.showPreview = m_showPreview;
  m_pane.composite = m_composite;
  // The stored setting knows only all layers or not, so a choice of selected layers comes back as
  // the current layer.
  m_layersPane.SetValue(m_allLayers ? kAllLayers : kCurrentLayer);
  // Called directly, because the pane's notification is ignored during initialisation. It sets
  // m_selection and the final frame count, which the first preview needs.
  OnLayersChosen();
  ApplyLayerVisibility();
  SetTabText(GetDlgItem(window, kTabsId), 0, ResourceString(kEffectTab), true);
  // Has to be cleared before StartPreview, which does nothing while it is set.
  m_initialising = 0;
  m_restartWhenIdle = 1;
  StartPreview();
}

void DlgTransition::LoadRecord() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kLoad, true);
  uint32_t value = 0;
  if (key.ReadDword("AllLayers", value)) m_allLayers = value ? 1 : 0;
  if (key.ReadDword("Composite", value)) m_composite = value ? 1 : 0;
  if (key.ReadDword("Preview", value)) m_showPreview = value ? 1 : 0;
  int64_t delay = kDefaultDelay;
  if (!ReadSpan(key, "Delay", delay)) delay = kDefaultDelay;
  // A stored delay of 1 ns with a length of one hour would be 3600000000000 frames, far over the
  // limit, so the length goes back to 1 s.
  int64_t length = kDefaultLength;
  // A length of more frames than the frames unit counts keeps the default.
  if (!ReadSpan(key, "Length", length) || length / delay > kMostFrames) length = kDefaultLength;
  m_lengthPane.SelectDelayUnit(kDefaultDelayFormat);
  m_lengthPane.SelectLengthUnit(static_cast<int32_t>(kDefaultLengthFormat));
  // The panes keep their unit for a code they do not offer.
  if (key.ReadDword("DelayFormat", value)) m_lengthPane.SelectDelayUnit(static_cast<int32_t>(value));
  if (key.ReadDword("LengthFormat", value)) m_lengthPane.SelectLengthUnit(static_cast<int32_t>(value));
  m_lengthPane.SetDelay(TimeSpan(delay));
  m_length = TimeSpan(length);
  m_lengthPane.SetLength(m_length);
}

// Writes all settings or none: without a plug-in whose class can be named, the stored ones stay as
// they were.
void DlgTransition::SaveRecord() {
  String clsid;
  if (m_current < 0 || m_catalog.ClsidString(m_current, clsid) != kStatusOk || clsid.IsEmpty()) return;
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kSave, true);
  key.Value("Clsid", clsid, "", PreferenceKey::Saved::kYes);
  key.WriteDword("AllLayers", m_allLayers);
  const int64_t delay = m_lengthPane.GetDelay().nanoseconds;
  // Taken from m_length and not from the pane, which may be showing the summed delays of existing
  // frames.
  const int64_t length = m_length.nanoseconds;
  key.WriteBinary("Delay", &delay, sizeof(delay));
  key.WriteBinary("Length", &length, sizeof(length));
  key.WriteDword("DelayFormat", static_cast<uint32_t>(m_lengthPane.GetDelayUnitKind()));
  key.WriteDword("LengthFormat", static_cast<uint32_t>(m_lengthPane.GetLengthUnit()));
  key.WriteDword("Composite", m_composite);
  key.WriteDword("Preview", m_showPreview);
}

void DlgTransition::Preselect() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kLoad, true);
  String stored;
  key.Value("Clsid", stored, "", PreferenceKey::Saved::kNo);
  int32_t index = -1;
  int32_t item = 0;
  // A stored class that is gone from the catalogue or the combo falls back to the first item.
  if (m_catalog.FindByClsidString(stored, kCategory, &index) != kStatusOk ||
      m_catalog.FindComboItem(Combo(), index, &item) != kStatusOk) {
    item = 0;
  }
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  SelectPlugin(false);
}

// Swaps the plug-in page and fills it from m_sets. Only a choice made by the user starts a preview
// here; Preselect and SetData pass false and start theirs when they are done.
void DlgTransition::SelectPlugin(bool userChange) {
  const int32_t index = SelectedPluginIndex(Combo());
  if (index == m_current || index < 0) return;
  if (m_current >= 0) {
    bool changed = false;
    // The old values are read before the page goes; if that fails, the old plug-in stays the
    // current one.
    if (StorePageParams(&changed) != kStatusOk) return;
    if (IPluginSettings* old = Settings(m_current)) {
      old->DestroyPage();
      old->Release();
    }
  }
  m_pane.Stop();
  m_current = index;
  // Kept and put back, not simply cleared: during OnInitDialog the flag must still be 1
  // afterwards, or initialisation would end too early.
  const uint32_t initialising = m_initialising;
  m_initialising = 1;
  if (IPluginSettings* settings = Settings(m_current)) {
    // A page that cannot be made leaves the page area empty.
    if (m_container.GetHandle()) settings->CreatePage(static_cast<IHostUI*>(this), m_container.GetHandle());
    settings->Release();
  }
  m_catalog.PushComboParams(Combo(), m_current, m_sets);
  m_initialising = initialising;
  if (userChange) {
    m_restartWhenIdle = 1;
    StartPreview();
  }
}

Status DlgTransition::StorePageParams(bool* changed) {
  BOOL differed = FALSE;
  const Status status = m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &differed);
  *changed = status == kStatusOk && differed;
  return status;
}

// Turns the layer choice into m_selection and the frame count. With all layers the frames are
// built anew and the length is the user's; otherwise the existing frames are used and fix the
// length.
void DlgTransition::OnLayersChosen() {
  const uint32_t mode = m_layersPane.GetValue();
  const SortedIndexArray& selected = m_callerSelection.Frames();
  // A negative current layer or frame is read as the first one.
  const int32_t callerLayer = std::max(m_callerSelection.CurrentLayer(), 0);
  const int32_t callerFrame = std::max(m_callerSelection.CurrentFrame(), 0);
  const uint32_t first = selected.Count() > 0 ? selected.At(0) : static_cast<uint32_t>(callerFrame);
  const uint32_t last = selected.Count() > 0 ? selected.At(selected.Count() - 1) : first;
  FrameLayerSelection chosen;
  // The range has no gaps: frames 2, 5 and 9 selected give 2 to 9, which is 8 frames.
  chosen.AddFrameRange(first, last);
  if (mode == kAllLayers && m_working->LayerCount() > 0) {
    chosen.AddLayerRange(0, static_cast<uint32_t>(m_working->LayerCount() - 1));
  } else if (mode == kSelectedLayers && m_callerSelection.Layers().Count() > 0) {
    chosen.AssignLayers(m_callerSelection);
  } else {
    // No layer selected falls back to the current one.
    chosen.AddLayer(static_cast<uint32_t>(callerLayer));
  }
  chosen.SetCurrentFrame(callerFrame);
  chosen.SetCurrentLayer(callerLayer);
  m_selection = chosen;
  const HWND lengthField = GetDlgItem(m_lengthPane.GetHandle(), LengthDelayPane::kLengthId);
  if (mode != kAllLayers) {
    // The existing frames between the two keep their delays, which make the length.
    m_pane.compositeEnabled = 1;
    m_pane.composite = m_composite;
    m_allLayers = 0;
    EnableWindow(m_lengthPane.GetHandle(), FALSE);
    ShowWindow(GetDlgItem(GetHandle(), kExistingDelaysId), SW_SHOWNA);
    const uint32_t count = last - first + 1;
    if (m_lengthPane.GetLengthUnit() == TimeValuePane::kFrames) {
      m_lengthPane.SetLengthInFrames(count);
    } else {
      TimeSpan sum(int64_t{0});
      // Adds the delays of the frames in range, so 100, 100 and 200 ms give a length of 400 ms.
      // The second test stops at the end of the document.
      for (uint32_t frame = first; frame <= last && frame < m_working->FrameCount(); ++frame) {
        sum.nanoseconds += m_working->Frame(frame).delay.nanoseconds;
      }
      m_lengthPane.SetLength(sum);
    }
    // Taken from the range itself, not worked out from length and delay, since the frames may
    // differ in their delays.
    m_frameCount = std::max<uint32_t>(count, 1);
    ShowWindow(lengthField, SW_HIDE);
  } else {
    // New frames are always shown with all layers, so the pane is fixed to that. m_composite keeps
    // the user's own choice, which the other branch puts back.
    m_pane.compositeEnabled = 0;
    m_pane.composite = 1;
    m_allLayers = 1;
    ShowWindow(lengthField, SW_SHOWNA);
    // Brings back the user's own length, which m_length kept while the pane showed that of the
    // existing frames.
    m_lengthPane.SetLength(m_length);
    EnableWindow(m_lengthPane.GetHandle(), TRUE);
    ShowWindow(GetDlgItem(GetHandle(), kExistingDelaysId), SW_HIDE);
    m_frameCount = static_cast<uint32_t>(std::clamp<int64_t>(m_lengthPane.GetLengthInFrames(), 1, kMostFrames));
  }
  m_pane.Refresh();
  UpdateFramesText();
  if (!m_initialising) {
    m_restartWhenIdle = 1;
    StartPreview();
  }
}

// A new delay alone is written into the finished preview; a new frame count needs a new one. With
// a length of 1 s, going from 100 to 50 ms changes the count from 10 to 20, so both happen.
void DlgTransition::OnLengthChanged() {
  // In the other layer modes the pane shows a derived length, which must not replace the user's.
  if (m_allLayers) m_lengthPane.GetLength(m_length);
  const auto count = static_cast<uint32_t>(std::clamp<int64_t>(m_lengthPane.GetLengthInFrames(), 1, kMostFrames));
  const bool countChanged = count != m_frameCount;
  m_frameCount = count;
  const TimeSpan& delay = m_lengthPane.GetDelay();
  if (delay.nanoseconds != m_frameDelay.nanoseconds) {
    m_frameDelay = delay;
    if (m_preview) {
      ContentLock lock(*m_preview);
      for (int64_t frame = 0; frame < m_preview->FrameCount(); ++frame) m_preview->SetFrameDelay(frame, delay);
    }
  }
  // After the delay: the restarted preview's new frames take it.
  if (countChanged) OnChange();
  UpdateFramesText();
}

void DlgTransition::UpdateFramesText() {
  String text;
  text.Format("$d", static_cast<int64_t>(m_frameCount));
  SetDlgItemTextA(GetHandle(), kFrameCountId, text.c_str());
}

// Shows in the preview the layers that are visible in the document and, unless composite is on,
// also chosen. With layers 1 and 2 chosen and layer 1 hidden in the document, only layer 2 is
// seen.
void DlgTransition::ApplyLayerVisibility() {
  if (!m_preview) return;
  {
    ContentLock lock(*m_preview);
    // Both counts limit the loop, as the preview need not have as many layers as the working copy.
    for (int32_t layer = 0; layer < m_preview->LayerCount() && layer < m_working->LayerCount(); ++layer) {
      int32_t position = -1;
      const bool chosen = m_pane.composite || m_selection.IndexOfLayer(static_cast<uint32_t>(layer), &position) == kStatusOk;
      m_preview->Layer(layer).SetVisible(chosen && m_working->Layer(layer).IsShown());
    }
  }
  // Repaints after the block above has given the content lock back.
  m_pane.Invalidate();
}

HRESULT DlgTransition::OnChange() {
  if (m_initialising) return S_OK;
  bool changed = false;
  // The page is captured first, because the job copies its values from m_sets.
  if (StorePageParams(&changed) != kStatusOk) return E_FAIL;
  m_restartWhenIdle = 1;
  StartPreview();
  if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
  return S_OK;
}

// Posts the first job of a chain with the current values. Callers set m_restartWhenIdle
// beforehand; it is cleared only when a job is really posted, so a call that ends early leaves the
// preview owed.
void DlgTransition::StartPreview() {
  if (m_closing || m_initialising || m_current < 0) return;
  m_pane.Stop();
  // The chain under way is not broken here. OnJobResult sees the mark at its next result and
  // starts over with the new values.
  if (!m_idle) {
    m_restartAfterCurrent = 1;
    return;
  }
  if (!m_showPreview || !m_jobs.IsAvailable()) return;
  int32_t item = -1;
  PluginEntry* entry = m_catalog.entry(m_current);
  if (m_catalog.FindComboItem(Combo(), m_current, &item) != kStatusOk || item < 0 || static_cast<size_t>(item) >= m_sets.size() || !entry) return;
  const ImageInfo& info = m_working->Info();
  RECT rect{};
  float zoom = 1.0f;
  m_pane.Window(kTransitionWindow)
      .FitImageRect(static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), &rect, &zoom);
  RefPtr<TransitionParams> job(new TransitionParams);
  if (job->values.CopyFrom(m_sets[static_cast<size_t>(item)]) != kStatusOk) return;
  job->selection = m_selection;
  job->pluginName = entry->name;
  job->content = m_working;
  job->frameCount = m_frameCount;
  job->rebuildFrames = m_allLayers;
  // Renders no larger than the window shows: a zoom of 0.25 is used as it is, while 3.0 or 0 gives
  // 1.
  job->scale = zoom > 0.0f && zoom < 1.0f ? zoom : 1.0f;
  job->delay = m_frameDelay.nanoseconds;
  m_pane.multiFrame = 0;
  m_pane.Progress().SetPos(0, TRUE, FALSE);
  m_pane.ShowProgress(1);
  m_restartWhenIdle = 0;
  // Set before posting, so that FailPreview can set it back if the post fails.
  m_idle = 0;
  if (!m_jobs.Post(MsgJobTransitionPreview, GetHandle(), job.Get())) FailPreview();
}

// Ends the old chain and starts anew. m_idle has to be 1 first, or StartPreview would only set the
// mark again; while the preview is hidden, the new one stays owed.
void DlgTransition::RestartWhenIdle() {
  m_idle = 1;
  m_restartAfterCurrent = 0;
  m_restartWhenIdle = 1;
  if (m_showPreview) {
    StartPreview();
  } else {
    m_pane.ShowProgress(0);
  }
}

void DlgTransition::FailPreview() {
  // The worker could not do it: back to idle with a blank picture, and a
  // change made meanwhile previews again.
  m_pendingStep.Set(nullptr);
  m_pane.ShowProgress(0);
  m_pane.SetDocument(kTransitionWindow, nullptr);
  m_idle = 1;
  // RestartWhenIdle clears the mark before it posts, so a second failure ends here and does not go
  // round again.
  if (m_restartAfterCurrent) RestartWhenIdle();
}

// Sends the waiting step to the worker, either straight from OnJobResult or when a hidden preview
// is shown again.
void DlgTransition::PostPendingStep() {
  if (!m_pendingStep || m_closing) return;
  if (!m_jobs.PostHeld(MsgJobRenderItem, GetHandle(), m_pendingStep)) FailPreview();
}

// Handles one step of the chain: failed, unfinished or complete. A wish to restart is checked
// after each step, so new values wait for one step and not for the whole transition.
void DlgTransition::OnJobResult(TransitionStepResult* result) {
  if (m_closing) return;
  if (result->failed) {
    m_jobs.PostFlush(MsgJobFlushTransition);
    FailPreview();
    return;
  }
  // framePos already points past the finished frame, so at 4 it is frame 3 that can be shown. It
  // is shown only while playing or if it is the frame the user is looking at.
  const PreviewStep step = NextTransitionStep(*result);
  // A frame of values already changed again is never shown.
  if (step.frameFinished && !m_restartAfterCurrent &&
      (m_pane.IsPlaying() || static_cast<uint32_t>(step.framePos - 1) == m_shownFrame)) {
    m_preview = result->preview;
    ApplyLayerVisibility();
    m_pane.SetDocument(kTransitionWindow, m_preview.Get());
    m_pane.Window(kTransitionWindow).GoToFrame(static_cast<uint32_t>(step.framePos - 1), TRUE, FALSE);
  }
  if (!step.complete) {
    if (m_restartAfterCurrent) {
      m_jobs.PostFlush(MsgJobFlushTransition);
      RestartWhenIdle();
      return;
    }
    // The next step carries the new position and the contents shared along the chain, so the
    // worker can go on from where this one ended.
    RefPtr<TransitionStepResult> next(new TransitionStepResult);
    next->framePos = step.framePos;
    next->itemPos = step.layerPos;
    next->selection = result->selection;
    next->source = result->source;
    next->preview = result->preview;
    next->firstFrame = result->firstFrame;
    m_pendingStep = next;
    m_pane.Progress().SetPos(step.progress, TRUE, FALSE);
    // While the preview is hidden the step waits in m_pendingStep and m_idle stays 0; OnPaneNotify
    // posts it later, so the work done so far is not lost.
    if (m_showPreview) {
      PostPendingStep();
    } else {
      m_pane.ShowProgress(0);
    }
    return;
  }
  m_jobs.PostFlush(MsgJobFlushTransition);
  // The finished transition was made with old values and is dropped.
  if (m_restartAfterCurrent) {
    RestartWhenIdle();
    return;
  }
  m_preview = result->preview;
  ApplyLayerVisibility();
  const auto frames = static_cast<uint32_t>(m_preview->FrameCount());
  // The new preview may be shorter: frame 9 of an old one becomes frame 4 when there are now 5. An
  // empty one gives 0.
  m_shownFrame = std::min(m_shownFrame, frames > 0 ? frames - 1 : 0);
  m_pane.SetPlayList(kTransitionWindow, result->selection);
  m_pane.SetDocument(kTransitionWindow, m_preview.Get());
  m_pane.Window(kTransitionWindow).GoToFrame(m_shownFrame, TRUE, FALSE);
  // StartPreview set this to 0, so playing becomes possible again only with a complete preview.
  m_pane.multiFrame = frames > 1;
  m_pane.Progress().SetPos(100, TRUE, FALSE);
  m_pane.ShowProgress(0);
  m_pane.Refresh();
  m_idle = 1;
  if (m_playing && m_showPreview && m_pane.multiFrame) m_pane.Play();
}

// Follows the pane's own buttons. Showing the preview again either goes on with a waiting step,
// starts a preview that is owed, or plays the finished one.
void DlgTransition::OnPaneNotify(UINT code) {
  if (m_initialising) return;
  switch (code) {
    case kPreviewShowChanged:
      m_showPreview = m_pane.showPreview;
      if (!m_showPreview) {
        m_pane.Stop();
        m_pane.Window(kTransitionWindow).SetBlank(true);
        m_pane.ShowProgress(0);
      } else if (!m_idle) {
        m_pane.ShowProgress(1);
        PostPendingStep();
      } else {
        m_pane.Window(kTransitionWindow).SetBlank(!m_preview);
        if (m_restartWhenIdle) {
          StartPreview();
        } else if (m_playing && m_preview && m_pane.multiFrame) {
          m_pane.Play();
        }
      }
      break;
    case kPreviewCompositeChanged:
      m_composite = m_pane.composite;
      // Composite changes only which layers are seen, so no new job is needed.
      ApplyLayerVisibility();
      break;
    case kPreviewFrameMoved:
      m_shownFrame = m_pane.ShownFrame(kTransitionWindow);
      break;
    case kPreviewPlayChanged:
      m_playing = m_pane.IsPlaying() ? 1 : 0;
      break;
    default:
      break;
  }
}

void DlgTransition::OnOK() {
  SetFocus(GetDlgItem(GetHandle(), IDOK));
  bool changed = false;
  // Has to come before StoreComboSets, so that the sets include the last edits.
  StorePageParams(&changed);
  SaveRecord();
  m_catalog.StoreComboSets(Combo(), m_sets);
  EndModal(GetHandle(), IDOK);
}

Status DlgTransition::GetData(void** block, uint32_t* size) {
  return SnapshotShownItem(m_catalog, Combo(), m_current, m_sets, block, size);
}

// Takes a loaded preset, refilling the page if it belongs to the shown plug-in and building the
// other page if not. Both ways meet at one StartPreview.
Status DlgTransition::SetData(const void* block, uint32_t size) {
  int32_t index = -1;
  const Status status = RestoreShownItem(m_catalog, Combo(), kCategory, m_sets, block, size, &index);
  if (status != kStatusOk) return status;
  if (index == m_current) {
    m_initialising = 1;
    m_catalog.PushComboParams(Combo(), m_current, m_sets);
    m_initialising = 0;
  } else {
    // The loaded set must not be overwritten by the page being left.
    if (IPluginSettings* old = Settings(m_current)) {
      old->DestroyPage();
      old->Release();
    }
    // With no current plug-in, SelectPlugin neither captures nor takes the new item for the shown
    // one.
    m_current = -1;
    SelectPlugin(false);
  }
  m_restartWhenIdle = 1;
  StartPreview();
  return kStatusOk;
}

INT_PTR DlgTransition::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return 1;
    case MsgJobResult: {
      RefPtr<TransitionStepResult> result;
      // Takes over the reference the message carries, so the result is released when this case is
      // left.
      result.Attach(reinterpret_cast<TransitionStepResult*>(wParam));
      if (result) OnJobResult(result.Get());
      return 1;
    }
    case WM_TIMER:
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const auto code = static_cast<UINT>(header->code);
      if (header->idFrom == static_cast<UINT_PTR>(kPreviewId)) {
        // Not held back here by m_initialising, because OnPaneNotify tests it itself.
        OnPaneNotify(code);
      } else if (header->idFrom == static_cast<UINT_PTR>(kLayersId) && code == kPaneChanged && !m_initialising) {
        OnLayersChosen();
      } else if (header->idFrom == static_cast<UINT_PTR>(kLengthId) && code == kPaneChanged && !m_initialising) {
        OnLengthChanged();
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
        case kPluginComboId:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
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

// m_closing is set first, so results and new previews are turned away from here on. The plug-in's
// page goes while its container still exists.
void DlgTransition::OnDestroy() {
  m_closing = 1;
  m_jobs.PostFlush(MsgJobFlushTransition);
  if (IPluginSettings* settings = Settings(m_current)) {
    settings->DestroyPage();
    settings->Release();
  }
  // The worker stops before the waiting step is dropped and the queue emptied, so it cannot post
  // another result afterwards.
  m_jobs.Stop();
  m_pendingStep.Set(nullptr);
  PreviewJobLink::DrainQueue(GetHandle());
  Dialog::OnDestroy();
}
