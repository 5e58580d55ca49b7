// Base of the program's main window: it owns the MDI client, hosts the
// docking system along its sides, shows menu prompts in the status bar,
// runs the Window-menu and recent-file commands and sends one-shot delayed
// messages. What it does not handle goes to DefFrameProcA.
#pragma once

#include <cstdint>

#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/commands/CmdTarget.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/mdi/DocList.h"
#include "framework/core/mdi/DockHost.h"
#include "framework/core/mdi/RecentFiles.h"
#include "framework/core/windows/FrameWindow.h"
#include "framework/core/mdi/MDIClient.h"

// Private messages of the frame.
constexpr UINT MsgFrameActivate = 2101;
constexpr UINT MsgOpenRecentFile = 2106;
constexpr UINT MsgPageHolderMoved = 2112;
constexpr UINT MsgFrameNotice = 2125;

// Commands the frame runs itself.
constexpr UINT kCmdArrangeIcons = 57649;
constexpr UINT kCmdCascade = 57650;
constexpr UINT kCmdTileHorizontally = 57651;
constexpr UINT kCmdTileVertically = 57652;
constexpr UINT kCmdExit = 57665;
constexpr UINT kCmdPreviousPane = 28288;
constexpr UINT kCmdNextPane = 28289;
constexpr UINT kCmdDockWinFirst = 28026;
constexpr UINT kCmdDockWinLast = 28126;
constexpr UINT kCmdPageWinFirst = 28127;
constexpr UINT kCmdPageWinLast = 28226;

// The derived frame's own 100 ms timer; delayed messages never use it.
constexpr UINT_PTR kFrameOwnTimerId = 1025;
constexpr Status kStatusNoTimer = 0x110002;

class MDIDoc;

class MDIFrame : public FrameWindow, public ToolbarSource {
 public:
  static constexpr UINT kClientMenu = 118;
  static constexpr UINT kNoRoomText = 28279;

  MDIFrame();
  // Clears the lists (deleting what they own) and destroys the window.
  ~MDIFrame() override;

  // The application module's main frame, or null.
  static MDIFrame* GetMain();

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return FrameProc(window, message, wParam, lParam);
  }
  virtual LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // After the window exists: the derived frame builds its content, then
  // calls this, which loads the recent files. Answers 0.
  virtual Status InitFrame();
  // Once at shutdown, after the derived frame stopped its services.
  virtual Status CloseFrame();
  virtual void SaveDockWindows();
  // The string resource id of the module; 0.
  virtual Status LoadText(String& text, UINT id);
  // Message 2099 closed the document's last window.
  virtual void OnDocClosed(MDIDoc* document);

  DocList& GetDocList() { return m_documents; }
  RefPtr<Doc> GetDocAt(int32_t index) { return m_documents.GetAt(index); }
  // Set by the derived frame while a close waits for a background save.
  void SetClosePending(uint32_t pending) { m_closePending = pending; }
  uint32_t IsClosePending() const { return m_closePending; }

  HWND GetClientWindow() const override;
  MDIClient* GetClient() const { return m_client; }
  void SetClient(MDIClient* client) { m_client = client; }
  void SetAltClient(Window* client) { m_altClient = client; }
  // 0 shows the MDI client, 1 the alternate client.
  void SetClientMode(int32_t mode) { m_clientMode = mode; }
  void SetStatusBar(IStatusBar* bar) { m_statusBar = bar; }
  IStatusBar* GetStatusBar() const { return m_statusBar; }

  void SetStatusText(const char* text);
  void SetStatusReady();
  void TakeFocus();
  LRESULT SendToClient(UINT message, WPARAM wParam, LPARAM lParam);
  // While set the frame stays hidden; clearing it shows the floating
  // windows marked shown, then the frame.
  void SetHidden(BOOL hidden);
  BOOL IsKeepingHidden() const { return m_keepHidden != 0; }
  void AddToolbar(IFrameToolbar* bar) { m_toolbars.Add(bar); }
  void RemoveToolbar(IFrameToolbar* bar);
  int32_t GetToolbarCount() const override { return m_toolbars.GetCount(); }
  HWND GetToolbarControl(int32_t index) const override { return m_toolbars.GetAt(index)->GetToolbarControl(); }

  // Sends the message once after the delay; 0x110002 when no timer could
  // be set.
  Status PostDelayed(UINT delayMs, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // 1 when the timer was a delayed message's and it was sent.
  BOOL OnTimer(UINT_PTR id);
  // Offers a wheel turn to the focus window and its parents until one takes it.
  LRESULT ForwardWheel(int16_t delta, LPARAM lParam);
  void RecalcLayout();

  // The recent-file list under "MRU\Files" of the application key.
  void LoadRecentFiles();
  void SaveRecentFiles() const;
  Status AddRecentFile(const char* path);
  // Empties out, then copies entry n; 0x20001 beyond the list.
  Status GetRecentFile(uint32_t n, String& path) const { return m_recentFiles.Get(n, path); }
  // Rebuilds the recent-file items wherever the menu tree holds them.
  void BuildRecentFileMenu(HMENU menu) const;

  // Docking host.
  void SetDockingFactory(IDockingFactory* factory) { m_dockingFactory = factory; }
  // Registers the site classes, creates the four stations and the floating
  // site and loads the placements. Answers the class registration's result.
  Status CreateDocking(IDockPlacement* placement);
  void CreateDockSites(uint32_t sideMask);
  void FreeDocking();
  void AddSite(IDockSite* site) { m_sites.Add(site); }
  void RemoveSite(IDockSite* site);
  int32_t GetSiteCount() const { return m_sites.GetCount(); }
  IDockSite* GetSiteAt(int32_t index) const { return m_sites.GetAt(index); }
  // -1 when the side has none; kSiteFloating asks for the floating site.
  int32_t GetSiteIndex(uint32_t side) const;
  void AddDockWin(IDockWin* window) { m_dockWins.Add(window); }
  // 0x40002 for a window that is not listed.
  Status RemoveDockWin(IDockWin* window);
  int32_t GetDockWinCount() const { return m_dockWins.GetCount(); }
  bool HasDockWin(IDockWin* window) const { return m_dockWins.IndexOf(window) >= 0; }
  IPageHolder* CreateFloatFrame(uint32_t id);
  void DestroyFloatFrame(IPageHolder* holder);
  // 0x40002 when no floating frame holds the window as a page.
  Status FindPageHolder(HWND window, IPageHolder** holder, int32_t* page) const;
  IPageHolder* FindFloatFrame(uint32_t id) const;
  void RelayoutFloatFrames();
  // The point is in the site's client coordinates; 0x40002 without a station.
  Status DockToSide(uint32_t side, IDockWin* window, int x, int y, uint32_t noPlace);
  void FillDockWinMenu(HMENU popup, uint32_t kind);
  void FillDockWinMenus(HMENU menu);
  // Toggles the dock window the command names; 0x40002 for other ids.
  Status OnDockWinCommand(UINT id);
  // The point is in the window's client coordinates.
  void BeginDockDrag(IDockWin* window, POINT point);
  void SetDragWindow(IDockWin* window) { m_dragWindow = window; }
  // Frame client coordinates.
  void DockDragged(int x, int y, uint32_t flags);
  int32_t GetDragState() const { return m_dragState; }
  // Tracks the client menu at the screen point and runs the chosen command.
  void TrackClientMenu(POINT screenPoint);

 protected:
  // A menu prompt: the text up to its first line feed.
  void ShowMenuPrompt(UINT id);
  LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam);
  // 2099: the posted window's document closes it, unless the window has
  // left its document meanwhile. The message's reference is released here.
  void OnCloseDocWindow(WPARAM wParam);
  void TellSitesActive(BOOL active);
  LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnContextMenu(HWND window, WPARAM wParam, LPARAM lParam);

 private:
  struct DelayedMessage {
    virtual ~DelayedMessage() = default;
    UINT_PTR timerResult;
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT_PTR timerId;
  };

  UINT_PTR NextTimerId();
  IDockWin* NthDockWinOfKind(uint32_t kind, int32_t n) const;
  IDockSite* SiteOfSide(uint32_t side) const;
  // Dock drag.
  LRESULT OnDragMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnDragMove(POINT clientPoint, uint32_t keyFlags);
  void TrackDropTarget(POINT screenPoint, uint32_t keyFlags);
  void UpdateNoRoom(POINT screenPoint);
  BOOL OnDragCursor();
  void EndDockDrag();

  DocList m_documents;
  MDIClient* m_client = nullptr;
  Window* m_altClient = nullptr;
  ObjPtrArray<IDockWin> m_dockWins{16, 16};
  ObjPtrArray<IDockSite> m_sites{16, 16};
  int32_t m_sideIndex[4] = {-1, -1, -1, -1};  // top, bottom, left, right
  int32_t m_floatIndex = -1;
  IDockPlacement* m_placement = nullptr;
  IDockingFactory* m_dockingFactory = nullptr;
  ObjPtrArray<IPageHolder> m_floatFrames{16, 16};
  ObjPtrArray<IFrameToolbar> m_toolbars{16, 16};
  IStatusBar* m_statusBar = nullptr;
  ObjPtrArray<DelayedMessage> m_delayed{16, 16};
  UINT_PTR m_lastTimerId = 0;
  RecentFiles m_recentFiles;
  int32_t m_clientMode = 0;
  int32_t m_dragState = 0;
  uint32_t m_noRoom = 0;
  POINT m_dragStart{};
  double m_grabX = 0;
  double m_grabY = 0;
  IDockWin* m_dragWindow = nullptr;
  uint32_t m_dragSiteKind = 0;
  uint32_t m_appActive = 0;
  uint32_t m_captionActivation = 1;
  uint32_t m_keepHidden = 0;
  uint32_t m_closePending = 0;
};
