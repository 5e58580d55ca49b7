// A device context: a surface to draw on, where its logical (0, 0) lies on
// that surface, the region it may touch, and the selected objects and modes.
//
// For the window manager: a window DC is
//   DeviceContext::CreateForSurface(desktop surface, window (client) origin on
//                                   the desktop, visible region)
// where the visible region is in desktop (surface) coordinates: the window's
// visible part, less clipped children and siblings, intersected with the
// update region inside BeginPaint. SetVisibleRegion and SetOrigin move an
// existing DC (a window that moved); DeviceContext::Release deletes the DC
// (ReleaseDC, EndPaint). Selected clip regions (SelectClipRgn and friends)
// stay in the DC's own coordinates and are intersected on top.
#pragma once

#include <memory>
#include <vector>

#include "core/HandleTable.h"
#include "gdi/Region.h"
#include "gdi/Surface.h"
#include "platform/gdi.h"

namespace platform {

class Bitmap;
class Brush;
class Font;
class Pen;
class PrintJob;

struct DcState {
  std::shared_ptr<Pen> pen;
  HPEN penHandle;
  std::shared_ptr<Brush> brush;
  HBRUSH brushHandle;
  std::shared_ptr<Font> font;
  HFONT fontHandle;
  std::shared_ptr<Bitmap> bitmap;
  HBITMAP bitmapHandle;
  COLORREF backgroundColor = 0xFFFFFFu;
  COLORREF textColor = 0;
  int backgroundMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  POINT brushOrigin{0, 0};
  POINT position{0, 0};
  bool hasClip = false;
  Region clip;
};

class DeviceContext : public PlatformObject {
 public:
  static HDC CreateForSurface(std::shared_ptr<Surface> surface, POINT origin, const Region& visible);
  // A memory DC with the default one-by-one monochrome bitmap selected.
  static HDC CreateMemory();
  static std::shared_ptr<DeviceContext> Find(HDC dc);
  static bool Release(HDC dc);

  bool IsMemory() const { return memory_; }
  void SetSurface(std::shared_ptr<Surface> surface) { surface_ = std::move(surface); }
  void SetOrigin(POINT origin) { origin_ = origin; }
  POINT Origin() const { return origin_; }
  void SetVisibleRegion(const Region& visible) { visible_ = visible; }

  // The surface drawn on, null when there is none.
  Surface* Target();
  // The selected bitmap of a memory DC, null for surface DCs.
  Bitmap* TargetBitmap() const { return memory_ ? state.bitmap.get() : nullptr; }
  bool TargetIsMonochrome() const;
  // Where drawing may land, in surface coordinates.
  Region EffectiveClip();
  // The same region, shared: it is combined again only when the target, its
  // bounds, the visible region, the origin or the selected clip differ from
  // the last time, so the drawing calls of one paint combine it once.
  std::shared_ptr<const Region> SharedClip();

  DcState state;
  std::vector<DcState> saved;
  // The document a printer DC prints; null for every other DC.
  std::shared_ptr<PrintJob> printer;

 private:
  bool memory_ = false;
  std::shared_ptr<Surface> surface_;
  POINT origin_{0, 0};
  Region visible_;
  // What the shared clip was made of.
  struct ClipParts {
    const Surface* target = nullptr;
    RECT bounds{0, 0, 0, 0};
    POINT origin{0, 0};
    bool hasClip = false;
    Region visible;
    Region selected;
  };
  ClipParts clipParts_;
  std::shared_ptr<const Region> clip_;
};

}  // namespace platform
