// A double of the main frame the host services act on, recording what
// reaches it and on which thread, and the display and tool preferences they read.
#pragma once

#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/String.h"
#include "platform/kernel.h"
#include "pluginhost/host/HostFrame.h"

class FakeHostFrame : public HostFrame {
 public:
  struct Call {
    std::string what;
    DWORD thread;
  };
  void ShowStatusMessage(const char* text) override { Record(std::string("message:") + text); }
  void SetToolInfoText(const char* text) override { Record(std::string("pane:") + text); }
  void ShowColorPickMenu(const uint16_t color[4]) override { Record("pickmenu:" + std::to_string(color[2])); }
  void ShowZoomMenu(const POINT& point) override { Record("zoommenu:" + std::to_string(point.x)); }
  void RunColorPick(uint32_t button, uint32_t keys, const uint16_t color[4]) override {
    Record("pick:" + std::to_string(button) + "," + std::to_string(keys) + "," + std::to_string(color[2]));
  }
  void RunZoom(uint32_t button, uint32_t keys, const POINT& point) override {
    Record("zoom:" + std::to_string(button) + "," + std::to_string(keys) + "," + std::to_string(point.x));
  }
  void DescribeEyedropperBindings(String& text) override { text = "Left: pick outline"; }
  void DescribeZoomBindings(String& text) override { text = "Left: zoom in"; }
  void SelectionAddKeysName(String& text) override { text = "Shift"; }
  void SelectionSubtractKeysName(String& text) override { text = "Alt"; }
  std::vector<Call> calls;

 private:
  void Record(std::string what) { calls.push_back({std::move(what), GetCurrentThreadId()}); }
};

// RGBA colours in 8-bit decimals with one decimal place; the eyedropper's right
// button opens its menu, the zoom tool's does not.
struct HostTestSettings : FrameSettings {
  HostTestSettings() {
    Colors_Display_Type = 1;
    Colors_Display_Format = 0;
    Colors_Display_DecimalPlaces = 1;
    Eyedropper_ContextOnRightClick = 1;
    ZoomTool_ContextOnRightClick = 0;
  }
};
