// Invalid regions and what comes of them: which parts of the desktop a
// window may draw on, its update region, WM_PAINT for the thread that owns
// it, and the device contexts of windows.
#pragma once

#include "gdi/Region.h"
#include "platform/window.h"

namespace platform {

class Painting {
 public:
  // The part of the screen a window's client area (or whole window) shows,
  // in screen coordinates: inside every ancestor's client area, without the
  // siblings above it that clip it and, with clipChildren, its children.
  static Region Visible(HWND window, bool client, bool clipChildren);
  // RedrawWindow's invalidation and validation; region in client
  // coordinates, null for the whole client area.
  static void Invalidate(HWND window, const Region* region, UINT flags);
  static void Validate(HWND window, const Region* region, UINT flags);
  // The update region, in client coordinates.
  static Region UpdateOf(HWND window);
  // Sends WM_PAINT now to the window (and, with children, to its
  // descendants) where there is something to paint.
  static void PaintNow(HWND window, bool children);
  // The next window of the thread to get WM_PAINT (parents first); null when
  // nothing needs painting.
  static HWND NextToPaint(DWORD threadId, HWND filterWindow);
  // A device context onto the desktop surface for a window, clipped to what
  // it shows and, when given, to extra (screen coordinates).
  static HDC MakeDC(HWND window, bool client, bool clipChildren, const Region* extra);
  // After a window appeared, vanished or moved: what it covered or now
  // shows is painted again. rect is in the parent's client coordinates.
  static void Exposed(HWND parent, const RECT& rect);
};

}  // namespace platform
