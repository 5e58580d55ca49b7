// The main frame's MDI client: the grey area behind the document windows,
// with the maker's web links as hot texts in its bottom-right corner.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "framework/core/mdi/MDIClient.h"

class WorkspaceWindow : public MDIClient {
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
  // Kills the flash timer, then the base detaches.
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

 private:
  void PaintLinks(HDC dc, int32_t pressed);
  void OnLinkReleased(POINT point);

  std::vector<Link> m_links;
  int32_t m_hotLink = -1;
  int32_t m_pressedLink = -1;
  UINT_PTR m_flashTimer = 0;
};
