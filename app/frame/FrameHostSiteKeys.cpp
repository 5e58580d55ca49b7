// Apart from the rest of the site: the framework's key-binding record and the
// preferences' row share a name, so the two headers never meet.
#include "app/frame/FrameHostSite.h"
#include "framework/core/keys/KeyBindings.h"

void FrameHostSite::NameModifiers(uint32_t mask, String& text) { FormatModifierNames(mask, text); }
