/*
 * Asks the application for its shortcut manager on every call, so one installed later counts at
 * once; none, or one of another type, gives kStatusFailed.
 */
#include "app/shell/AppShortcutTexts.h"

#include "framework/core/app/Application.h"
#include "framework/core/keys/ShortcutKeys.h"

Status AppShortcutTexts::GetShortcutText(uint32_t commandId, String& text) const {
  const auto* keys = dynamic_cast<const ShortcutKeys*>(m_application.GetShortcuts());
  return keys ? keys->GetShortcutText(commandId, text) : kStatusFailed;
}
