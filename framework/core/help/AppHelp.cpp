/*
 * Puts version checks in front of HTML Help and turns topic and control requests into calls
 * through the table of GetHelpCalls. Init must return 0 before topics or popups show: it checks
 * the browser module, then the help control, then the file, and registers the object with the
 * dialogs last. A dialog's request runs through OnDialogHelp, OnContextHelp and ShowContextHelp,
 * which works out the help id, to ShowPopup. Popups also need the context help flag given to Init;
 * topics do not. Term and the destructor both withdraw the registration, but only Term asks for
 * open help windows to be closed.
 */
#include "framework/core/help/AppHelp.h"

#include <cctype>
#include <cstdlib>

#include "framework/core/help/HelpRequests.h"
#include "framework/core/io/FilePath.h"
#include "framework/core/io/FileSystem.h"
#include "framework/core/presets/AppServices.h"
#include "platform/commctrl_bars.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

constexpr UINT kHelpExtensionString = 28314;
constexpr char kHelpControl[] = "HHCtrl.ocx";
constexpr char kBrowserModule[] = "shdocvw.dll";
constexpr char kVersionExport[] = "DllGetVersion";
constexpr uint32_t kContextIdBase = 0x8000;
constexpr int kPopupBelowPoint = 24;
constexpr COLORREF kDefaultColour = 0xFFFFFFFFu;
constexpr int kIdHelp = 9;
constexpr uint32_t kButtonHelpIds[][2] = {
    {IDOK, 93880}, {IDCANCEL, 93881}, {kIdHelp, 93882}, {IDYES, 93883}, {IDNO, 93884}};

struct Version {
  long major;
  long minor;
  long build;
};

// "major.minor[.build...]"; false unless major and minor are numbers.
bool ParseVersion(const char* text, Version& version) {
  // strtol would accept leading blanks, a sign or no digits at all, so major and minor must each
  // start with a digit. The cast keeps characters above 127 from reaching isdigit as negative
  // values.
  if (text == nullptr || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  version.major = std::strtol(text, &end, 10);
  if (*end != '.' || !std::isdigit(static_cast<unsigned char>(end[1]))) return false;
  version.minor = std::strtol(end + 1, &end, 10);
  // The null end pointer leaves end just behind minor, where the return looks: "4.73" and
  // "4.73.8252" pass, while "4.73b" fails.
  version.build = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
  return *end == '.' || *end == '\0';
}

// An id of -1 can arrive as a full integer or as its low 16 bits, so both forms count.
bool IsLabelId(int id) { return id == -1 || id == 0xFFFF; }

}  // namespace

Status CheckHelpControlVersion(const char* productVersion) {
  Version v{};
  if (!ParseVersion(productVersion, v)) return kStatusHelpControlUnknown;
  // 4.74 passes whatever its build, 4.73.8251 falls through to the too-old test, and 4.72.7322
  // fails both. A missing build counts as 0, so a plain "4.73" is too old.
  if (v.major > 4 || (v.major == 4 && (v.minor > 73 || (v.minor == 73 && v.build >= 8252)))) return 0;
  if ((v.major == 4 && v.minor == 72 && v.build >= 7323) || (v.major == 4 && v.minor == 73)) {
    return kStatusHelpControlTooOld;
  }
  return kStatusHelpControlUnknown;
}

Status FindHelpFile(const char* given, String& path) {
  if (given != nullptr && given[0] != '\0') {
    path = given;
    return 0;
  }
  char program[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  // A path that does not fit is cut short and reported with the buffer's size, so a length of
  // MAX_PATH is a failure too.
  if (length == 0 || length >= MAX_PATH) return kStatusFailed;
  // Only the file name's own extension goes; a program without one (as on
  // this system) gets the help extension appended.
  String stem;
  RemoveFileExtension(program, stem);
  String extension;
  extension.LoadString(kHelpExtensionString);
  path = stem + "." + extension;
  return 0;
}

Status GetBrowserVersion(uint32_t& major, uint32_t& minor) {
  major = 0;
  minor = 0;
  HMODULE module = LoadLibraryA(kBrowserModule);
  if (!module) return kStatusFailed;
  auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, kVersionExport));
  DLLVERSIONINFO info{};
  info.cbSize = sizeof info;
  // The export lives in the loaded module, so it must be called before FreeLibrary; its answer is
  // in info by then.
  bool read = getVersion != nullptr && getVersion(&info) >= 0;
  FreeLibrary(module);
  if (!read) return kStatusFailed;
  major = info.dwMajorVersion;
  minor = info.dwMinorVersion;
  return 0;
}

Status AppHelp::CheckControlVersion() {
  AppServices* services = AppServices::Get();
  // With noHelpControlCheck set the control counts as recent enough and its version text is not
  // read.
  if (services != nullptr && services->GetKernelSettings().noHelpControlCheck != 0) return 0;
  m_controlVersion.Empty();
  const HelpCalls& calls = GetHelpCalls();
  if (calls.productVersion == nullptr || !calls.productVersion(kHelpControl, m_controlVersion)) {
    return kStatusHelpControlUnknown;
  }
  return CheckHelpControlVersion(m_controlVersion);
}

Status AppHelp::Init(uint32_t contextHelp, const char* helpFile) {
  m_contextHelp = contextHelp;
  // Stays 0 on each early return, so a failed Init leaves topics and popups refused even after an
  // earlier one succeeded.
  m_initialised = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  if (GetBrowserVersion(major, minor) != 0 || major < 4 || (major == 4 && minor < 71)) return kStatusBrowserTooOld;
  if (Status status = CheckControlVersion(); status != 0) return status;
  if (Status status = FindHelpFile(helpFile, m_helpFile); status != 0) return status;
  if (!FileExists(m_helpFile)) return kStatusHelpFileMissing;
  m_initialised = 1;
  Dialog::SetHelp(this);
  return 0;
}

AppHelp::~AppHelp() {
  // Another object may have registered itself since, and its registration must stay.
  if (Dialog::GetHelp() == this) Dialog::SetHelp(nullptr);
}

LRESULT AppHelp::OnDialogHelp(const HELPINFO* info, BOOL atMouse, HWND dialog, UINT templateId, UINT helpId) {
  OnContextHelp(info, atMouse, dialog, templateId, helpId);
  return 1;
}

void AppHelp::Term() {
  if (Dialog::GetHelp() == this) Dialog::SetHelp(nullptr);
  const HelpCalls& calls = GetHelpCalls();
  if (m_initialised != 0 && calls.htmlHelp != nullptr) calls.htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

Status AppHelp::ShowTopic(HWND window, uint32_t topicId) {
  const HelpCalls& calls = GetHelpCalls();
  if (m_initialised == 0 || m_helpFile.IsEmpty() || calls.htmlHelp == nullptr) return kStatusFailed;
  AppServices* services = AppServices::Get();
  if (!window && services != nullptr) window = services->GetMainWnd();
  if (topicId == 0) {
    calls.htmlHelp(window, m_helpFile, HH_DISPLAY_TOPIC, 0);
  } else {
    calls.htmlHelp(window, m_helpFile, HH_HELP_CONTEXT, topicId);
  }
  return 0;
}

HWND AppHelp::ShowPopup(HWND window, uint32_t helpId, int x, int y) {
  const HelpCalls& calls = GetHelpCalls();
  if (m_contextHelp == 0 || m_initialised == 0 || calls.htmlHelp == nullptr) return HWND{};
  HH_POPUP popup{};
  popup.cbStruct = sizeof popup;
  popup.idString = helpId;
  // A point at y 100 puts the popup at y 124. The colours and margins of -1 below ask HTML Help
  // for its defaults.
  popup.pt = POINT{x, y + kPopupBelowPoint};
  popup.clrForeground = kDefaultColour;
  popup.clrBackground = kDefaultColour;
  popup.rcMargins = RECT{-1, -1, -1, -1};
  return calls.htmlHelp(window, m_helpFile, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
}

HWND AppHelp::OnContextHelp(const HELPINFO* info, BOOL atMouse, HWND dialog, UINT templateId, uint32_t helpId) {
  if (m_contextHelp == 0) return HWND{};
  return ShowContextHelp(info, dialog, templateId, atMouse, helpId);
}

HWND AppHelp::ShowContextHelp(const HELPINFO* info, HWND dialog, UINT templateId, BOOL atMouse, uint32_t helpId) {
  if (m_contextHelp == 0 || m_initialised == 0 || info == nullptr || info->iContextType != HELPINFO_WINDOW) {
    return HWND{};
  }
  HWND control(info->hItemHandle);
  POINT point = info->MousePos;
  // The anchor is taken before labels are skipped, so help asked for on a label opens at the label
  // although it describes the control after it.
  if (!atMouse) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    point = POINT{bounds.left, bounds.top};
  }
  int id = info->iCtrlId;
  // A label stands for the control that follows it.
  while (IsLabelId(id) && control) {
    control = GetWindow(control, GW_HWNDNEXT);
    id = control ? GetDlgCtrlID(control) : 0;
  }
  // Reached with 0 when the labels run out without a control behind them, and for a control that
  // has no id.
  if (id == 0) return HWND{};
  if (helpId == 0) {
    // The control id fills the low word and the template id plus 0x8000 the high word: control
    // 28002 on template 28015 gives 0xED6F6D62. The common buttons are then given one id each,
    // whatever the template. A caller's own nonzero id skips both.
    helpId = MAKELONG(static_cast<WORD>(id), static_cast<WORD>(templateId + kContextIdBase));
    for (const auto& button : kButtonHelpIds) {
      if (static_cast<uint32_t>(id) == button[0]) helpId = button[1];
    }
  }
  if (m_helpFile.IsEmpty()) return HWND{};
  return ShowPopup(dialog, helpId, point.x, point.y);
}

Status AppHelp::EndCapture() {
  if (m_contextHelp == 0) return kStatusFailed;
  ReleaseCapture();
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return 0;
}

Status AppHelp::ContextHelpAt(HWND, uint32_t, int, int) { return kStatusFailed; }
