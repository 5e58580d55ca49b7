/*
 * Takes the program from start to exit: it checks the system's controls, opens presets, shortcuts
 * and help, builds the main frame and opens the files named on the command line. The Init methods
 * hand their results on through members: InitControls finds the key file, and InitInstance
 * installs it once the frame exists. The Exit methods undo this, with the users of the frame going
 * before the frame, and the frame before the catalogue. In the Init methods a nonzero status ends
 * the stage and goes back to the caller. When another instance is already running,
 * ActivatePrevInstance brings its window forward and sends it the command line.
 */
#include "app/shell/AnimApp.h"

#include <cstring>

#include "app/commands/CommandUI.h"
#include "app/documents/DocumentWindowClasses.h"
#include "app/frame/AnimFrame.h"
#include "app/shell/FileTypeRegistration.h"
#include "app/shell/ShellTexts.h"
#include "framework/controls/classes/ControlClasses.h"
#include "framework/core/help/RichEditLibrary.h"
#include "framework/core/keys/ShortcutInstall.h"
#include "framework/core/presets/UserFiles.h"
#include "framework/core/windows/WindowClass.h"
#include "panels/colors/CtlColCl.h"
#include "platform/commctrl_bars.h"
#include "platform/kernel.h"
#include "platform/menus.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/timers.h"
#include "platform/version.h"
#include "pluginhost/ui/colors/CtlSwatch.h"
#include "views/reel/CtlReel.h"

namespace {

constexpr UINT kIconFrame = 300;
constexpr UINT kCursorArrow = 32512;
constexpr DWORD kCommonControlClasses = 0x12FF;
// Together these ask for at least 4.71. The minor number counts only when the major is equal, so
// 5.0 passes and 4.70 does not.
constexpr uint32_t kRequiredControlsMajor = 4;
constexpr uint32_t kRequiredControlsMinor = 71;
constexpr uint32_t kBoxFlagsStop = 9;
constexpr uint32_t kBoxFlagsWarn = 5;
constexpr char kHelpFileName[] = "corv.chm";

struct OwnClass {
  const char* name;
  UINT style;
  UINT icon;
  UINT cursor;
};
// InitControls registers these rows and ExitControls unregisters them. CS_HREDRAW and CS_VREDRAW
// make a window of the third class repaint completely when its width or height changes; the second
// class goes without that.
constexpr OwnClass kOwnClasses[] = {
    {AnimFrame::kClassName, CS_DBLCLKS, kIconFrame, kCursorArrow},
    {AnimApp::kNoRedrawClass, CS_DBLCLKS, 0, kCursorArrow},
    {AnimApp::kRedrawClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, 0},
};

String LoadText(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// The program's own name for a file, when the resources lack it.
String LoadFileName(UINT id, const char* fallback) {
  // LoadText does not report a failed load, so an empty text is taken as the sign that the
  // resource is missing.
  String text = LoadText(id);
  return text.IsEmpty() ? String(fallback) : text;
}

// A box whose text has one %s for each argument.
void WarnFormatted(UINT textId, UINT type, const String& first, const String* second = nullptr) {
  String text;
  if (second) {
    text.Format(LoadText(textId).c_str(), first, *second);
  } else {
    text.Format(LoadText(textId).c_str(), first);
  }
  AppModule::Get()->ShowMessageBox(HWND(), text.c_str(), LoadText(kTextTitle).c_str(), type, kBoxFlagsWarn, 0);
}

// May create the folder as a side effect. An existing path counts only if it is a directory; a
// missing one is created one level deep, so it fails when its parent is missing too.
bool FolderUsable(const String& folder) {
  if (folder.IsEmpty()) return false;
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
}

// Milliseconds in 32 bits, which wrap to 0 after about 49.7 days; OnIdle compares differences for
// that reason.
DWORD MultimediaClock() { return timeGetTime(); }

}  // namespace

// The temporary strings live until the whole call has returned, so their c_str pointers stay valid
// for as long as the box is open.
int AppMessageBox(HWND owner, UINT textId, UINT captionId, UINT type, uint32_t flags) {
  return AppModule::Get()->ShowMessageBox(owner, LoadText(textId).c_str(), LoadText(captionId).c_str(), type, flags,
                                          0);
}

// Asks the library itself for its version. One without DllGetVersion is reported as 4.0 with
// success, which InitApplication then refuses as too old. On failure both numbers are 0.
HRESULT GetCommonControlsVersion(uint32_t& major, uint32_t& minor) {
  major = 0;
  minor = 0;
  const HMODULE module = LoadLibraryA("comctl32.dll");
  if (!module) return E_FAIL;
  HRESULT result = S_OK;
  const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"));
  if (!getVersion) {
    major = 4;
  } else {
    DLLVERSIONINFO info{};
    // DllGetVersion checks cbSize to learn which structure it was given, so it has to be set
    // before the call.
    info.cbSize = sizeof(info);
    result = getVersion(&info);
    if (SUCCEEDED(result)) {
      major = info.dwMajorVersion;
      minor = info.dwMinorVersion;
    }
  }
  FreeLibrary(module);
  return SUCCEEDED(result) ? S_OK : E_FAIL;
}

// The registrars pair a register function with the one that undoes it. Starting m_lastTrim at the
// current time makes the first reel trim in OnIdle wait a full delay.
AnimApp::AnimApp() : m_clock(&MultimediaClock), m_lastTrim(MultimediaClock()) {
  // The status bar's pane container, the layer and palette lists and the
  // frame's hidden print preview are of the controls' classes.
  AddClassRegistrar(RegistrarStage::kApplication,
                    {[] { return RegisterControlClasses(TRUE); }, &UnregisterControlClasses});
  // The colour wells and the Color Chooser's cylinder.
  AddClassRegistrar(RegistrarStage::kApplication, {&CtlSwatch::RegisterClass, [] { CtlSwatch::UnregisterClass(); }});
  AddClassRegistrar(RegistrarStage::kApplication, {&CtlColCl::RegisterClass, [] { CtlColCl::UnregisterClass(); }});
  AddClassRegistrar(RegistrarStage::kApplication, {&RegisterDocumentWindowClasses, &UnregisterDocumentWindowClasses});
}

AnimApp::~AnimApp() {
  // The printer's blocks came from the print dialog.
  if (m_printer.devMode) GlobalFree(m_printer.devMode);
  if (m_printer.devNames) GlobalFree(m_printer.devNames);
}

// The checks that can fail here show their own box before returning, apart from the base class's,
// whose status is passed on as it is. The splash comes last, once the requirements are met.
Status AnimApp::InitApplication(HINSTANCE instance) {
  if (const Status status = Application::InitApplication(instance)) return status;
  accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAccelerators));
  uint32_t major = 0;
  uint32_t minor = 0;
  if (FAILED(GetCommonControlsVersion(major, minor)) || major < kRequiredControlsMajor ||
      (major == kRequiredControlsMajor && minor < kRequiredControlsMinor)) {
    AppMessageBox(HWND(), kTextOldCommonControls, kTextTitle, MB_ICONHAND, kBoxFlagsStop);
    return kStatusFailed;
  }
  m_richEdit = LoadRichEdit();
  if (!m_richEdit) {
    AppMessageBox(HWND(), kTextNoRichEdit, kTextTitle, MB_ICONHAND, kBoxFlagsStop);
    return kStatusFailed;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kCommonControlClasses};
  if (!InitCommonControlsEx(&controls)) {
    AppMessageBox(HWND(), kTextNoCommonControls, kTextTitle, MB_ICONHAND, kBoxFlagsWarn);
    return kStatusFailed;
  }
  return ShowSplash();
}

// Returns 0 with or without a splash, so later code has to test the window's handle and cannot
// conclude from the status that there is one.
Status AnimApp::ShowSplash() {
  // Without its picture the program starts without a splash.
  if (!FindResourceA(GetInstance(), MAKEINTRESOURCEA(kSplashImage), "BINARY")) return 0;
  SplashInfo info{};
  info.imageIsJpeg = 1;
  info.imageId = kSplashImage;
  info.width = 496;
  info.height = 340;
  info.textColour = 0xFFFFFF;
  info.backgroundColour = 0;
  info.shadowColour = 0x404040;
  info.shadow = 1;
  info.lines[0] = "Harrowmere Corvane";
  info.lines[1] = "Version 1.5 (Build 536)";
  info.lines[2] = "For Linux desktops";
  info.notice = LoadText(kTextLoading) + "...";
  m_splash.Create(info);
  return 0;
}

void AnimApp::SetSplashStatus(UINT textId) {
  if (!m_splash.GetHandle() || !GetKernelSettings().showSplash) return;
  SetWindowTextA(m_splash.GetHandle(), LoadText(textId).c_str());
  // UpdateWindow paints only if some area is invalid, so the invalidation must come first.
  // Painting at once matters because start-up work would otherwise delay the new text.
  InvalidateRect(m_splash.GetHandle(), nullptr, TRUE);
  UpdateWindow(m_splash.GetHandle());
}

void AnimApp::ShowSplashWhileActive(bool active) {
  if (m_splash.GetHandle()) ShowWindow(m_splash.GetHandle(), active ? SW_SHOW : SW_HIDE);
}

Status AnimApp::ExitApplication(HINSTANCE instance) {
  FreeRichEdit(m_richEdit);
  m_richEdit = HMODULE();
  m_splash.Close();
  return Application::ExitApplication(instance);
}

// Trouble with presets or help only warns, and the start goes on. A missing or unusable shortcut
// file, or a window class that cannot be registered, returns its status and ends the stage.
Status AnimApp::InitControls(HINSTANCE instance) {
  String path;
  switch (const Status status = GetPresetStore()->Open(LoadFileName(kTextPresetFile, "Corv.cps").c_str(), &path)) {
    case 0:
      break;
    case kStatusInstalledFileUsed:
      WarnFormatted(kTextUserPresetsUnusable, MB_ICONEXCLAMATION, path);
      break;
    case kStatusDataFileMissing:
      WarnFormatted(kTextPresetsMissing, MB_ICONEXCLAMATION, path);
      break;
    default:
      (void)status;
      AppMessageBox(HWND(), kTextPresetsUnusable, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      break;
  }

  const String keyFile = LoadFileName(kTextKeyFile, "Corv.key");
  // m_keyFile receives the file that InitInstance later installs. With kStatusInstalledFileUsed
  // there is still a file to work with, so that case warns and goes on, unlike the two below it.
  switch (const Status status = FindShortcutFile(m_keyFile, keyFile.c_str())) {
    case 0:
      break;
    case kStatusInstalledFileUsed:
      WarnFormatted(kTextUserKeysUnusable, MB_ICONEXCLAMATION, keyFile);
      break;
    case kStatusDataFileMissing:
      WarnFormatted(kTextKeysMissing, MB_ICONHAND, keyFile);
      return status;
    default:
      AppMessageBox(HWND(), kTextKeysUnusable, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      return status;
  }

  // The program's name has no extension to swap for the help file's, so the
  // file installed beside it is named.
  String helpFile;
  // The name is appended without a separator, so the directory has to end in one. An empty path
  // reaches Init as null.
  if (GetModuleDirectory(helpFile) == 0) helpFile += kHelpFileName;
  switch (m_help.Init(1, helpFile.IsEmpty() ? nullptr : helpFile.c_str())) {
    case 0:
      break;
    case kStatusHelpFileMissing:
      AppMessageBox(HWND(), kTextHelpFileMissing, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      break;
    case kStatusBrowserTooOld:
      AppMessageBox(HWND(), kTextBrowserTooOld, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      break;
    case kStatusHelpControlTooOld:
    case kStatusHelpControlUnknown:
      AppMessageBox(HWND(), kTextHelpControlTooOld, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      break;
    default:
      AppMessageBox(HWND(), kTextHelpFailed, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
      break;
  }

  // CreateFrame creates its window from the first of these classes, so they must be registered
  // before it runs.
  for (const OwnClass& own : kOwnClasses) {
    if (const Status status = RegisterWindowClass(own.name, own.style, COLOR_BTNFACE, own.icon, own.cursor, kMainMenu,
                                                  &Window::CommonWndProc)) {
      return status;
    }
  }
  return Application::InitControls(instance);
}

Status AnimApp::ExitControls() {
  for (const OwnClass& own : kOwnClasses) UnregisterWindowClass(own.name);
  // Save runs in any case, being the left operand. Its failure is reported only if the store holds
  // presets, as an empty store has nothing to lose. It must come before Close.
  if (GetPresetStore()->Save() != 0 && GetPresetStore()->GetCount() != 0) {
    AppMessageBox(HWND(), kTextPresetsNotSaved, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
  }
  GetPresetStore()->Close();
  m_help.Term();
  return Application::ExitControls();
}

// Each step needs the one before: the settings give the temporary folder, the frame takes the
// settings and the catalogue, and the command states take the frame. A failing step closes the
// splash before its box appears.
Status AnimApp::InitInstance(HINSTANCE instance, int show) {
  if (const Status status = Application::InitInstance(instance, show)) return status;
  // COM stays open on this thread until ExitInstance closes it, after the frame and the catalogue
  // are gone.
  CoInitialize(nullptr);
  SetSplashStatus(kTextSplashPreferences);
  m_settings.Load(GetRegistryKey().c_str());
  CheckTempFolder();

  SetSplashStatus(kTextSplashPlugins);
  if (const Status status = LoadCatalog()) return status;
  m_catalog.SetShortcutTexts(&m_shortcutTexts);
  if (const Status status = CreateFrame()) return status;
  // The frame's window handle exists only now, after the catalogue was loaded, so the host
  // information is sent again with it.
  m_catalog.ResendHostInfo(m_frame->GetHandle());
  // The command states and the shortcuts need the frame as their source.
  m_commandUI = std::make_unique<CommandUI>(*m_frame);
  // Only the two lowest bits of the status stop the start: a status of 4 goes on, while 5 has bit
  // 0 set and ends it.
  if (const Status status = m_commandUI->Install(*this, m_keyFile.c_str(), *m_frame->Processor()); status & 3) {
    m_splash.Close();
    AppMessageBox(HWND(), kTextKeysUnusable, kTextTitle, MB_ICONEXCLAMATION, kBoxFlagsWarn);
    return status;
  }
  if (IShortcutTranslator* shortcuts = GetShortcuts()) shortcuts->AnnotateMenu(GetMenu(m_frame->GetHandle()));
  RegisterUninstallExtensions(m_catalog);
  if (const Status status = m_frame->Initialize()) {
    m_splash.Close();
    return status;
  }
  SetSplashStatus(kTextSplashDone);
  m_splash.StartCloseTimer();
  // The offer and the sample below are made once: their settings are cleared here, and
  // ExitInstance saves them for the next start.
  if (m_settings.ShowFileAssociations != 0) {
    m_splash.Close();
    OfferFileAssociations(m_catalog);
    m_settings.ShowFileAssociations = 0;
  }
  // The sample opens first, so that a file named on the command line opens
  // above it and is the active one.
  if (m_settings.ShowSampleFile != 0) {
    m_splash.Close();
    m_settings.ShowSampleFile = 0;
    String program;
    if (GetModuleFilePath(&program) == 0 && !m_settings.SampleFile.IsEmpty()) {
      // Only a plain name inside the program's folder.
      const char* name = m_settings.SampleFile.c_str();
      const char* slash = std::strrchr(name, '/');
      // Keeps everything up to and including the last slash. In /opt/x/prog that slash is at index
      // 6, so Left takes 7 characters and gives /opt/x/.
      const String folder = program.Left(static_cast<int>(std::strrchr(program.c_str(), '/') - program.c_str()) + 1);
      m_frame->OpenDocument(folder + (slash ? slash + 1 : name), 1);
    }
  }
  // The parser reports back through Begin, OnArgument, OnSwitch and End, which gather the file
  // names and open them together.
  Parse(GetCommandLineA());
  return 0;
}

void AnimApp::CheckTempFolder() {
  if (!FolderUsable(m_settings.TemporaryFolder)) {
    char system[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH, system);
    // GetTempPathA gives 0 on failure and the size it needs when the buffer is too small, so a
    // length above MAX_PATH means there is no usable path and chosen stays empty.
    const String chosen = length != 0 && length <= MAX_PATH ? String(system) : String();
    // The warning names both the rejected folder and its replacement, so it has to come before the
    // setting is overwritten.
    WarnFormatted(kTextBadTempFolder, MB_ICONEXCLAMATION, m_settings.TemporaryFolder, &chosen);
    m_settings.TemporaryFolder = chosen;
  }
  // Swap and undo files go into a folder of this process's own inside the
  // chosen one, so nothing of the user's there is ever matched or removed.
  char own[MAX_PATH + 1] = {};
  const DWORD length = PlatformPrivateFolderIn(m_settings.TemporaryFolder.c_str(), own, sizeof(own));
  // A length of 0, or one that does not fit the buffer with its terminator, falls back to the
  // chosen folder itself.
  m_tempFolder = length != 0 && length < sizeof(own) ? String(own) : m_settings.TemporaryFolder;
}

// A load that succeeds but finds no plug-ins counts as a failure as well.
Status AnimApp::LoadCatalog() {
  if (m_catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule) == 0 &&
      m_catalog.count() > 0) {
    return 0;
  }
  m_splash.Close();
  AppMessageBox(HWND(), kTextNoPlugins, kTextTitle, MB_ICONHAND, kBoxFlagsStop);
  return kStatusFailed;
}

Status AnimApp::CreateFrame() {
  m_frame = new AnimFrame(m_settings, m_catalog);
  // Set before Create, so the application already knows its main frame while the window's creation
  // messages arrive. If Create fails, m_frame stays set and ExitInstance releases it.
  SetMainFrame(m_frame);
  const Status status = m_frame->Create(AnimFrame::kClassName, GetTitle().c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                        0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, HWND(), nullptr,
                                        0);
  if (status) m_splash.Close();
  return status;
}

Status AnimApp::ExitInstance() {
  // The shortcuts and the command states read the frame.
  RemoveShortcuts(*this);
  m_commandUI.reset();
  if (m_frame) {
    // Shutdown runs while this is still the main frame; the application then forgets it before its
    // window is destroyed. Release gives up the reference held since CreateFrame, and the null
    // pointer keeps OnIdle and OpenQueuedFiles from using the frame afterwards.
    m_frame->Shutdown();
    SetMainFrame(nullptr);
    m_frame->Destroy();
    m_frame->Release();
    m_frame = nullptr;
  }
  // The catalogue was given a pointer to m_shortcutTexts, which is taken back before it shuts
  // down.
  m_catalog.SetShortcutTexts(nullptr);
  m_catalog.Shutdown();
  m_settings.Save(GetRegistryKey().c_str());
  CoUninitialize();
  return 0;
}

// Gives 0 when the running instance took the command line or there was none to send. It gives 1
// when no window is found, the window does not answer the query, or it does not accept the line.
int AnimApp::ActivatePrevInstance(HINSTANCE, HINSTANCE, LPSTR, int, AppInitInfo*) {
  const HWND running = FindWindowA(AnimFrame::kClassName, GetTitle().c_str());
  if (!running) return 1;
  if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
  SetForegroundWindow(running);
  if (!SendMessageA(running, MsgInstanceQuery, 0, 0)) {
    Sleep(250);
    return 1;
  }
  m_handedOver = true;
  const char* commandLine = GetCommandLineA();
  if (!commandLine || !*commandLine) return 0;
  const uint32_t length = static_cast<uint32_t>(std::strlen(commandLine) + 1);
  // The block is a 32-bit length followed by the text, and the length includes the closing zero.
  // For the line "corv a", of 6 characters, length is 7 and the block has 11 bytes.
  std::vector<char> block(sizeof(length) + length);
  std::memcpy(block.data(), &length, sizeof(length));
  std::memcpy(block.data() + sizeof(length), commandLine, length);
  // The address means something only in this process, so the process id goes with it. SendMessageA
  // waits for the answer, which keeps the block alive while the receiver handles the message.
  const LRESULT taken = SendMessageA(running, MsgInstanceCmdLine, static_cast<WPARAM>(GetCurrentProcessId()),
                                     reinterpret_cast<LPARAM>(block.data()));
  return taken ? 0 : 1;
}

// Spreads the work by count: 0 goes to the base class, 1 may trim the reels, and higher counts
// only test whether the frame is closing.
BOOL AnimApp::OnIdle(uint32_t count) {
  BOOL more = FALSE;
  if (count == 0) {
    more = Application::OnIdle(count);
  } else if (count == 1) {
    const DWORD now = m_clock();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 it is
    // 0x200, or 512 milliseconds.
    if (now - m_lastTrim > m_settings.Delay_FreeOldMemoryDelay) {
      m_lastTrim = now;
      CtlReel::TrimAllReels();
      more = TRUE;
    }
  }
  if (m_frame && m_frame->IsClosing()) PostQuitMessage(0);
  return more;
}

int32_t AnimApp::Begin() {
  // Drops names left from an earlier parse, so End opens only those of the current command line.
  m_fileQueue.clear();
  return 0;
}

int32_t AnimApp::OnArgument(const String& field) {
  QueueFileToOpen(field);
  return 0;
}

// Switches are ignored here, so they never reach the queue as file names.
int32_t AnimApp::OnSwitch(const String&) { return 0; }

int32_t AnimApp::End() {
  OpenQueuedFiles();
  return 0;
}

void AnimApp::QueueFileToOpen(const String& argument) {
  const int length = argument.GetLength();
  // Removes one pair of enclosing quotes: "a b" has 5 characters with them, and Mid(1, 3) leaves a
  // b. The length test keeps a single quote character from matching as both the first and the
  // last.
  if (length >= 2 && argument[0] == '"' && argument[length - 1] == '"') {
    m_fileQueue.push_back(argument.Mid(1, length - 2));
  } else {
    m_fileQueue.push_back(argument);
  }
}

void AnimApp::OpenQueuedFiles() {
  if (m_frame) m_frame->OpenFiles(m_fileQueue, 0);
  // Emptied even when there is no frame, so names that could not be opened are dropped and do not
  // turn up in a later call.
  m_fileQueue.clear();
}
