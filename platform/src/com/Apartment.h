// Per-thread COM initialisation.
#pragma once

namespace platform {

bool IsComInitializedOnThisThread();

}  // namespace platform
