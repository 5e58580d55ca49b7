// The main frame's MDI client: the grey area behind the document windows,
// with the maker's web links as hot texts in its bottom-right corner. Frames
// dragged from a reel and layers dragged from a layer list, dropped on it,
// become a new document.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/workspace/WorkspaceDrops.h"
#include "framework/core/base/String.h"
#include "framework/core/mdi/MDIClient.h"
#include "views/dragdrop/DropSources.h"

class WorkspaceWindow : public MDIClient, public DropFrameSource, public DropLayerSource {
 public:
  static constexpr UINT_PTR kFlashTimer = 1025;
  static constexpr UINT kFlashPeriodMs = 500;
  static constexpr int kLinkMargin = 5;
  static constexpr int kLinkGap = 3;
  static constexpr COLORREF kLinkColor = 0xFF0000;
  static constexpr COLORREF kLinkFlashColor = 0x0000FF;
  static constexpr uint32_t kLinkSecondStyle = 1;
  static constexpr uint32_t kLinkFlashes = 2;

  struct Link {
    String text;
    String target;
    uint32_t flags = 0;
    COLORREF color = kLinkColor;
    RECT rect{};
  };

  // The client, its links and its timer; 0x40002 when the window cannot be made.
  Status Create(UINT firstChildId);
  // Kills the flash timer and takes no more drops, then the base detaches.
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void BuildLinks();
  // Takes the links off until they are built again.
  void DropLinks();
  // Bottom-right, the last link lowest.
  void LayoutLinks();
  void FlashLinks();
  const std::vector<Link>& Links() const { return m_links; }
  // -1 outside every link; client coordinates.
  int32_t LinkAt(POINT point) const;

  // What makes the new document of a drop; without it drops are refused.
  void SetDropHandler(std::function<Status(const WorkspaceDrop&)> handler) { m_dropHandler = std::move(handler); }
  // A left-button drop runs the preferred command of its kind, a right-button
  // one offers the drop menu with that command as its default; only frames
  // from a reel and layers from a layer list are taken.
  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override;
  void BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                     HMENU menu) override;
  int DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads, HMENU menu,
                      UINT command) override;

 private:
  void PaintLinks(HDC dc, int32_t pressed);
  void OnLinkReleased(POINT point);
  // The drop's source document and selection; false for a drag this
  // window does not take.
  bool ReadDrop(DragSource* source, UINT keys, const DragPayloads& payloads, WorkspaceDrop& drop) const;
  int RunDrop(WorkspaceDrop& drop, int x, int y, UINT command);

  std::function<Status(const WorkspaceDrop&)> m_dropHandler;
  std::vector<Link> m_links;
  int32_t m_hotLink = -1;
  int32_t m_pressedLink = -1;
  UINT_PTR m_flashTimer = 0;
};
