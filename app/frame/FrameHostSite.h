// The main frame as the host services and draw surfaces act on it: the
// status bar's message area and tool pane, the eyedropper's and zoom tool's
// actions and menus, and the texts naming their bindings and the selection
// keys. It is the services' site from the frame's start to its shutdown,
// with a queue that brings the texts of operation threads to the frame's,
// and holds the frame's small button bitmaps for as long.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/base/Status.h"
#include "platform/types.h"
#include "pluginhost/host/FrameBitmaps.h"
#include "pluginhost/host/HostFrame.h"

class UIThreadQueue;
class ViewFrame;

class FrameHostSite final : public HostFrame {
 public:
  static constexpr UINT kEyedropperMenu = 224;
  static constexpr UINT kZoomMenu = 225;
  static constexpr UINT kEyedropperOptions = 17325;
  static constexpr UINT kZoomOptions = 17331;
  // The Preferences sheet's Tools page.
  static constexpr uint32_t kToolsPage = 0x400;

  explicit FrameHostSite(ViewFrame& frame);
  ~FrameHostSite();
  FrameHostSite(const FrameHostSite&) = delete;
  FrameHostSite& operator=(const FrameHostSite&) = delete;

  // On the user-interface thread; the window owns the tools' menus. Loads
  // the frame's bitmaps first: 0x40002, and nothing installed, without them.
  Status Install(HWND window);
  // Once no operation thread runs any more; what they queued is dropped and
  // the bitmaps go.
  void Remove();

  void ShowStatusMessage(const char* text) override;
  void SetToolInfoText(const char* text) override;
  void ShowColorPickMenu(const uint16_t color[4]) override;
  void ShowZoomMenu(const POINT& point) override;
  void RunColorPick(uint32_t button, uint32_t keys, const uint16_t color[4]) override;
  void RunZoom(uint32_t button, uint32_t keys, const POINT& point) override;
  void DescribeEyedropperBindings(String& text) override;
  void DescribeZoomBindings(String& text) override;
  void SelectionAddKeysName(String& text) override;
  void SelectionSubtractKeysName(String& text) override;

 private:
  // The menu at the cursor with the arrow; the command chosen, 0 for none.
  UINT TrackToolMenu(UINT menuId);
  // A tool's point (rows from the bottom) in the active picture's rows from the top.
  POINT TopDown(const POINT& point);
  // "Ctrl+Shift" for a key mask.
  static void NameModifiers(uint32_t mask, String& text);

  ViewFrame& m_frame;
  HWND m_window{};
  std::unique_ptr<UIThreadQueue> m_queue;
  FrameBitmaps m_bitmaps;
};
