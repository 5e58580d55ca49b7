/*
 * Lets the user choose an export plug-in, hosts its two settings pages and keeps a preview made by
 * really saving the document with the current values. An edit or a new choice updates m_sets and
 * calls StartPreview, which posts a copy of the set to the worker. The answer returns as
 * MsgJobSavePreview to OnPreviewAnswer, and the end of its progress task reaches ShowStatus, which
 * starts again if something changed meanwhile. One job runs at a time: m_running marks it and
 * m_restartWanted remembers that another is due. m_updating holds back captures and previews while
 * pages are being filled, and m_closing does so for good.
 */
#include "pluginhost/ui/dialogs/DlgSaveOptions.h"

#include <cstring>
#include <filesystem>

#include "app/preferences/PreferenceKey.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/base/AdoptRef.h"
#include "platform/listcontrols.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/ui/dialogs/PluginComboItems.h"

namespace {

constexpr char kSubkey[] = "DlgSaveOptions";
constexpr uint32_t kBitmapPresets = 9;
constexpr uint32_t kAnimationPresets = 10;
constexpr uint32_t kAnimationDocument = 2;
constexpr uint32_t kPaneFlags = 0x6D;
constexpr UINT kNoWritersText = 5224;
constexpr UINT kPreviewingText = 5271;
constexpr UINT kNoSizeText = 5273;
constexpr UINT kErrorText = 5506;
constexpr UINT kPreviewFailedText = 5507;
constexpr UINT kProgramTitleText = 5033;
constexpr uint32_t kBoxFlags = 9;
constexpr uint32_t kPreviewFailedBox = 0x4019;
constexpr uint32_t kSizeFormat = 0x50013;

// Returns an interface the caller must release, or null when there is no plug-in object or it
// refuses the interface.
template <typename T>
T* Query(IUnknown* plugin, REFIID iid) {
  T* answer = nullptr;
  if (!plugin || FAILED(plugin->QueryInterface(iid, reinterpret_cast<void**>(&answer)))) return nullptr;
  return answer;
}

}  // namespace

DlgSaveOptions::DlgSaveOptions(PluginCatalog& catalog, ProgressManager& progress, uint32_t documentKind)
    : PropSheet(false),
      m_catalog(catalog),
      m_progress(progress),
      m_presets(PresetPane::kNoMnemonic),
      m_jobs(catalog),
      m_documentKind(documentKind) {
  // The manager keeps calling this object back, so the destructor has to take it off the list
  // again.
  m_progress.AddOwner(this);
}

DlgSaveOptions::~DlgSaveOptions() { m_progress.RemoveOwner(this); }

// Has to come before AddPages, because OnInitDialog reads all three. A negative index preselects
// the first item, and without a document no preview is started.
void DlgSaveOptions::SetRequest(int32_t pluginIndex, const FrameLayerSelection& selection, DocData* data) {
  m_requestIndex = pluginIndex;
  m_selection = selection;
  m_data.Set(data);
}

INT_PTR DlgSaveOptions::AddPages(HWND owner) {
  AddPage(&m_optionsPage, -1);
  AddPage(&m_colorPage, -1);
  return DoModalAt(kTemplate, owner, 0);
}

HWND DlgSaveOptions::Combo() const { return GetDlgItem(GetHandle(), kComboId); }

bool DlgSaveOptions::FillCombo(HWND window) {
  return FillPluginCombo(m_catalog, GetDlgItem(window, kComboId), kCategory, m_documentKind, IID_IExportWriter, m_sets);
}

// Reads the stored record into a local copy and takes it over only after checking it, so a failed
// read leaves the defaults in m_record. A stored view of 1 becomes 2, a rateKind of 7 becomes 1,
// and a showPreview of 5 becomes 1.
void DlgSaveOptions::LoadRecord() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kLoad, true);
  SaveOptionsRecord stored;
  if (!key.ReadBinary("Data", &stored, sizeof(stored))) return;
  stored.progId[sizeof(stored.progId) - 1] = 0;
  const SaveOptionsRecord defaults;
  if (stored.view != 0 && stored.view != 2) stored.view = defaults.view;
  if (stored.rateKind > 3) stored.rateKind = defaults.rateKind;
  stored.showPreview = stored.showPreview != 0;
  stored.setAsDefault = stored.setAsDefault != 0;
  m_record = stored;
}

// Gathers the record from the controls, so it has to run while the window still exists. Frames and
// layers are put back to their defaults whatever was loaded.
void DlgSaveOptions::TakeRecord() {
  const SaveOptionsRecord defaults;
  m_record.frames = defaults.frames;
  m_record.layers = defaults.layers;
  m_record.view = m_pane.View();
  m_record.showPreview = m_pane.showPreview;
  m_record.setAsDefault = IsDlgButtonChecked(GetHandle(), kDefaultCheckId) == BST_CHECKED;
  m_record.rateKind = static_cast<uint32_t>(m_download.GetUnitKind());
  // Cleared first and filled with at most 99 characters, so the last byte stays zero and nothing
  // of an older, longer name remains.
  std::memset(m_record.progId, 0, sizeof(m_record.progId));
  if (const PluginEntry* entry = m_catalog.entry(m_current)) {
    std::strncpy(m_record.progId, entry->name, sizeof(m_record.progId) - 1);
  }
}

// Takes down both pages of the shown plug-in. It neither captures their values nor changes
// m_current: a caller that wants the values must capture first, and must set m_current afterwards.
void DlgSaveOptions::LeavePlugin() {
  PluginEntry* entry = m_catalog.entry(m_current);
  if (!entry) return;
  if (IPluginSettings* settings = Query<IPluginSettings>(entry->instance, IID_IPluginSettings)) {
    settings->DestroyPage();
    settings->Release();
  }
  if (IExportWriter* writer = Query<IExportWriter>(entry->instance, IID_IExportWriter)) {
    writer->HideOptionsPage();
    writer->Release();
  }
}

void DlgSaveOptions::SelectPlugin() {
  const int32_t index = SelectedPluginIndex(Combo());
  PluginEntry* entry = m_catalog.entry(index);
  if (index == m_current || !entry) return;
  if (m_current >= 0) {
    BOOL changed = FALSE;
    // The values have to be read before LeavePlugin destroys the pages that hold them; a failed
    // read keeps the old plug-in in place.
    if (m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed) != kStatusOk) return;
    LeavePlugin();
  }
  m_current = index;
  // Keeps OnChange and StartPreview quiet until the pages show the plug-in's own set.
  m_updating = 1;
  // Without a container the page area stays empty and the rest still works.
  if (IPluginSettings* settings = Query<IPluginSettings>(entry->instance, IID_IPluginSettings)) {
    if (m_optionsPage.Container()) settings->CreatePage(static_cast<IHostUI*>(this), m_optionsPage.Container());
    settings->Release();
  }
  if (IExportWriter* writer = Query<IExportWriter>(entry->instance, IID_IExportWriter)) {
    if (m_colorPage.Container()) {
      writer->ShowOptionsPage(static_cast<IHostUI*>(this), m_colorPage.Container(), m_documentKind);
    }
    writer->SetPageDocKind(m_documentKind);
    writer->Release();
  }
  m_catalog.PushComboParams(Combo(), m_current, m_sets);
  // Must be cleared before StartPreview, which returns at once while it is set.
  m_updating = 0;
  StartPreview();
}

void DlgSaveOptions::OnInitDialog(HWND window) {
  // The document reports to this dialog while it is open; OnDestroy undoes this.
  if (m_data) m_data->SetProgressOwner(static_cast<ProgressOwner*>(this));
  m_jobs.Start();
  m_presets.SetOwnerSettings(m_documentKind == kAnimationDocument ? kAnimationPresets : kBitmapPresets, this);
  PlacePresetPane(window, kPresetId, m_presets);
  m_download.Create(window, kDownloadId, WS_VISIBLE);
  m_pane.Create(window, kPreviewId, kPaneFlags);
  if (!m_jobs.IsAvailable()) m_pane.SetAvailable(0);
  m_pane.Progress().SetText(ResourceString(kPreviewingText).c_str(), FALSE, FALSE);
  m_pane.ShowProgress(0);
  if (!FillCombo(window)) {
    MsgBox::Show(window, ResourceString(kNoWritersText).c_str(), ResourceString(kProgramTitleText).c_str(), MB_ICONHAND,
                 kBoxFlags, 0);
    EndModal(window, IDCANCEL);
    return;
  }
  LoadRecord();
  CheckDlgButton(window, kDefaultCheckId, m_record.setAsDefault ? BST_CHECKED : BST_UNCHECKED);
  const bool animation = m_documentKind == kAnimationDocument;
  EnableWindow(GetDlgItem(window, kFramesTextId), animation);
  EnableWindow(GetDlgItem(window, kFramesGroupId), animation);

  m_pane.SetDocument(0, m_data.Get());
  // View 0 shows the document itself and view 2 the file read back. Both get the same play list,
  // so they stay comparable frame by frame.
  m_pane.SetPlayList(0, m_selection);
  m_pane.SetPlayList(2, m_selection);
  m_pane.multiFrame = animation ? 1 : 0;
  m_pane.ShowFrameControls(animation);
  m_pane.SetView(m_record.view);
  m_pane.showPreview = m_record.showPreview;
  m_pane.GoToPlayPosition(0, 0);
  m_pane.Refresh();
  m_download.SelectUnit(static_cast<int32_t>(m_record.rateKind));

  int32_t item = 0;
  if (m_requestIndex < 0 || m_catalog.FindComboItem(Combo(), m_requestIndex, &item) != kStatusOk) item = 0;
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  m_updating = 0;
  SelectPlugin();
  m_updating = 0;
  m_download.SetReadOnly(TRUE, FALSE);
}

// Asks the plug-in for its file type and tests one bit of the export flags: 0x3 allows a preview,
// 0x1 does not. A missing plug-in or interface, or a failed call, counts as no.
bool DlgSaveOptions::PreviewSupported() {
  PluginEntry* entry = m_catalog.entry(m_current);
  IExportFilter* filter = entry ? Query<IExportFilter>(entry->instance, IID_IExportFilter) : nullptr;
  if (!filter) return false;
  PluginFileType type{};
  const bool supported = SUCCEEDED(filter->GetFileType(&type)) && (type.exportFlags & kPreviewFlag) != 0;
  filter->Release();
  return supported;
}

void DlgSaveOptions::ShowSizeControls(bool shown) {
  for (int id : {kSizeLabelId, kSizeId, kDownloadLabelId}) ShowWindow(GetDlgItem(GetHandle(), id), shown ? SW_SHOW : SW_HIDE);
  if (m_download.GetHandle()) ShowWindow(m_download.GetHandle(), shown ? SW_SHOW : SW_HIDE);
}

// Starts a preview of the current set, or notes that one is wanted while another is still running.
// The checks run from the lasting to the passing: a format without preview hides the size fields,
// a missing worker leaves them shown, and a hidden preview or no document just ends the call.
void DlgSaveOptions::StartPreview() {
  if (m_closing || m_updating) return;
  if (!PreviewSupported()) {
    m_pane.SetAvailable(0);
    ShowSizeControls(false);
    return;
  }
  ShowSizeControls(true);
  if (!m_jobs.IsAvailable()) return;
  m_pane.SetAvailable(1);
  if (!m_pane.showPreview || !m_data) return;
  SetDlgItemTextA(GetHandle(), kSizeId, ResourceString(kNoSizeText).c_str());
  // The running save has older values. It is cancelled, not waited for, and ShowStatus starts the
  // next one when its task ends.
  if (m_running) {
    CancelProgressTask(*this, true);
    m_restartWanted = 1;
    return;
  }
  // m_sets is ordered by combo item, not by catalogue index: a plug-in with index 12 in the fourth
  // row has its set at m_sets[3].
  int32_t item = 0;
  const PluginEntry* entry = m_catalog.entry(m_current);
  if (!entry || m_catalog.FindComboItem(Combo(), m_current, &item) != kStatusOk) return;
  RefPtr<SavePreviewJob> job(new SavePreviewJob);
  job->source = m_data;
  job->name = entry->name;
  // The job gets its own copy, so edits made during the save do not change values the worker is
  // reading.
  if (job->values.CopyFrom(m_sets[static_cast<size_t>(item)]) != kStatusOk) return;
  // The task has to exist before the job is posted: the job carries it, and the failure path below
  // ends it.
  job->task = BeginProgressTask(*this, ResourceString(kPreviewingText), 1, true);
  m_pane.Progress().SetPos(0, TRUE, FALSE);
  m_pane.ShowProgress(1);
  m_running = 1;
  if (!m_jobs.Post(MsgJobSavePreview, GetHandle(), job.Get())) {
    m_progress.EndOwnerTask(*this, ProgressChannels::kStatusError);
  }
}

// Takes over the job reference that came with the message, so every return path releases it. A
// good answer replaces the held preview, a cancelled one leaves the last preview on show, and a
// failed one clears it and tells the user.
void DlgSaveOptions::OnPreviewAnswer(Status status, SavePreviewJob* answer) {
  RefPtr<SavePreviewJob> job = AdoptRef(answer);
  if (m_closing) return;
  // A save can finish well just after it was cancelled; its result is out of date and is treated
  // as cancelled.
  const bool cancelled = job->task && job->task->IsCanceled();
  if (status == kStatusOk && !cancelled) {
    // The previous preview's file goes with its job.
    m_held = job;
    m_pane.SetDocument(2, m_held->loaded.Get());
    m_pane.LinkViews(0);
    // The size has to be read before the file is deleted below. With the error code the call does
    // not throw, and a failure is shown as size 0.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(m_held->tempPath.c_str(), error);
    const int64_t size = error ? 0 : static_cast<int64_t>(bytes);
    String text;
    FormatNumber(text, static_cast<double>(size), kSizeFormat, 0);
    SetDlgItemTextA(GetHandle(), kSizeId, text.c_str());
    m_download.SetSize(size);
    // Content that holds its pixels needs the file no longer; content that
    // reads from it leaves the file to the buffer manager, which deletes it
    // when the source goes.
    if (const uint32_t source = m_held->loaded ? m_held->loaded->SourceId() : 0) {
      if (m_held->loaded->Manager().MarkSourceTemporary(source, m_held->tempPath.c_str()) == kStatusOk) {
        // An empty path marks that the job no longer owns the file. If marking the source failed,
        // the path stays and the file goes with the job.
        m_held->tempPath.Empty();
      }
    } else {
      // The reader goes first, because a file still held open can make DeleteFileA fail.
      m_held->reader.Reset();
      DeleteFileA(m_held->tempPath.c_str());
      m_held->tempPath.Empty();
    }
    m_pane.Refresh();
    m_progress.EndOwnerTask(*this, ProgressChannels::kStatusDone);
    return;
  }
  if (status == ::kStatusCancelled || cancelled) {
    m_progress.EndOwnerTask(*this, ProgressChannels::kStatusCancelled);
    return;
  }
  // The task is ended before the message box, so it is not left open while the box waits.
  m_progress.EndOwnerTask(*this, ProgressChannels::kStatusError);
  // The failed job's file goes before the box waits for its answer.
  job.Set(nullptr);
  m_held.Set(nullptr);
  m_pane.SetDocument(2, nullptr);
  m_pane.Refresh();
  SetDlgItemTextA(GetHandle(), kSizeId, ResourceString(kErrorText).c_str());
  MsgBox::Show(GetHandle(), ResourceString(kPreviewFailedText).c_str(), ResourceString(kProgramTitleText).c_str(),
               MB_ICONEXCLAMATION, kBoxFlags, kPreviewFailedBox);
}

void DlgSaveOptions::SetProgress(float percent) { m_pane.Progress().SetPos(static_cast<int>(percent), TRUE, FALSE); }

void DlgSaveOptions::SetStatusText(const String& text, bool) { m_pane.Progress().SetText(text.c_str(), TRUE, FALSE); }

// Whatever the status, the job is over. Three edits during one save each set m_restartWanted to 1,
// so they lead to a single new preview, made with the last values.
void DlgSaveOptions::ShowStatus(uint32_t) {
  m_running = 0;
  // While the preview is hidden the wish stays set, and OnPaneNotify acts on it when the preview
  // is shown again.
  if (m_restartWanted && !m_closing && m_pane.showPreview) {
    m_restartWanted = 0;
    StartPreview();
    return;
  }
  m_pane.ShowProgress(0);
}

void DlgSaveOptions::OnPaneNotify(UINT code) {
  if (code != kPreviewShowChanged) return;
  if (!m_pane.showPreview) {
    if (m_running) {
      CancelProgressTask(*this, true);
      m_restartWanted = 1;
    }
    m_pane.ShowProgress(0);
    return;
  }
  // If the cancelled job has not ended yet, nothing is started here, and ShowStatus does it when
  // the job ends.
  if (m_restartWanted && !m_running) {
    m_restartWanted = 0;
    StartPreview();
  }
}

HRESULT DlgSaveOptions::OnChange() {
  if (m_updating) return S_OK;
  BOOL changed = FALSE;
  // Captured before StartPreview, which copies its values from m_sets and not from the page.
  if (m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed) != kStatusOk) return E_FAIL;
  if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
  StartPreview();
  return S_OK;
}

void DlgSaveOptions::OnOK() {
  SetFocus(GetDlgItem(GetHandle(), IDOK));
  BOOL changed = FALSE;
  // The last edits must be in m_sets before StoreComboSets hands the sets to the catalogue.
  m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed);
  ApplyAll();
  TakeRecord();
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kSave, true);
  key.WriteBinary("Data", &m_record, sizeof(m_record));
  m_catalog.StoreComboSets(Combo(), m_sets);
  EndModal(GetHandle(), IDOK);
}

Status DlgSaveOptions::GetData(void** block, uint32_t* size) {
  return SnapshotShownItem(m_catalog, Combo(), m_current, m_sets, block, size);
}

// Takes a loaded preset. If it belongs to the shown plug-in the pages are refilled, otherwise they
// are taken down and SelectPlugin builds the other plug-in's.
Status DlgSaveOptions::SetData(const void* block, uint32_t size) {
  int32_t index = -1;
  const Status status = RestoreShownItem(m_catalog, Combo(), kCategory, m_sets, block, size, &index);
  if (status != kStatusOk) return status;
  if (index == m_current) {
    // Muting the single changes leaves one preview for the whole set.
    m_updating = 1;
    m_catalog.PushComboParams(Combo(), m_current, m_sets);
    m_updating = 0;
    StartPreview();
    return kStatusOk;
  }
  // The loaded set must not be overwritten by the page being left.
  LeavePlugin();
  // Makes SelectPlugin skip its capture and accept the new item.
  m_current = -1;
  SelectPlugin();
  // Page 0 is the options page, because AddPages adds it first.
  SelectPage(0, true);
  return kStatusOk;
}

INT_PTR DlgSaveOptions::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const INT_PTR answer = PropSheet::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return answer;
    }
    case WM_CLOSE:
      EndModal(window, 0);
      return 1;
    case MsgJobSavePreview:
      // wParam carries the status and lParam the job, with a reference that OnPreviewAnswer takes
      // over.
      OnPreviewAnswer(static_cast<Status>(wParam), reinterpret_cast<SavePreviewJob*>(lParam));
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->idFrom == static_cast<UINT_PTR>(kPreviewId)) {
        OnPaneNotify(static_cast<UINT>(header->code));
        return 1;
      }
      return PropSheet::DialogProc(window, message, wParam, lParam);
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        OnOK();
        return 1;
      }
      if (LOWORD(wParam) == kComboId) {
        if (HIWORD(wParam) == CBN_SELCHANGE) {
          if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
          SelectPlugin();
        }
        return 1;
      }
      return PropSheet::DialogProc(window, message, wParam, lParam);
    default:
      return PropSheet::DialogProc(window, message, wParam, lParam);
  }
}

// The order matters. m_closing comes first, so nothing started by the later steps begins a new
// preview and a late answer is only released. The pages go before the base class does its part.
void DlgSaveOptions::OnDestroy() {
  m_closing = 1;
  if (m_running) CancelProgressTask(*this, true);
  LeavePlugin();
  PropSheet::OnDestroy();
  m_jobs.Stop();
  // Answers already posted would never reach DialogProc now, so the queue is emptied by hand,
  // after Stop so that the worker adds no more.
  PreviewJobLink::DrainQueue(GetHandle());
  if (m_data) m_data->SetProgressOwner(nullptr);
  m_held.Set(nullptr);
}
