// What the MDI frame calls of the docking system, the status bar and the
// toolbars. The controls library implements these; the frame only hosts
// them: it lays the stations out, keeps the lists and runs the dock drag.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

class IDockWin;

// Site kinds, which are also the side bits of the stations.
constexpr uint32_t kSiteFloating = 0;
constexpr uint32_t kSiteLeft = 1;
constexpr uint32_t kSiteRight = 2;
constexpr uint32_t kSiteTop = 4;
constexpr uint32_t kSiteBottom = 8;
constexpr uint32_t kSitePage = 16;
constexpr uint32_t kAllSides = kSiteLeft | kSiteRight | kSiteTop | kSiteBottom;

// Dock-window kinds.
constexpr uint32_t kDockKindBar = 0;
constexpr uint32_t kDockKindTool = 1;
constexpr uint32_t kDockKindPageHolder = 2;

// A place that hosts dock windows: a station along one side of the frame,
// the floating site, or a page holder's page site.
class IDockSite {
 public:
  virtual ~IDockSite() = default;

  virtual Status CreateSite(HWND frame) = 0;
  virtual void DestroySite() = 0;
  virtual HWND GetWindow() const = 0;
  virtual void GetScreenRect(RECT* rect) const = 0;
  // Where a dragged window may drop; a station's reaches past its strip.
  virtual void GetDropRect(RECT* rect) const { GetScreenRect(rect); }
  // Nonzero when the window fits in at the screen point.
  virtual BOOL HasRoom(IDockWin* window, POINT screenPoint) = 0;
  // Docked captions follow the frame's activation.
  virtual void SetActive(BOOL active) = 0;
  virtual void BeginDrag() = 0;
  virtual void EndDrag() = 0;
  // The site kinds of the windows it accepts; 0 hosts none.
  virtual uint32_t GetDockStyles() const = 0;
  virtual int32_t GetDockWinCount() const = 0;
  virtual IDockWin* GetDockWinAt(int32_t index) const = 0;
};

// A window that moves between sites: a bar, a tool window or a page holder.
class IDockWin {
 public:
  virtual ~IDockWin() = default;

  virtual HWND GetWindow() const = 0;
  virtual uint32_t GetDockKind() const = 0;
  virtual BOOL IsShown() const = 0;
  virtual void Show(BOOL show) = 0;
  virtual IDockSite* GetSite() const = 0;
  virtual uint32_t GetSiteKind() const = 0;
  // The site kinds it may dock to.
  virtual uint32_t GetAllowedSites() const = 0;
  virtual void GetTitle(String& title) const = 0;
  // Moves into the site at the screen point; the fractions place the
  // point inside the window. With noPlace it only enters the site.
  virtual void MoveToSite(IDockSite* site, POINT screenPoint, double grabX, double grabY, uint32_t noPlace,
                          uint32_t keyFlags) = 0;
  virtual void SaveState() = 0;
  // Keeps its window rectangle as a drag starts.
  virtual void RememberRect() = 0;
  // Puts its drag hint into the status bar.
  virtual void ShowDragHint() = 0;
  virtual void OnDragEnded() = 0;
  // Nonzero when the frame should take the focus after a drag.
  virtual BOOL WantsFrameFocus() const = 0;
};

// A floating frame that holds pages, each page a window of its own.
// The dock window part is shared with the window's own dock-window base.
class IPageHolder : public virtual IDockWin {
 public:
  virtual IDockSite* GetPageSite() = 0;
  virtual uint32_t GetHolderId() const = 0;
  virtual int32_t GetPageCount() const = 0;
  virtual HWND GetPageAt(int32_t index) const = 0;
  // The page index of the window, -1 when it is not a page here.
  virtual int32_t FindPage(HWND window) const = 0;
  // The shown page; 0 while the holder is in page-menu mode.
  virtual HWND GetCurrentPage() const = 0;
};

// Loads and saves every dock window's placement under the application key.
class IDockPlacement {
 public:
  virtual ~IDockPlacement() = default;
  virtual void LoadAll(const char* applicationKey) = 0;
  virtual void SaveAll(const char* applicationKey) = 0;
};

// Makes the docking objects the frame owns.
class IDockingFactory {
 public:
  virtual ~IDockingFactory() = default;
  virtual IDockSite* CreateStation(uint32_t side) = 0;
  virtual IDockSite* CreateFloatSite() = 0;
  virtual IPageHolder* CreatePageHolder(uint32_t id) = 0;
  // Ends the page-menu mode of whichever holder is in it.
  virtual void EndPageMenuMode() = 0;
};

class IStatusBar {
 public:
  virtual ~IStatusBar() = default;
  // Changes the pane only when the text differs.
  virtual void SetPaneText(int32_t pane, const char* text) = 0;
};

// A toolbar bar of the frame: the toolbar control whose buttons follow the
// command states.
class IFrameToolbar {
 public:
  virtual ~IFrameToolbar() = default;
  virtual HWND GetToolbarControl() const = 0;
};
