/*
 * Builds the main window's parts in the order they depend on each other, serves the interfaces
 * through which documents, panels and commands reach them, and takes them down again. Initialize
 * makes the workspace and docking, calls StartThreads for buffers, threads and commands, then adds
 * bars, panels and the timer engine. Actions go as commands to the processor in Services, whose
 * handlers can submit background work. OnClose only decides and posts the quit; Shutdown does the
 * dismantling. Many of the answering methods can be called before their part exists, so they test
 * its pointer first.
 */
#include "app/frame/AnimFrame.h"

#include <cstring>

#include "app/bars/FramePanels.h"
#include "app/commands/ColorStoreCommands.h"
#include "app/documents/CreateAnimation.h"
#include "app/documents/DocumentSnapshot.h"
#include "app/documents/FrameDocuments.h"
#include "app/documents/NewImage.h"
#include "app/documents/PasteNewImage.h"
#include "app/dialogs/frames/FrameExportCommand.h"
#include "app/dialogs/frames/ImportOptionsSheet.h"
#include "app/dialogs/preferences/PreferencesCommand.h"
#include "app/dialogs/preferences/PreferencesSheet.h"
#include "app/printing/FramePrinter.h"
#include "app/documents/FrameFileDialogs.h"
#include "app/frame/FrameTexts.h"
#include "app/preferences/FrameSettings.h"
#include "app/shell/AnimApp.h"
#include "app/workspace/WorkspaceWindow.h"
#include "framework/core/mdi/MDIDoc.h"
#include "imaging/buffers/BufferManagerStart.h"
#include "operations/commands/CallCommands.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/DrawSubmission.h"
#include "operations/commands/FileCommands.h"
#include "operations/commands/FrameLayerCommands.h"
#include "operations/commands/ImageCommands.h"
#include "operations/commands/LayerCommands.h"
#include "operations/commands/OperationCommands.h"
#include "operations/commands/PluginCommands.h"
#include "operations/commands/ToolCommands.h"
#include "operations/executors/InstallExecutors.h"
#include "operations/playback/TimerEngine.h"
#include "operations/progress/ProgressManager.h"
#include "operations/progress/ProgressTask.h"
#include "operations/render/RenderThread.h"
#include "operations/submission/DocOpSubmitter.h"
#include "operations/tasks/TaskQueue.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/surface/DrawOpParams.h"
#include "views/windows/TransportCommands.h"
#include "views/documents/ReelCommands.h"
#include "views/documents/ViewStateCommands.h"
#include "views/documents/WindowCommands.h"
#include "views/actions/ZoomCommands.h"
#include "views/canvas/CanvasCommands.h"
#include "views/documents/Document.h"
#include "views/documents/DocumentServices.h"

namespace {

constexpr DWORD kThreadPollMs = 1;
constexpr DWORD kThreadStopPollMs = 5;
constexpr int32_t kCmdUndoText = 5;
constexpr int32_t kCmdRedoText = 6;
// The options sheet's kind that Insert Special remembers its pages under.
constexpr uint32_t kInsertSpecialSheet = 1;

ColorValue FromStored(const Color16& stored) {
  ColorValue color;
  // The size copied is that of the colour's own data, so the stored channels must be at least that
  // large. The setting holds no type, hence the fixed one.
  std::memcpy(color.data, stored.channels.data(), sizeof(color.data));
  color.type = ColorType::Rgba16;
  return color;
}

Color16 ToStored(const ColorValue& color) {
  Color16 stored;
  // The type is not stored and FromStored reads the channels back as Rgba16, so the colour passed
  // in has to be in that form.
  std::memcpy(stored.channels.data(), color.data, sizeof(color.data));
  return stored;
}

// Asks the thread to end and waits until it says it has.
void StopThread(UIThread& thread) {
  thread.RequestStop();
  // The quit message wakes a thread that is waiting in its message loop and would not look at the
  // stop request. The wait that follows has no time limit.
  PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
  while (thread.IsRunning()) Sleep(kThreadStopPollMs);
}

// Serves what is queued for this thread, input left out.
void DrainQueue() {
  MSG message;
  while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
    // A quit already in the queue is dropped rather than ending the loop, so the messages behind
    // it are still served.
    if (message.message == WM_QUIT) continue;
    // Clicks and keys are thrown away, so the user cannot start anything new while the frame is
    // being taken down.
    if (IsInputMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Until the Layers panel exists, the layer selection is the window's alone.
class NoLayerPanel final : public LayerPanel {
 public:
  void Fill(OpWindow*, bool) override {}
  void SetLayerSelection(const FrameLayerSelection&) override {}
  // Failing tells the caller that there is no selection here to take over.
  Status GetLayerSelection(FrameLayerSelection&) override { return kStatusFailed; }
  void RepaintItems() override {}
  void SelectRows(Rows) override {}
  void RefreshControls() override {}
};

}  // namespace

// The processor exists from the frame's construction on, but the submitter is null until
// StartThreads makes it. The layers object answers while there is no real layer list.
struct AnimFrame::Services {
  explicit Services(AnimFrame& frame) : processor(frame) {}
  DocCommandProcessor processor;
  std::unique_ptr<DocOpSubmitter> submitter;
  NoLayerPanel layers;
};

// The last swap warning is dated one full gap back, so the first real one need not wait. The
// default tick source is GetTickCount.
AnimFrame::AnimFrame(FrameSettings& settings, PluginCatalog& catalog)
    : m_settings(settings),
      m_catalog(catalog),
      m_tools(new ToolSet),
      m_colors(*this, FromStored(settings.CurrentColor_Outline), FromStored(settings.CurrentColor_Fill),
               settings.CurrentColor_Mode),
      m_printer(std::make_unique<FramePrinter>()),
      m_services(std::make_unique<Services>(*this)),
      m_ticks(&GetTickCount),
      m_lastSwapWarning(GetTickCount() - kSwapWarningGapMs) {}

AnimFrame::~AnimFrame() = default;

// Null when there is no main frame or it is of another class.
AnimFrame* AnimFrame::Get() { return dynamic_cast<AnimFrame*>(MDIFrame::GetMain()); }

DocCommandProcessor* AnimFrame::Processor() { return &m_services->processor; }

LRESULT AnimFrame::OnCreate(HWND window, CREATESTRUCTA* create) { return MDIFrame::OnCreate(window, create); }

// Returns 0 or the status of the first step that failed; what was made before that step stays in
// place. The splash texts are skipped when there is no AnimApp.
Status AnimFrame::Initialize() {
  AnimApp* app = AnimApp::Get();
  InitFrame();
  // Without the glyphs the selection handles only go undrawn.
  (void)m_glyphs.Create();
  if (const Status status = m_hostSite.Install(GetHandle())) return status;
  if (const Status status = m_optionItems.InstallOptionItems(m_settings)) return status;
  m_workspace = RefPtr<WorkspaceWindow>(new WorkspaceWindow);
  if (m_workspace->Create(kWorkspaceChildId)) return kStatusFailed;
  SetClient(m_workspace.Get());
  if (m_printPreview.Create(GetHandle())) return kStatusFailed;
  if (app) app->SetSplashStatus(kTextSplashDocking);
  if (const Status status = m_bars.CreateDocking(*this)) return status;

  m_uiThreadId = GetCurrentThreadId();
  if (app) app->SetSplashStatus(kTextSplashThreads);
  // The bars need the progress manager and the panels the submitter, and both are made in here, so
  // the threads come before them.
  if (const Status status = StartThreads()) return status;

  DropFilesTarget::EnableDropFiles(GetHandle());
  SetHidden(TRUE);
  RestorePlacement();
  if (app) app->SetSplashStatus(kTextSplashToolbars);
  m_colorsBar = std::make_unique<ColorsBarFactory>(m_colors, *this, *m_tools, m_catalog);
  // The factories are set before CreateBars, which has to find them when it makes these bars.
  m_bars.SetFactory(CommandBarKind::CurrentColors, m_colorsBar.get());
  m_pluginBars = std::make_unique<PluginBarsFactory>(m_catalog);
  for (const CommandBarKind kind : {CommandBarKind::DrawTools, CommandBarKind::SelectionTools, CommandBarKind::Filters}) {
    m_bars.SetFactory(kind, m_pluginBars.get());
  }
  if (const Status status = m_bars.CreateBars(*this, *this, m_progress.get())) return status;
  if (app) app->SetSplashStatus(kTextSplashPages);
  m_panelSet = std::make_unique<FramePanels>(m_colors, *this, *m_services->submitter, *m_tools, m_colorsBar.get(),
                                             [this] { PressChosenTool(m_bars.Bars(), m_catalog, *m_tools); });
  // Before the panels, whose first choices arrive as these commands.
  InstallToolCommands(m_services->processor, m_catalog, *m_panelSet);
  // The set must be known to the panel host before CreateDockPanels asks for its panels.
  m_bars.Panels().SetPanelSet(m_panelSet.get());
  m_bars.Panels().CreateDockPanels();
  // Sent once the panels exist, so that they start out with the colours from the settings.
  m_colors.NotifyAllModes();

  if (app) app->SetSplashStatus(kTextSplashInitializing);
  m_timers = std::make_unique<TimerEngine>(GetHandle());
  // Without the engine the start is given up, after telling the user why.
  if (const Status status = m_timers->Start()) {
    String text;
    text.LoadString(kTextNoTimerEngine);
    AppModule::Get()->ShowMessageBox(GetHandle(), text.c_str(), AppModule::Get()->GetTitle().c_str(),
                                     MB_ICONEXCLAMATION, 5, 0);
    return status;
  }
  // Picture windows play through the frame's engine; without it none has a transport.
  DocumentServices services = GetDocumentServices();
  // Only this field of the copy changes; the save path that FrameDocuments put there during
  // StartThreads is stored back with it.
  services.timers = m_timers.get();
  SetDocumentServices(services);
  // The result is kept so that Shutdown knows whether there is a timer to kill.
  m_frameTimer = SetTimer(GetHandle(), kFrameOwnTimerId, kFrameTimerPeriodMs, nullptr);
  RecalcLayout();
  SetHidden(FALSE);
  SetFocus(GetHandle());
  // Set last, when every step of the start has succeeded.
  m_ready = 1;
  return 0;
}

// Each part is made after those it takes by reference: progress, then the task queue, then the
// submitter, then the commands and documents. The task thread starts only after the executors and
// commands are installed.
Status AnimFrame::StartThreads() {
  StartBufferManager(m_buffers, m_settings);
  // The swap folder and the notify window are given to the buffers before StartSwapper, so the
  // swapper has both from its first run.
  if (AnimApp* app = AnimApp::Get()) m_buffers.SetSwapFolder(app->TempFolder().c_str());
  // Memory reports and failed swaps come to the frame; readers filling
  // blocks report to the file channel.
  m_buffers.SetNotifyWindow(GetHandle());
  m_renderer = std::make_unique<RenderThread>();
  if (m_renderer->Start()) return kStatusFailed;
  if (const Status status = m_buffers.StartSwapper()) return status;
  m_progress = std::make_unique<ProgressManager>(*this, *this, GetHandle());
  m_buffers.SetFileProgress(m_progress.get());
  // Where the threads' progress and the ends of file operations are posted.
  SetProgressWindow(GetHandle());
  m_tasks = std::make_unique<TaskQueue>(GetHandle(), m_progress.get());
  // Filled before StartThread, so the executor table is not being changed while the task thread
  // reads it.
  InstallDocOpExecutors(m_tasks->Executors(), m_catalog, m_printer.get());
  m_services->submitter = std::make_unique<DocOpSubmitter>(*m_tasks, *this);
  // The handler holds the frame and reaches through it to the submitter; Shutdown clears it before
  // the tasks are stopped.
  m_workspace->SetDropHandler([this](const WorkspaceDrop& drop) {
    return SubmitNewDocFromDrop(*this, *m_services->submitter, drop);
  });
  DocCommandProcessor& processor = m_services->processor;
  InstallLayerCommands(processor);
  InstallCallCommands(processor, *m_services->submitter);
  InstallFrameLayerCommands(processor, *m_services->submitter);
  InstallImageCommands(processor, *m_services->submitter);
  InstallOperationCommands(processor, *m_services->submitter);
  InstallPluginCommands(processor, *m_services->submitter, &ExportFramesQuestion());
  InstallCanvasCommands(processor);
  InstallZoomCommands(processor);
  InstallViewStateCommands(processor);
  InstallReelCommands(processor);
  InstallWindowCommands(processor);
  InstallTransportCommands(processor);
  // The last service runs OnClose with force set, which finishes a close that had to wait for a
  // save without asking the documents again.
  m_documents = std::make_unique<FrameDocuments>(
      FrameDocuments::Services{*this, processor, *m_services->submitter, *m_progress, *this, m_catalog, m_buffers,
                               HostUI(), [this] { OnClose(GetHandle(), 1); }});
  if (const Status status = m_documents->Start()) return status;
  InstallPasteAsNewImage(processor, *this, m_buffers, m_colors);
  InstallColorStoreCommands(processor, m_colors, *this);
  InstallNewDocument(processor, *this, m_buffers);
  InstallCreateAnimation(processor, *this);
  m_saveAsDialog = std::make_unique<FrameSaveAsDialog>(*this);
  // The saving side does not own the dialog; the frame keeps it in m_saveAsDialog.
  m_documents->Saving().SetSaveAsDialog(m_saveAsDialog.get());
  if (const Status status = m_tasks->StartThread()) return status;
  // Drawing gives way to the threads of normal priority, the user interface among them.
  SetThreadPriority(m_renderer->GetThreadHandle(), THREAD_PRIORITY_BELOW_NORMAL);

  // A thread that never reports running fails the start rather than hanging it.
  const DWORD started = GetTickCount();
  while (!m_renderer->IsRunning()) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20, or 32 ms.
    if (GetTickCount() - started >= kThreadStartLimitMs) return kStatusFailed;
    Sleep(kThreadPollMs);
  }
  return 0;
}

// Returns 0 when the frame closes and -1 when it stays open. A nonzero force skips the questions
// and goes straight to the quit.
LRESULT AnimFrame::OnClose(HWND, uint32_t force) {
  if (!force) {
    // A close is already waiting for its saves, so a second request is refused and the documents
    // are not asked twice.
    if (IsClosePending()) return -1;
    // Set before the documents are asked: a save one of them starts may end
    // before they all answered, and only a pending close is completed then.
    SetClosePending(1);
    switch (CloseAllDocs(0, 0)) {
      case MDIDoc::kCancelled:
        SetClosePending(0);
        return -1;
      case MDIDoc::kMayClose:
        break;
      // Neither cancelled nor free to close: the pending mark stays set, and the close is
      // completed later through the forced call handed to FrameDocuments.
      default:
        return -1;
    }
  }
  if (GetCapture()) ReleaseCapture();
  // Only ends the message loop; the windows and threads are still there until Shutdown.
  PostQuitMessage(0);
  m_closing = 1;
  return 0;
}

// What produces work stops first, then the queue is served, then the documents close, and the
// renderer ends after them. Most optional parts are tested before use.
Status AnimFrame::Shutdown() {
  if (m_timers) {
    DocumentServices services = GetDocumentServices();
    // The engine is taken out of the shared services before it stops, and only if the pointer
    // there is still this frame's.
    if (services.timers == m_timers.get()) {
      services.timers = nullptr;
      SetDocumentServices(services);
    }
    m_timers->Stop();
  }
  if (m_frameTimer) {
    KillTimer(GetHandle(), kFrameOwnTimerId);
    m_frameTimer = 0;
  }
  if (m_workspace) m_workspace->SetDropHandler(nullptr);
  if (m_tasks) m_tasks->StopAll();
  m_buffers.StopSwapper();
  // File reading ends before the drain, so that files already read and operations already finished
  // are still handed to their owners by the messages waiting in the queue.
  if (m_documents) m_documents->StopReading();
  DrainQueue();
  // Both arguments are set here, unlike in OnClose, where the documents were asked.
  CloseAllDocs(1, 1);
  // The bridges are cleared only now because closing documents may still be looked up through
  // them.
  if (m_documents) m_documents->Stop();
  if (m_renderer) {
    if (m_renderer->IsRunning()) StopThread(*m_renderer);
    m_renderer.reset();
  }
  // The buffers and the threads' progress let go of the manager and the window before the frame
  // closes.
  m_buffers.SetFileProgress(nullptr);
  m_buffers.SetNotifyWindow(HWND());
  SetProgressWindow(HWND());
  DropFilesTarget::DisableDropFiles(GetHandle());
  SetFocus(GetHandle());
  // Serves what the closing documents and the ending renderer left in the queue, while the window
  // still exists.
  DrainQueue();
  m_hostSite.Remove();
  m_glyphs.Destroy();
  m_bars.Release(*this);
  return CloseFrame();
}

void AnimFrame::OnDestroy() {
  // Has to come first, as the placement can be read only while the window exists.
  StorePlacement();
  m_printPreview.Destroy();
  MDIFrame::OnDestroy();
}

void AnimFrame::RestorePlacement() {
  const ::WinState& stored = m_settings.WinState;
  // The length doubles as the mark of a usable record: settings that never held a placement, or
  // one of another size, fail the test and the frame opens maximized.
  if (stored.length == sizeof(WINDOWPLACEMENT)) {
    WINDOWPLACEMENT placement{};
    std::memcpy(&placement, &stored, sizeof(placement));
    // A placement that Windows refuses also falls through to the maximized window.
    if (SetWindowPlacement(GetHandle(), &placement)) return;
  }
  ShowWindow(GetHandle(), SW_SHOWMAXIMIZED);
}

void AnimFrame::StorePlacement() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(GetHandle(), &placement)) return;
  // A hidden or minimized frame is not recorded, or the next start would bring it up out of sight.
  // The settings then keep the placement they had.
  if (placement.showCmd == SW_HIDE || placement.showCmd == SW_SHOWMINIMIZED) return;
  std::memcpy(&m_settings.WinState, &placement, sizeof(placement));
}

Document* AnimFrame::GetActiveDocument() const {
  // Null without a client, without an active document, or when that document is not one of the
  // views' Document class.
  return GetClient() ? dynamic_cast<Document*>(GetClient()->GetActiveDoc()) : nullptr;
}

void AnimFrame::OpenFiles(const std::vector<String>& names, uint32_t flags) {
  ::OpenFiles(m_services->processor, names, flags, *this, GetHandle());
}

void AnimFrame::OpenDocument(const String& path, uint32_t flags) {
  ::OpenFile(m_services->processor, path.c_str(), flags);
}

// The command answers by calling SetUndoText, which writes through m_askedText while the command
// runs; undo and redo share that route. With no active document the text is left empty.
String AnimFrame::AskHistoryText(int32_t code, String& text) {
  text.Empty();
  if (Document* document = GetActiveDocument()) {
    m_askedText = &text;
    ExecuteCommand(m_services->processor, code, static_cast<int32_t>(document->GetId()));
    // Cleared so that a later SetUndoText outside a question writes nothing into the cached text.
    m_askedText = nullptr;
  }
  return text;
}

String AnimFrame::GetUndoText() { return AskHistoryText(kCmdUndoText, m_undoText); }

String AnimFrame::GetRedoText() { return AskHistoryText(kCmdRedoText, m_redoText); }

void AnimFrame::UpdateNoDocumentStatus() {
  if (!GetActiveDocument()) SetStatusLayout(kStatusLayoutNoDocument, true);
}

// FrameServices

RefPtr<OpDocument> AnimFrame::FindDocumentById(uint32_t id) {
  return m_documents ? m_documents->FindById(id) : RefPtr<OpDocument>();
}

Status AnimFrame::SubmitDrawOp(MDIChildWin& window, const RefPtr<DrawOpParams>& params) {
  Doc* document = window.GetDoc();
  RefPtr<OpDocument> target = document ? FindDocumentById(document->GetId()) : RefPtr<OpDocument>();
  // Fails for a window without a document, a document the bridges do not know, or a call made
  // before StartThreads built the submitter.
  if (!target || !m_services->submitter) return kStatusFailed;
  return SubmitDrawOperation(*m_services->submitter, *target, params);
}

RefPtr<OpWindow> AnimFrame::ActiveWindow() {
  return m_documents ? m_documents->WindowOf(GetActiveChild()) : RefPtr<OpWindow>();
}

void AnimFrame::ShowStatusText(const String& text, uint32_t) { SetStatusText(text.c_str()); }

void AnimFrame::SetUndoText(const String& text) {
  if (m_askedText) *m_askedText = text;
}

intptr_t AnimFrame::RunMenuCommand(uint32_t commandId) {
  // Sent, not posted, so the command has been handled on return. The high word of wParam stays 0,
  // as for a menu choice, as long as the id fits 16 bits.
  return SendMessageA(GetHandle(), WM_COMMAND, commandId, 0);
}

LayerPanel& AnimFrame::Layers() {
  // The list is looked up on each call, so the real panel takes over as soon as it exists.
  LayerPanel* list = m_bars.Panels().LayerList();
  return list ? *list : m_services->layers;
}

void AnimFrame::ReplaceDocData(DocData* before, DocData* after) {
  // The engine takes the new content first, the reverse of this method's own order.
  if (m_timers) m_timers->ReplaceDocData(after, before);
}

bool AnimFrame::RecordRecentFilter(const String& name, const ParameterSet& start, const ParameterSet& end,
                                   ToolSet* tools, uint32_t vary) {
  // The limit is read from the settings on each call, so a changed preference holds from the next
  // filter on.
  return m_recentFilters.Add(name, start, end, tools, vary, m_settings.MaxNumLastFilters) == 0;
}

// CurrentColorsHost

void AnimFrame::ExecuteColorCommand(uint32_t command, const ColorValue& color) {
  ExecuteColorStore(m_services->processor, command, color);
}

void AnimFrame::SelectSolidFilter(uint32_t which) {
  int32_t index = -1;
  // Without the solid filter in the catalog neither the tools nor the panel change.
  if (m_catalog.FindByClsid(&index, CLSID_BMPDrawCF, ~0u) != kStatusOk) return;
  const bool outline = which == CurrentColors::kOutline;
  if (SelectPlugin(m_services->processor, outline ? 259 : 260, m_catalog.entry(index)->name) != kStatusOk) return;
  // The panel follows only after the command has succeeded, so it does not show a choice that was
  // refused.
  if (m_panelSet) m_panelSet->ShowSolidChoice(outline ? ToolSlots::kOutline : ToolSlots::kFill);
}

void AnimFrame::ClearOutlineFillFilter(bool outline) {
  if (SelectPlugin(m_services->processor, outline ? 259 : 260, "") != kStatusOk) return;
  if (m_panelSet) m_panelSet->ShowNoneChoice(outline ? ToolSlots::kOutline : ToolSlots::kFill);
}

DocData* AnimFrame::ActiveContent() {
  Document* document = GetActiveDocument();
  return document ? document->Data() : nullptr;
}

void AnimFrame::UpdateColorWells() {
  if (m_colorsBar) m_colorsBar->UpdateWells();
}

void AnimFrame::SaveColors(const ColorValue& outline, const ColorValue& fill, uint32_t mode) {
  m_settings.CurrentColor_Outline = ToStored(outline);
  m_settings.CurrentColor_Fill = ToStored(fill);
  m_settings.CurrentColor_Mode = mode;
}

// ColorPanelRefresh

void AnimFrame::RefreshColorInfoPanes() {
  if (m_panelSet) m_panelSet->RefreshColorInfoPanes();
}

void AnimFrame::FollowColorEditor() {
  if (m_panelSet) m_panelSet->FollowColorEditor();
}

// ProgressStatusBar

void AnimFrame::SetBarPos(uint32_t bar, int32_t percent) {
  // Progress can arrive before the status bar is made, since the threads start before the bars;
  // such a report is dropped.
  if (MainStatBar* status = m_bars.StatusBar()) status->Strip(bar).bar.SetPos(percent, TRUE, TRUE);
}

void AnimFrame::SetBarText(uint32_t bar, const String& text) {
  if (MainStatBar* status = m_bars.StatusBar()) status->Strip(bar).bar.SetText(text.c_str(), TRUE, TRUE);
}

void AnimFrame::SetPaneMode(uint32_t state) {
  if (StatusTextMan* texts = m_bars.Texts()) texts->SetPaneMode(state, true);
}

void AnimFrame::ShowMessage(const String& text, uint32_t holdMilliseconds) {
  ShowStatusMessage(text, holdMilliseconds);
}

void AnimFrame::ShowIdle() { SetStatusReady(); }

// ViewFrame

void AnimFrame::SetStatusLayout(uint32_t layout, bool relayout) {
  if (StatusTextMan* texts = m_bars.Texts()) texts->SetLayout(layout, relayout);
}

void AnimFrame::ShowStatusMessage(const String& text, uint32_t holdMilliseconds) {
  if (StatusTextMan* texts = m_bars.Texts()) {
    texts->ShowMessage(text, holdMilliseconds);
  } else {
    // Before the status texts exist the message goes straight to the bar, and its hold time is not
    // applied.
    SetStatusText(text.c_str());
  }
}

void AnimFrame::SetToolText(const String& text, uint32_t icon) {
  if (StatusTextMan* texts = m_bars.Texts()) texts->SetToolText(text, icon);
}

Status AnimFrame::DrawGlyph(IMAGELISTDRAWPARAMS& params, uint32_t glyph) { return m_glyphs.Draw(params, glyph); }

LayerPanel* AnimFrame::GetLayerList() { return m_bars.Panels().LayerList(); }

void AnimFrame::FillLayerList(MDIChildWin* window) {
  LayerPanel* list = GetLayerList();
  if (!list) return;
  const RefPtr<OpWindow> shown = window && m_documents ? m_documents->WindowOf(window) : RefPtr<OpWindow>();
  // A null window, or one the bridges do not know, reaches the list as a null pointer rather than
  // leaving the old layers standing.
  list->Fill(shown.Get(), false);
}

uint32_t AnimFrame::GetCommandState(uint32_t command, uint32_t source) {
  CmdTarget* states = AnimApp::Get() ? AnimApp::Get()->GetCommandStates() : nullptr;
  // Callers can tell a missing state table from a real state by this value.
  return states ? static_cast<uint32_t>(states->QueryState(command, source)) : kCommandNoAnswer;
}

MDIChildWin* AnimFrame::GetActiveChild() { return GetClient() ? GetClient()->GetActiveChild() : nullptr; }

std::unique_ptr<IDockWin> AnimFrame::CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description) {
  return m_bars.CreateCommandBar(kind, description);
}

bool AnimFrame::RunInsertOptions(HWND owner, InsertOptions& options) {
  ImportOptionsSheet sheet(kInsertSpecialSheet);
  if (sheet.Run(owner, ImportOptionsSheet::kMethodPage | ImportOptionsSheet::kDimensionsPage |
                           ImportOptionsSheet::kPlacementPage) != IDOK) {
    // On cancel the caller's options stay as they were; they are written only after OK.
    return false;
  }
  options = sheet.Options();
  return true;
}

void AnimFrame::RunPreferencesSheet(uint32_t startBits) {
  ::RunPreferencesSheet(*this, PreferencesSheet::kAllPages, startBits);
}

bool AnimFrame::ActiveWindowPrefs(WindowDrawPrefs& prefs) {
  // An active child that is no picture window is passed on as null, just like no child at all.
  return FillWindowDrawPrefs(dynamic_cast<ImageWin*>(GetActiveChild()), prefs);
}

// QuestionBox

int AnimFrame::Ask(HWND owner, const String& text, const String& caption, uint32_t type, uint32_t boxId,
                   uint32_t flags) {
  // The message box takes the flags before the box id, the other way round from this method's
  // parameters.
  return AppModule::Get()->ShowMessageBox(owner, text.c_str(), caption.c_str(), type, flags, boxId);
}
