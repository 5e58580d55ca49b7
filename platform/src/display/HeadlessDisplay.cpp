#include "display/HeadlessDisplay.h"

namespace platform {

// No host sends events, so the owner may sleep as long as it likes.
DWORD HeadlessDisplay::Serve() { return INFINITE; }

// Nobody sees a pointer.
void HeadlessDisplay::FollowCursor() {}

}  // namespace platform
