// The application object: it checks the components the program needs, loads
// the preset and shortcut files and the help, reads the preferences and the
// plug-in catalogue, makes the main frame, opens the files named on the
// command line and takes the hand-over from a second instance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/dialogs/files/PrintChoice.h"
#include "app/preferences/FrameSettings.h"
#include "app/shell/AppShortcutTexts.h"
#include "framework/core/app/Application.h"
#include "framework/core/commands/CmdLineParser.h"
#include "framework/core/help/AppHelp.h"
#include "framework/core/help/SplashWin.h"
#include "pluginhost/catalog/PluginCatalog.h"

class AnimFrame;
class CommandUI;

class AnimApp : public Application, public CmdLineParser {
 public:
  static constexpr const char* kInstanceName = "HmInstance.Corvane";
  static constexpr uint32_t kTickPeriodMs = 3000;
  // Window classes of the frame's own windows.
  static constexpr const char* kNoRedrawClass = "Anim.NoRedraw";
  static constexpr const char* kRedrawClass = "Anim.RedrawVH";
  static constexpr UINT kMainMenu = 129;
  static constexpr UINT kAccelerators = 128;
  static constexpr UINT kSplashImage = 197;

  AnimApp();
  ~AnimApp() override;

  static AnimApp* Get() { return static_cast<AnimApp*>(Application::Get()); }

  Status InitApplication(HINSTANCE instance) override;
  Status ExitApplication(HINSTANCE instance) override;
  int ActivatePrevInstance(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show,
                           AppInitInfo* info) override;
  Status InitControls(HINSTANCE instance) override;
  Status ExitControls() override;
  Status InitInstance(HINSTANCE instance, int show) override;
  Status ExitInstance() override;
  BOOL OnIdle(uint32_t count) override;

  // CmdLineParser: the names queued, switches ignored, the queue opened at the end.
  int32_t Begin() override;
  int32_t OnArgument(const String& field) override;
  int32_t OnSwitch(const String& name) override;
  int32_t End() override;

  // A name enclosed in double quotes loses them; one that only begins with
  // one is kept whole.
  void QueueFileToOpen(const String& argument);
  // Opens the queued names in order, then empties the queue.
  void OpenQueuedFiles();
  const std::vector<String>& QueuedFiles() const { return m_fileQueue; }
  void SetSplashStatus(UINT textId);
  // The splash hides while the program is inactive.
  void ShowSplashWhileActive(bool active);

  FrameSettings& Settings() { return m_settings; }
  PluginCatalog& Catalog() { return m_catalog; }
  // The printer chosen last, for the next print.
  PrinterHandles& Printer() { return m_printer; }
  AnimFrame* Frame() { return m_frame; }
  // Whether this instance found a running one and handed over to it.
  bool HandedOver() const { return m_handedOver; }
  // The process's own folder inside the preferences' "TemporaryFolder".
  const String& TempFolder() const { return m_tempFolder; }
  // The multimedia clock; tests replace it.
  void SetClock(DWORD (*clock)()) { m_clock = clock; }

 private:
  Status ShowSplash();
  void CheckTempFolder();
  Status LoadCatalog();
  Status CreateFrame();

  PluginCatalog m_catalog;
  // The catalogue's command texts name the keys of the shortcut manager.
  AppShortcutTexts m_shortcutTexts{*this};
  PrinterHandles m_printer;
  FrameSettings m_settings;
  SplashWin m_splash;
  AppHelp m_help;
  // The key file found in InitControls, installed once the frame exists.
  String m_keyFile;
  std::unique_ptr<CommandUI> m_commandUI;
  DWORD (*m_clock)();
  DWORD m_lastTrim;
  HMODULE m_richEdit{};
  std::vector<String> m_fileQueue;
  String m_tempFolder;
  AnimFrame* m_frame = nullptr;
  bool m_handedOver = false;
};

// Loads both texts and shows the framework's message box with box id 0.
int AppMessageBox(HWND owner, UINT textId, UINT captionId, UINT type, uint32_t flags);
// The version of "comctl32.dll": 4.0 when it has no "DllGetVersion"; E_FAIL
// (both 0) when it does not load or the call fails.
HRESULT GetCommonControlsVersion(uint32_t& major, uint32_t& minor);
