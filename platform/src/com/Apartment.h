// Per-thread COM initialisation.
#pragma once

namespace platform {

bool IsComInitializedOnThisThread();
// True when this thread has entered a single-threaded apartment.
bool IsInSingleThreadedApartment();

}  // namespace platform
