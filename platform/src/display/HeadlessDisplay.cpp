#include "display/HeadlessDisplay.h"

namespace platform {

// No host sends events, so the owner may sleep as long as it likes.
DWORD HeadlessDisplay::Serve() { return INFINITE; }

}  // namespace platform
