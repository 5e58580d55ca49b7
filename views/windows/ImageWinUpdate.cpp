/*
 * Turns three bit masks into calls on a window's parts in the order recompute, invalidate,
 * repaint, so a repaint comes after the state it draws has been brought up to date. Recomputing
 * the reel or the strip clears bits, which keeps later steps from doing the same work twice.
 */
#include "views/windows/ImageWinUpdate.h"

#include <initializer_list>

using namespace ImageWinMask;

void UpdateImageWin(ImageWinParts& parts, uint32_t changed, uint32_t invalid, uint32_t now) {
  // Nothing repaints at once that was neither recomputed nor invalidated.
  now &= changed | invalid;
  if ((changed & kReelLayout) && parts.HasReel()) parts.RelayoutReel();
  if ((changed & kZoom) && parts.HasCanvas()) parts.RecomputeCanvas();
  if ((changed & kReel) && parts.HasReel()) {
    parts.RefreshReel((changed & kThumbnails) != 0);
    // With a reel present, changed and invalid both 0xff skip ShowCurrentFrameInReel below.
    invalid &= ~kReel;
  }
  if ((changed & kStrip) && parts.HasStrip()) {
    parts.RefreshStrip(true);
    changed &= ~kStripPosition;
  }
  if ((changed & kStripPosition) && parts.HasStrip()) parts.RefreshStrip(false);
  for (uint32_t box : {kBottomBox, kCornerBox, kRightBox}) {
    if (invalid & box) parts.InvalidateBox(box);
  }
  if ((invalid & kCanvas) && parts.HasCanvas()) {
    // Tracker-only invalidation does nothing when the document has no selection.
    if ((invalid & kTrackerOnly) == 0) {
      parts.InvalidateCanvas(false);
    } else if (parts.DocumentHasSelection()) {
      parts.InvalidateCanvas(true);
    }
  }
  if (invalid & kHorizontalRuler) parts.InvalidateRuler(false);
  if (invalid & kVerticalRuler) parts.InvalidateRuler(true);
  if ((invalid & kReel) && parts.HasReel() && !parts.IsPlaying()) {
    // Masks 0, 0xff and 0xff give 2 for repainting now plus 1 because kNoScrollIntoView is absent,
    // so 3.
    uint32_t flags = 0;
    if (changed & kSelectionFollows) flags |= 8;
    if (invalid & kReelFlag16) flags |= 16;
    if (now & kReel) flags |= 2;
    if (((changed | invalid) & kNoScrollIntoView) == 0) flags |= 1;
    parts.ShowCurrentFrameInReel(flags);
  }
  if (now & (kBottomBox | kCornerBox | kRightBox)) parts.RepaintContainer();
  if (now & kCanvas) parts.RepaintCanvas();
  if (now & kHorizontalRuler) parts.RepaintRuler(false);
  if (now & kVerticalRuler) parts.RepaintRuler(true);
  if (now & kStrip) parts.RepaintStrip();
}
