// The tools' rubber band on the canvas: an outline drawn in XOR over the
// picture, so that drawing it twice takes it away. It is kept in image
// coordinates (rows from the bottom, 18.14 fixed point).
#pragma once

#include <cstdint>

#include "imaging/document/OutlinePath.h"
#include "platform/gdi.h"
#include "views/render/ImageView.h"

class CanvasOverlay {
 public:
  // The pens of the GDI cache: drawing tools use 3 (solid light grey),
  // selection tools 5 (dotted light grey).
  static constexpr uint32_t kSolidPen = 3;
  static constexpr uint32_t kDottedPen = 5;

  // Draws the path in XOR and keeps it with the others.
  Status Add(HWND window, const OutlinePath& path, const ImageView& view);
  // Draws the kept outline once more, which erases it, and forgets it.
  void Clear(HWND window, const ImageView& view);
  // The kept outline in XOR on the DC, clipped to the rectangle (or not).
  void Draw(HDC dc, const ImageView& view, const RECT* clip) const;
  bool IsEmpty() const { return m_path.CountSegments() == 0; }
  // A tool's move: the kept outline moves into `taken` (unless a scroll
  // already took it off the screen) and the overlay starts empty; once the
  // tool has drawn its new outline, Erase takes the old one away.
  void Take(OutlinePath& taken);
  void Erase(HWND window, const OutlinePath& taken, const ImageView& view) const;

  void SetPen(uint32_t pen) { m_pen = pen; }
  // Set while a scroll moved the canvas under the outline; paints leave it
  // out until the next tool move clears the flag.
  bool hidden = false;

 private:
  OutlinePath m_path;
  uint32_t m_pen = kSolidPen;
};

// One outline in XOR with the pen: every flat segment's ends at their
// client points, the fraction of a pixel counted when zoomed in.
void DrawXorOutline(HDC dc, const OutlinePath& path, const ImageView& view, uint32_t pen);
