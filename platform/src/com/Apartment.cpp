/*
 * Tracks for each thread how often COM was initialised and in which mode. The state is
 * thread-local, so it needs no lock.
 */
#include "com/Apartment.h"

#include "platform/com.h"

namespace {

struct ThreadApartment {
  int initialisations = 0;
  // Has meaning only while initialisations is above zero.
  bool multithreaded = false;
};

thread_local ThreadApartment currentApartment;

}  // namespace

namespace platform {

bool IsComInitializedOnThisThread() { return currentApartment.initialisations > 0; }

bool IsInSingleThreadedApartment() { return IsComInitializedOnThisThread() && !currentApartment.multithreaded; }

}  // namespace platform

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved != nullptr) return E_INVALIDARG;
  bool multithreaded = (dwCoInit & COINIT_APARTMENTTHREADED) == 0;
  if (currentApartment.initialisations > 0) {
    // The count isn't raised, so a caller refused here must not call CoUninitialize for it.
    if (currentApartment.multithreaded != multithreaded) return RPC_E_CHANGED_MODE;
    ++currentApartment.initialisations;
    // Success too: after S_OK and S_FALSE, two CoUninitialize calls are needed before the mode can
    // change.
    return S_FALSE;
  }
  currentApartment.initialisations = 1;
  currentApartment.multithreaded = multithreaded;
  return S_OK;
}

void CoUninitialize() {
  if (currentApartment.initialisations > 0) --currentApartment.initialisations;
}
