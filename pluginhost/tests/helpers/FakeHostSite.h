// Doubles of the main frame and the preferences the host services act on,
// recording what reaches them and on which thread.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel.h"
#include "pluginhost/host/HostFrame.h"
#include "pluginhost/host/HostPreferences.h"

class FakeHostFrame : public HostFrame {
 public:
  struct Call {
    std::string what;
    DWORD thread;
  };
  void ShowStatusMessage(const char* text) override { Record(std::string("message:") + text); }
  void SetToolInfoText(const char* text) override { Record(std::string("pane:") + text); }
  void ShowToolMenu(uint32_t menuId) override { Record("menu:" + std::to_string(menuId)); }
  void RunColorPick(uint32_t button, uint32_t keys, const uint16_t color[4]) override {
    Record("pick:" + std::to_string(button) + "," + std::to_string(keys) + "," + std::to_string(color[2]));
  }
  void RunZoom(uint32_t button, uint32_t keys, const POINT& point) override {
    Record("zoom:" + std::to_string(button) + "," + std::to_string(keys) + "," + std::to_string(point.x));
  }
  std::vector<Call> calls;

 private:
  void Record(std::string what) { calls.push_back({std::move(what), GetCurrentThreadId()}); }
};

class FakeHostPreferences : public HostPreferences {
 public:
  uint32_t ColorModel() override { return model; }
  uint32_t ColorStyle() override { return style; }
  int ColorPercentDecimals() override { return decimals; }
  bool EyedropperRightOpensMenu() override { return eyedropperMenu; }
  bool ZoomRightOpensMenu() override { return zoomMenu; }
  void DescribeEyedropperBindings(String& text) override { text = "Left: pick outline"; }
  void DescribeZoomBindings(String& text) override { text = "Left: zoom in"; }
  void SelectionAddKeysName(String& text) override { text = "Shift"; }
  void SelectionSubtractKeysName(String& text) override { text = "Alt"; }

  uint32_t model = 1;
  uint32_t style = 0;
  int decimals = 1;
  bool eyedropperMenu = true;
  bool zoomMenu = false;
};
