// The desktop as a PNG file, so tests and bug reports can see what a user
// would.
#include "gdi/SurfacePng.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "window/DesktopSurface.h"

BOOL SaveDesktopPng(LPCSTR path) {
  DWORD error = platform::SaveSurfacePng(*platform::DesktopSurface::Get(), path);
  if (error == 0) return TRUE;
  SetLastError(error);
  return FALSE;
}
