// A module double for the areas that ask the application module: settings,
// names, a main window, and message boxes that are recorded and answered
// from a script instead of shown. Registers itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "framework/core/presets/AppServices.h"

class TestAppServices : public AppServices {
 public:
  struct Box {
    std::string text;
    std::string caption;
    UINT type;
    uint32_t flags;
    uint32_t boxId;
  };

  TestAppServices() : m_shortName("CorvTest"), m_title("Corvane Test") { AppServices::Set(this); }
  ~TestAppServices() override { AppServices::Set(nullptr); }

  KernelSettings& GetKernelSettings() override { return settings; }
  const String& GetShortName() const override { return m_shortName; }
  const String& GetTitle() const override { return m_title; }
  HWND GetMainWnd() const override { return mainWindow; }
  int ShowMessageBox(HWND, const char* text, const char* caption, UINT type, uint32_t flags,
                     uint32_t boxId) override {
    boxes.push_back({text, caption, type, flags, boxId});
    return answer;
  }

  KernelSettings settings;
  HWND mainWindow{};
  int answer = 0;
  std::vector<Box> boxes;

 private:
  String m_shortName;
  String m_title;
};
