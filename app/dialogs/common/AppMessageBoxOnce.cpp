#include "app/dialogs/common/AppMessageBoxOnce.h"

#include "framework/core/base/String.h"
#include "framework/core/presets/AppServices.h"

namespace {

// Offer the check box, and answer what it remembered.
constexpr uint32_t kRememberFlags = 0x1 | 0x2;

}  // namespace

int AppMessageBoxOnce(HWND owner, UINT textId, UINT captionId, UINT type, uint32_t boxId, uint32_t flags) {
  String text;
  text.LoadString(textId);
  String caption;
  caption.LoadString(captionId);
  // The module shows it as the framework's message box, which remembers answers per box id.
  AppServices* services = AppServices::Get();
  return services != nullptr ? services->ShowMessageBox(owner, text, caption, type, flags | kRememberFlags, boxId) : 0;
}
