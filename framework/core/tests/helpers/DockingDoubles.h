// Stand-ins for the docking classes, the status bar and the toolbars, which
// the controls library builds: each is a plain window that records what
// the frame asks of it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/mdi/DockHost.h"
#include "platform/window.h"

// Keeps the text history of pane 0; texts for other panes are dropped.
class StatusBarDouble : public IStatusBar {
 public:
  void SetPaneText(int32_t pane, const char* text) override {
    if (pane == 0) texts.push_back(text);
  }
  // Empty when nothing has been set, which looks the same as an empty text; check texts to tell
  // them apart.
  std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

// A site with a window of its own. A station asks for a band of its
// thickness along its side of the frame's client area; the floating site
// covers the whole desktop.
class SiteDouble : public IDockSite {
 public:
  SiteDouble(uint32_t side, int thickness) : side(side), thickness(thickness) {}
  ~SiteDouble() override {
    // The window may be gone already, through DestroySite or together with its parent, so the
    // handle is checked first.
    if (IsWindow(window)) DestroyWindow(window);
    // Keeps the factory's list to sites that are alive. A site made without a factory has no list.
    if (made) made->erase(std::find(made->begin(), made->end(), this));
  }

  Status CreateSite(HWND parent) override {
    // Kept for floating sites too, although their window is created without a parent.
    frame = parent;
    // A floating site is a hidden popup; the others, the page site included, are visible children.
    // They start with no size, as the frame is expected to place them.
    const DWORD style = side == kSiteFloating ? WS_POPUP : WS_CHILD | WS_VISIBLE;
    window = CreateWindowExA(0, "Pavix.RedrawHV", "", style, 0, 0, 0, 0, side == kSiteFloating ? HWND() : parent,
                             HMENU(), HINSTANCE(), nullptr);
    return window ? 0 : kStatusFailed;
  }
  void DestroySite() override {
    // Noted here and not in the destructor, so the list shows the order of DestroySite calls
    // rather than of deletions.
    if (destroyedSides) destroyedSides->push_back(side);
    DestroyWindow(window);
  }
  HWND GetWindow() const override { return window; }
  // Works from the frame's client area, not from where the site's window lies. CreateSite must
  // have run for a station, since it supplies the frame.
  void GetScreenRect(RECT* rect) const override {
    if (side == kSiteFloating || side == kSitePage) {
      *rect = RECT{-10000, -10000, 10000, 10000};
      return;
    }
    RECT client{};
    GetClientRect(frame, &client);
    *rect = client;
    if (side == kSiteTop) rect->bottom = thickness;
    // In a client area 480 high with thickness 20, the bottom band runs from 460 to 480.
    if (side == kSiteBottom) rect->top = client.bottom - thickness;
    if (side == kSiteLeft) rect->right = thickness;
    if (side == kSiteRight) rect->left = client.right - thickness;
    // The rectangle is passed as two points, so both corners move from client to screen
    // coordinates.
    MapWindowPoints(frame, HWND(), reinterpret_cast<POINT*>(rect), 2);
  }
  BOOL HasRoom(IDockWin*, POINT) override { return room; }
  void SetActive(BOOL active) override { activeStates.push_back(active); }
  void BeginDrag() override { ++dragsBegun; }
  void EndDrag() override { ++dragsEnded; }
  uint32_t GetDockStyles() const override { return styles; }
  int32_t GetDockWinCount() const override { return static_cast<int32_t>(hosted.size()); }
  // The index is not checked; it must be below GetDockWinCount.
  IDockWin* GetDockWinAt(int32_t index) const override { return hosted[static_cast<size_t>(index)]; }

  uint32_t side;
  int thickness;
  HWND frame{};
  HWND window{};
  // The answer HasRoom gives for any window and point; a test sets it to FALSE to have a drop
  // refused.
  BOOL room = TRUE;
  uint32_t styles = kAllSides;
  // Where the factory keeps its sites and hears of destroyed windows.
  std::vector<SiteDouble*>* made = nullptr;
  std::vector<uint32_t>* destroyedSides = nullptr;
  int dragsBegun = 0;
  int dragsEnded = 0;
  std::vector<BOOL> activeStates;
  // Filled by Place and not owned. MoveToSite on a window does not change it, so after a move it
  // still shows the first placement.
  std::vector<IDockWin*> hosted;
};

// Records where the frame moves it.
template <typename Base>
class DockWinDoubleOf : public Base {
 public:
  struct Move {
    IDockSite* site;
    POINT point;
    double grabX;
    double grabY;
    uint32_t keyFlags;
  };

  DockWinDoubleOf(uint32_t kind, std::string title, BOOL shown)
      : kind(kind), title(std::move(title)), shown(shown) {}
  ~DockWinDoubleOf() override {
    // Destroying the site's window takes its children along, so this one may no longer exist.
    if (IsWindow(window)) DestroyWindow(window);
  }
  // A child window of the site at the site's client point.
  void Place(SiteDouble* into, int x, int y, int width, int height) {
    site = into;
    // The site's own window must exist by now, because it becomes the parent of the one created
    // below.
    into->hosted.push_back(this);
    window = CreateWindowExA(0, "Pavix.RedrawHV", title.c_str(), WS_CHILD | (shown ? WS_VISIBLE : 0), x, y, width,
                             height, into->window, HMENU(), HINSTANCE(), nullptr);
  }

  HWND GetWindow() const override { return window; }
  uint32_t GetDockKind() const override { return kind; }
  BOOL IsShown() const override { return shown; }
  // Changes the flag only; the real window keeps its visibility.
  void Show(BOOL show) override { shown = show; }
  IDockSite* GetSite() const override { return site; }
  // The cast relies on each site given to the window being a SiteDouble. With no site the window
  // counts as floating.
  uint32_t GetSiteKind() const override { return site ? static_cast<SiteDouble*>(site)->side : kSiteFloating; }
  uint32_t GetAllowedSites() const override { return allowed; }
  void GetTitle(String& text) const override { text = title.c_str(); }
  void MoveToSite(IDockSite* target, POINT point, double grabX, double grabY, uint32_t,
                  uint32_t keyFlags) override {
    // The move is recorded and the site pointer changed, but the window is neither moved nor given
    // a new parent. The unnamed argument is not recorded.
    moves.push_back(Move{target, point, grabX, grabY, keyFlags});
    site = target;
  }
  void SaveState() override { ++saves; }
  void RememberRect() override { ++remembered; }
  void ShowDragHint() override { ++hints; }
  void OnDragEnded() override { ++dragsEnded; }
  BOOL WantsFrameFocus() const override { return FALSE; }

  uint32_t kind;
  std::string title;
  BOOL shown;
  uint32_t allowed = kAllSides;
  HWND window{};
  IDockSite* site = nullptr;
  std::vector<Move> moves;
  int saves = 0;
  int remembered = 0;
  int hints = 0;
  int dragsEnded = 0;
};

using DockWinDouble = DockWinDoubleOf<IDockWin>;

// A floating frame with page windows the test gives it; its page site is
// its own.
class PageHolderDouble : public DockWinDoubleOf<IPageHolder> {
 public:
  explicit PageHolderDouble(uint32_t id) : DockWinDoubleOf(kDockKindPageHolder, "Holder", TRUE), id(id) {
    // The holder's window has to come first, since the page site is created as its child.
    window = CreateWindowExA(0, "Pavix.RedrawHV", "Holder", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
    pageSite.CreateSite(window);
  }
  IDockSite* GetPageSite() override { return &pageSite; }
  uint32_t GetHolderId() const override { return id; }
  int32_t GetPageCount() const override { return static_cast<int32_t>(pages.size()); }
  HWND GetPageAt(int32_t index) const override { return pages[static_cast<size_t>(index)]; }
  // Answers -1 for a window that is not among the pages.
  int32_t FindPage(HWND page) const override {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == page) return static_cast<int32_t>(i);
    }
    return -1;
  }
  // The first page counts as current, so a test picks it by order; null when there are no pages.
  HWND GetCurrentPage() const override { return pages.empty() ? HWND() : pages[0]; }

  uint32_t id;
  // Held by value, so it goes away with the holder, and before the base class destroys the
  // holder's window. It does not appear in the factory's list.
  SiteDouble pageSite{kSitePage, 0};
  std::vector<HWND> pages;
};

// Loads and saves share one list, as "load " or "save " plus the key, so a test can check their
// order against each other.
class PlacementDouble : public IDockPlacement {
 public:
  void LoadAll(const char* key) override { calls.push_back(std::string("load ") + key); }
  void SaveAll(const char* key) override { calls.push_back(std::string("save ") + key); }
  std::vector<std::string> calls;
};

// Makes site doubles 20 pixels thick; the frame owns and deletes them.
class DockingFactoryDouble : public IDockingFactory {
 public:
  IDockSite* CreateStation(uint32_t side) override { return Keep(new SiteDouble(side, 20)); }
  IDockSite* CreateFloatSite() override { return Keep(new SiteDouble(kSiteFloating, 0)); }
  // Not entered in the list of sites; the caller gets the only pointer.
  IPageHolder* CreatePageHolder(uint32_t id) override { return new PageHolderDouble(id); }
  void EndPageMenuMode() override { ++pageMenuEnds; }

  // Finds the first living site of that side, or null once it has been deleted.
  SiteDouble* Site(uint32_t side) const {
    for (SiteDouble* site : made) {
      if (site->side == side) return site;
    }
    return nullptr;
  }

  // The sites still alive.
  std::vector<SiteDouble*> made;
  // Stays filled after the sites are deleted, so it can be read when the frame is gone.
  std::vector<uint32_t> destroyedSides;
  int pageMenuEnds = 0;

 private:
  // The site is given pointers to this factory's lists, so the factory has to outlive the sites it
  // makes.
  IDockSite* Keep(SiteDouble* site) {
    made.push_back(site);
    site->made = &made;
    site->destroyedSides = &destroyedSides;
    return site;
  }
};
