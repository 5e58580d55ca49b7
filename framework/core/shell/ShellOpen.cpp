/*
 * Passes a target to the shell and turns its answer into a status. OpenWebPage and OpenMailTo put
 * a prefix from the module's strings before the text and go through OpenOrTell, which calls
 * ShellOpen and shows a message box on failure. The box needs an AppServices object; without one,
 * or with kOpenQuietly, the returned status is the only sign of failure.
 */
#include "framework/core/shell/ShellOpen.h"

#include "framework/core/base/CommonStrings.h"
#include "framework/core/presets/AppServices.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {

constexpr int kWebPrefix = 44;
constexpr int kMailPrefix = 45;
constexpr int kFilePrefix = 46;
constexpr UINT kNoBrowserText = 28324;
constexpr UINT kNoMailClientText = 28325;
constexpr uint32_t kCentredFlags = 9;  // centred in the work area, centred text
constexpr intptr_t kLaunchedAbove = 32;

Status OpenOrTell(const String& target, UINT failureText, bool tell) {
  Status status = ShellOpen(target);
  AppServices* services = AppServices::Get();
  if (status != 0 && tell && services != nullptr) {
    String text;
    text.LoadString(failureText);
    services->ShowMessageBox(services->GetMainWnd(), text, services->GetTitle(), MB_ICONHAND, kCentredFlags, 0);
  }
  return status;
}

}  // namespace

Status ShellOpen(const String& target) {
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  const HINSTANCE launched = ShellExecuteA(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
  const auto result = static_cast<intptr_t>(launched.raw());
  // Restored before the result is judged, so the busy cursor does not stay after a failed launch
  // either.
  SetCursor(previous);
  return result > kLaunchedAbove ? 0 : kStatusFailed;
}

Status OpenWebPage(const String& text, uint32_t flags, uint32_t kind) {
  const CommonStrings& strings = CommonStrings::Module();
  String target = kind == kWebAddress ? strings.Get(kWebPrefix) + text
                  : kind == kFileAddress ? strings.Get(kFilePrefix) + text
                                         : text;
  return OpenOrTell(target, kNoBrowserText, (flags & kOpenQuietly) == 0);
}

Status OpenMailTo(const String& address) {
  return OpenOrTell(CommonStrings::Module().Get(kMailPrefix) + address, kNoMailClientText, true);
}
