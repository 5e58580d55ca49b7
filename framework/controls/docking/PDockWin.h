// Base of every window that lives in the docking system: toolbars, the
// status bar, dockable tool windows and page holders. A modeless dialog
// owned by the main frame, in at most one site at a time, with a current
// and a previous placement record. It asks its site for its non-client
// area: gripper or caption, close and page-menu buttons.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/controls/docking/DockButtonTracker.h"
#include "framework/controls/docking/DockPlacement.h"
#include "framework/controls/docking/DockRowWindow.h"
#include "framework/controls/docking/DockSite.h"
#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/mdi/DockHost.h"

// The empty template of a dock window whose creator names none.
constexpr UINT kEmptyDockTemplate = 28014;
constexpr const char* kDockWinProp = "PDockWin.Props";
constexpr UINT kDragHintText = 28277;

struct DockCreateRequest {
  uint32_t flags = 0;  // bit 0: show after creation
  int x = 0;
  int y = 0;
  UINT templateId = 0;
  uint32_t dockFlags = 0;
  uint32_t allowedSites = 0;
  String title;
  BOOL ignoreStored = FALSE;
  BOOL* usedStored = nullptr;
  const DockPlacement* dockWith = nullptr;  // the page this window joins
};

class PDockWin : public Dialog, public virtual IDockWin, public IRowWindow {
 public:
  PDockWin();
  ~PDockWin() override;

  // The dock window whose window this is, or null.
  static PDockWin* FromWindow(HWND window);

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  virtual void ReleasePlacement();
  virtual uint32_t DockKind() const { return kDockKindBar; }
  virtual Status GetFloatRect(RECT* rect, uint32_t siteKind);
  BOOL ConstrainSize(int32_t edge, SIZE* size) override;
  virtual void Activate();
  void SaveState() override;
  virtual BOOL OnInitDialog() { return 0; }
  // The point is in client coordinates.
  virtual void BeginDrag(POINT point, uint32_t keyFlags, BOOL showHint);
  virtual void DragHint();
  virtual Status EndDrag() { return 0; }
  virtual void OnSiteChanged(PDockWin*, BOOL) {}
  virtual Status AfterMove() { return 0; }
  virtual Status GetClientRect(RECT* rect);
  virtual void BeforeMove(int, int, DockAnchor, uint32_t) {}
  virtual void SavePlacement();
  // 0x10001 when nothing usable is stored.
  virtual Status LoadPlacement(const char* title, uint32_t* kind);
  // Page holders switch between tabs and page-menu mode.
  virtual void TogglePageMenuMode() {}
  virtual BOOL IsPageMenuMode() const { return FALSE; }

  Status Create(const DockCreateRequest& request);
  Status CreateWithRecord(const DockPlacement& placement, UINT templateId, uint32_t dockFlags, uint32_t allowedSites,
                          const String& title, BOOL show);
  Status ShowInSite(BOOL show);
  Status MoveToSite(DockSite* site, int x, int y, DockAnchor anchor, BOOL noPlace, uint32_t keyFlags);
  Status AttachToSite(DockSite* site, const POINT* point, const DockAnchor* anchor, BOOL noAttach);
  bool IsDockedInStation() const { return (GetSiteKind() & kAllSides) != 0; }
  DockPlacement* GetPlacement(int32_t index);
  void SetPlacement(int32_t index, const DockPlacement& placement);
  // 0x40002 for a site kind without a site.
  Status MakePlacement(int32_t index, int x, int y, uint32_t siteKind, const DockPlacement* dockWith);
  void EnableWithChildren(BOOL enable);
  void SetSite(DockSite* site) { m_site = site; }
  DockSite* Site() const { return m_site; }

  // What the frame and the rows ask.
  HWND GetWindow() const override { return GetHandle(); }
  uint32_t GetDockKind() const override { return DockKind(); }
  BOOL IsShown() const override { return m_shown; }
  void Show(BOOL show) override { ShowInSite(show); }
  IDockSite* GetSite() const override { return m_site; }
  uint32_t GetSiteKind() const override;
  uint32_t GetAllowedSites() const override { return m_allowedSites; }
  void GetTitle(String& title) const override { title = m_title; }
  void MoveToSite(IDockSite* site, POINT screenPoint, double grabX, double grabY, uint32_t noPlace,
                  uint32_t keyFlags) override;
  void RememberRect() override;
  void ShowDragHint() override { DragHint(); }
  void OnDragEnded() override { EndDrag(); }
  BOOL WantsFrameFocus() const override { return FALSE; }
  uint32_t GetDockFlags() const override { return m_flags; }

  void SetShownFlag(BOOL shown) { m_shown = shown ? 1 : 0; }
  void SetAllowedSites(uint32_t sites) { m_allowedSites = sites; }
  const RECT& FloatRect() const { return m_floatRect; }
  void SetFloatRect(const RECT& rect) { m_floatRect = rect; }
  const RECT& DragStartRect() const { return m_dragStartRect; }
  BOOL IsNcActive() const { return m_ncActive; }
  // The caption button being held, 0 when none, and whether it shows pressed.
  int32_t TrackedButton() const { return m_buttonTracking ? m_buttonHit : kButtonNone; }
  BOOL IsButtonPressed() const { return m_buttonPressed; }
  // From the button tracker.
  void OnButtonPressedChanged(BOOL pressed);
  void EndButtonTracking(BOOL inside);

 protected:
  // A string of the module in the frame's status bar.
  static void ShowStatusText(UINT textId);

  uint32_t m_flags = 0;

 private:
  LRESULT OnSetCursor(LPARAM lParam);
  void OnSizing(WPARAM edge, RECT* proposed);
  void OnNcCalcSize(WPARAM calcRects, LPARAM lParam);
  BOOL OnNcHitTest(HWND window, LPARAM lParam);
  BOOL OnNcButtonDown(WPARAM hit, LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void OnContextMenu(LPARAM lParam);
  void StartButtonTracking();
  // The floating rectangle a window rectangle of a floating window holds.
  RECT FloatClientOf(const RECT& windowRect) const;

  DockSite* m_site = nullptr;
  uint32_t m_shown = 0;
  uint32_t m_ncActive = 0;
  uint32_t m_captionPending = 0;
  RECT m_floatRect{};
  RECT m_dragStartRect{};
  POINT m_captionPoint{};
  UINT m_dockTemplateId = kEmptyDockTemplate;
  HWND m_focusChild{};
  uint32_t m_allowedSites = 0;
  std::optional<DockPlacement> m_placement[2];
  DWORD m_lastCaptionClick = 0;
  // Where that press was, on the screen.
  POINT m_lastCaptionPoint{};
  uint32_t m_buttonTracking = 0;
  int32_t m_buttonHit = kButtonNone;
  uint32_t m_buttonPressed = 0;
  DockButtonTracker m_buttonTracker;
  String m_title;
  uint32_t m_liveId = 0;
};
