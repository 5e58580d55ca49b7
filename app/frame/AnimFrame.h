// The program's main window ("Anim.Frame") and the owner of what lives as
// long as the program: the workspace, the pixel-buffer store with its
// swapper, the render thread, the operation threads, progress, the playback
// timer engine, the current colours and tool choice and the recent filters.
// It is the single receiver of the program's private messages and of every
// menu, toolbar and shortcut command.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/bars/ColorsBarFactory.h"
#include "app/bars/FrameBars.h"
#include "app/bars/PluginBars.h"
#include "app/commands/CommandUI.h"
#include "app/commands/WebCommands.h"
#include "app/frame/FrameHostSite.h"
#include "app/frame/FrameMessages.h"
#include "app/frame/GlyphImageList.h"
#include "app/workspace/WorkspaceWindow.h"
#include "framework/controls/docking/DropFilesTarget.h"
#include "framework/controls/small/PrintPreview.h"
#include "framework/core/commands/CmdBindings.h"
#include "framework/core/mdi/MDIFrame.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/CurrentColors.h"
#include "operations/base/FrameServices.h"
#include "operations/progress/ProgressFrame.h"
#include "pluginhost/tools/ToolSet.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "pluginhost/ui/host/HostUIBase.h"
#include "views/actions/RecentFilters.h"
#include "views/frame/ViewFrame.h"
#include "views/options/PrefsChangeListener.h"

class DocCommandProcessor;
class FramePanels;
class FramePrinter;
class Document;
class FrameDocuments;
class FrameSaveAsDialog;
class FrameSettings;
class ProgressManager;
class RenderThread;
class SwatchSlots;
class TaskQueue;
class TimerEngine;

class AnimFrame : public MDIFrame,
                  public FrameServices,
                  public CurrentColorsHost,
                  public ProgressStatusBar,
                  public QuestionBox,
                  public ViewFrame,
                  public ToolSetHost,
                  public ColorPanelRefresh,
                  public CommandUISource,
                  public StatusLine,
                  private DropFilesTarget {
 public:
  static constexpr const char* kClassName = "Anim.Frame";
  static constexpr UINT kWorkspaceChildId = 100;
  static constexpr UINT kFrameTimerPeriodMs = 100;
  // How long the start waits for the background threads to report running.
  static constexpr DWORD kThreadStartLimitMs = 10000;
  // The least gap between two swap warnings.
  static constexpr DWORD kSwapWarningGapMs = 120000;
  // The largest command line a second instance may hand over.
  static constexpr uint32_t kMaxHandOverBytes = 1u << 20;

  AnimFrame(FrameSettings& settings, PluginCatalog& catalog);
  ~AnimFrame() override;
  AnimFrame(const AnimFrame&) = delete;
  AnimFrame& operator=(const AnimFrame&) = delete;

  // The module's main frame when it is an AnimFrame, else null.
  static AnimFrame* Get();

  // After the window exists; a failure ends the start with that status.
  Status Initialize();
  // The shutdown after the message loop: threads stopped, documents closed,
  // services put away. Answers the base shutdown's status.
  Status Shutdown();
  // force 0 asks the documents; 0 when the close went ahead, -1 when it was
  // refused or waits for a background save.
  LRESULT OnClose(HWND window, uint32_t force);

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  // Stores the placement, then lets the workspace go.
  void OnDestroy() override;
  LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // WM_COMMAND after the option items: the id ranges, then the handler
  // table, then the frame procedure. 1 for a handled id (for the caret
  // commands the forwarded answer).
  LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The commands that submit records, the layer lists, Repeat and the web
  // and mail commands, run on the active document and window; false for
  // another id.
  bool RunSiteCommand(uint32_t id);
  // The caret commands 14017 to 14032 go to the active picture window; 0
  // without one or for other ids.
  LRESULT ForwardToolCommand(UINT id);
  // which: 0 outline, 1 fill, 2 background; other values do nothing.
  void StoreColorInSwatch(uint32_t which, uint32_t slot);
  void TakeColorFromSwatch(uint32_t which, uint32_t slot);
  // Status and tooltip text of a dynamic command, "status\ntooltip".
  Status GetCommandText(String& text, UINT id);
  void UpdateNoDocumentStatus();
  String GetUndoText();
  String GetRedoText();
  // Each name through the command processor's open command, in order.
  void OpenFiles(const std::vector<String>& names, uint32_t flags);
  void OpenDocument(const String& path, uint32_t flags);

  // What the handlers and the command states read.
  FrameSettings& Settings() { return m_settings; }
  DocCommandProcessor* Processor();
  WorkspaceWindow* Workspace() { return m_workspace.Get(); }
  CurrentColors& Colors() override { return m_colors; }
  ToolSet& CurrentTools() { return *m_tools; }
  RecentFilters& Filters() { return m_recentFilters; }
  BufferManager& Buffers() { return m_buffers; }
  TaskQueue* Tasks() { return m_tasks.get(); }
  TimerEngine* Timers() { return m_timers.get(); }
  ProgressManager* Progress() { return m_progress.get(); }
  // Each kind's page setup and layout, which printing uses.
  FramePrinter* Printer() { return m_printer.get(); }
  RenderThread* Renderer() { return m_renderer.get(); }
  // The document of the active MDI child, null when none; no reference added.
  Document* GetActiveDocument() const;
  // The option items bound straight to preference fields.
  CmdBindings& Bindings() { return m_optionItems; }
  // The docking, the command bars and the main status bar with its texts.
  FrameBars& Bars() { return m_bars; }
  // The Swatches panel's slots; not owned, null until the panel exists.
  void SetSwatchSlots(SwatchSlots* slots) { m_swatchSlots = slots; }
  bool IsReady() const { return m_ready != 0; }
  bool IsClosing() const { return m_closing != 0; }
  DWORD UiThreadId() const { return m_uiThreadId; }
  // The tick clock of the swap warning; tests replace it.
  void SetTickSource(DWORD (*ticks)()) { m_ticks = ticks; }

  // FrameServices (FindDocumentById also serves the views)
  RefPtr<OpDocument> FindDocumentById(uint32_t id) override;
  RefPtr<OpWindow> ActiveWindow() override;
  void ShowStatusText(const String& text, uint32_t holdMilliseconds) override;
  void SetUndoText(const String& text) override;
  intptr_t RunMenuCommand(uint32_t commandId) override;
  LayerPanel& Layers() override;
  void ReplaceDocData(DocData* before, DocData* after) override;
  PluginCatalog& Catalog() override { return m_catalog; }
  bool RecordRecentFilter(const String& name, const ParameterSet& start, const ParameterSet& end, ToolSet* tools,
                          uint32_t vary) override;

  // CurrentColorsHost
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override;
  void SelectSolidFilter(uint32_t which) override;
  // No outline (or fill) filter is current any more; its panel shows "None".
  void ClearOutlineFillFilter(bool outline);
  DocData* ActiveContent() override;
  void UpdateColorWells() override;
  void SaveColors(const ColorValue& outline, const ColorValue& fill, uint32_t mode) override;

  // ProgressStatusBar and StatusLine: the main status bar's strips and
  // texts; before it exists, the frame's status line.
  void SetBarPos(uint32_t bar, int32_t percent) override;
  void SetBarText(uint32_t bar, const String& text) override;
  void SetPaneMode(uint32_t state) override;
  void ShowMessage(const String& text, uint32_t holdMilliseconds) override;
  void ShowIdle() override;

  // QuestionBox
  int Ask(HWND owner, const String& text, const String& caption, uint32_t type, uint32_t boxId,
          uint32_t flags) override;

  // ViewFrame
  void SetStatusLayout(uint32_t layout, bool relayout) override;
  void ShowStatusMessage(const String& text, uint32_t holdMilliseconds) override;
  void SetToolText(const String& text, uint32_t icon) override;
  RenderThread* GetRenderThread() override { return m_renderer.get(); }
  CurrentColors& GetCurrentColors() override { return m_colors; }
  Status DrawGlyph(IMAGELISTDRAWPARAMS& params, uint32_t glyph) override;
  LayerPanel* GetLayerList() override;
  void FillLayerList(MDIChildWin* window) override;
  uint32_t GetCommandState(uint32_t command, uint32_t source) override;
  MDIChildWin* GetActiveChild() override;
  RecentFilters& GetRecentFilters() override { return m_recentFilters; }
  DocCommandProcessor& GetCommandProcessor() override { return *Processor(); }
  ToolSetHost& GetToolSetHost() override { return *this; }
  Status SubmitDrawOp(MDIChildWin& window, const RefPtr<DrawOpParams>& params) override;
  std::unique_ptr<IDockWin> CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description) override;
  bool RunInsertOptions(HWND owner, InsertOptions& options) override;
  void RunPreferencesSheet(uint32_t startBits) override;

  // ToolSetHost
  const ToolChoice& CurrentChoice() override { return *m_tools; }
  IHostUI* HostUI() override { return &m_hostUI; }
  bool ActiveWindowPrefs(WindowDrawPrefs& prefs) override;

  // ColorPanelRefresh: nothing before the panels exist.
  void RefreshColorInfoPanes() override;
  void FollowColorEditor() override;

  // CommandUISource: the snapshot of the active document, its window and
  // the Layers panel; the layer, plug-in and repeat lists. The tick has no
  // reels to follow; it refreshes the Current Colors wells.
  void Snapshot(CommandContext& context) override;
  bool OptionState(uint32_t id, int32_t& state) override { return m_optionItems.QueryState(id, state); }
  String UndoText() override { return GetUndoText(); }
  String RedoText() override { return GetRedoText(); }
  std::vector<LayerMenuItem> LayerItems(const LayerMenuList& list) override;
  std::vector<PluginMenuItem> PluginItems(const PluginMenuList& list) override;
  std::vector<RepeatMenuItem> RepeatItems() override;
  void RefreshOnTick(uint32_t periodic) override;

 private:
  // The command processor with what it runs on.
  struct Services;
  // The panes the frame lends to plug-in pages; a change in them needs
  // nothing of the frame.
  class FrameHostUI final : public HostUIBase {
   public:
    HRESULT OnChange() override { return S_OK; }
  };

  void OnDropFiles(POINT point, const String* names, int32_t count) override;
  LRESULT OnHandOver(DWORD sender, LPARAM block);
  void OnSwapFailed();
  // 1 when the timer was the frame's own.
  BOOL OnFrameTimer(UINT_PTR id);
  Status StartThreads();
  String AskHistoryText(int32_t code, String& text);
  void RestorePlacement();
  void StorePlacement();

  FrameSettings& m_settings;
  PluginCatalog& m_catalog;
  RefPtr<WorkspaceWindow> m_workspace;
  PrintPreview m_printPreview;
  RefPtr<ToolSet> m_tools;
  BufferManager m_buffers;
  CurrentColors m_colors;
  RecentFilters m_recentFilters;
  // Outlives the bars, which let the panels go through it.
  std::unique_ptr<FramePanels> m_panelSet;
  // Outlive the bars: the Current Colors bar leaves its factory when it goes.
  std::unique_ptr<ColorsBarFactory> m_colorsBar;
  std::unique_ptr<PluginBarsFactory> m_pluginBars;
  FrameBars m_bars;
  FrameHostUI m_hostUI;
  // What the plug-ins' host services act on, from the start to the shutdown.
  FrameHostSite m_hostSite{*this};
  GlyphImageList m_glyphs;
  PrefsChangeListener m_optionItems{*this};
  std::unique_ptr<ProgressManager> m_progress;
  // Before the task queue, whose print operation uses it.
  std::unique_ptr<FramePrinter> m_printer;
  std::unique_ptr<TaskQueue> m_tasks;
  std::unique_ptr<TimerEngine> m_timers;
  std::unique_ptr<Services> m_services;
  std::unique_ptr<RenderThread> m_renderer;
  std::unique_ptr<FrameDocuments> m_documents;
  std::unique_ptr<FrameSaveAsDialog> m_saveAsDialog;
  SwatchSlots* m_swatchSlots = nullptr;
  String m_undoText;
  String m_redoText;
  // Where the processor's undo or redo text goes while it is asked for.
  String* m_askedText = nullptr;
  DWORD (*m_ticks)();
  DWORD m_lastSwapWarning;
  uint32_t m_swapWarningShowing = 0;
  // The status bar's selection icon as the last tick set it.
  uint32_t m_selectionIcon = 0;
  DWORD m_uiThreadId = 0;
  UINT_PTR m_frameTimer = 0;
  uint32_t m_closing = 0;
  uint32_t m_ready = 0;
};
