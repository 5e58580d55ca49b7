// Dragging a grid's selected items: the drag image clipped around the press
// point with arrows where more items lie beyond, the image following the
// pointer across windows, and the drop marks of the grid under it.
#include <algorithm>

#include "framework/controls/lists/GridCtl.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"

namespace {
// Builds the picture of the dragged items, moves it with the pointer and paints drop marks in
// whichever grid lies under it. BeginItemDrag composes the image list and hot spot, ItemDragMove
// then follows the pointer and switches windows, and EndItemDrag tears the image down. All three
// go through UpdateDropTarget, which stores the marks in the target grid, not in the grid that
// started the drag. m_dragWindow is the window the drag is currently over, so it may change only
// after the old window has erased its marks.
constexpr int kArrowBand = 10;
// Where the shared glyph list keeps its arrows (GdiCache::kGlyphBitmaps order).
constexpr int kGlyphDown = 2;
constexpr int kGlyphRight = 3;

// BuildDragImage applies this as a reach to each side of the press point, not as a total size: 400
// allows up to 800 pixels of items across, plus the arrow bands.
SIZE DragMaxSize() {
  AppServices* services = AppServices::Get();
  return services ? services->GetKernelSettings().gridDragMaxSize : SIZE{400, 400};
}

// The values index clipped, arrowAt and bands in BuildDragImage, so those arrays must keep this
// order.
enum Side { kLeft, kRight, kTop, kBottom };

// The arrow glyph of a side; left and up are the right and down glyphs mirrored.
void DrawArrow(HDC dc, Side side, int x, int y) {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  if (!cache || !cache->glyphs) {
    return;
  }
  const bool horizontal = side == kLeft || side == kRight;
  const int glyph = cache->glyphIndex[horizontal ? kGlyphRight : kGlyphDown];
  if (glyph < 0) {
    return;
  }
  if (side == kRight || side == kBottom) {
    ImageList_Draw(cache->glyphs, glyph, dc, x, y, ILD_NORMAL);
    return;
  }
  // GDI draws the glyph only one way round, so it is drawn on a copy of the background and copied
  // back pixel by pixel in reverse. For the left arrow column 0 reads column 9, and for the top
  // arrow row 0 reads row 9.
  const HDC scratch = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, kArrowBand, kArrowBand);
  const HGDIOBJ old = SelectObject(scratch, bitmap);
  BitBlt(scratch, 0, 0, kArrowBand, kArrowBand, dc, x, y, SRCCOPY);
  ImageList_Draw(cache->glyphs, glyph, scratch, 0, 0, ILD_NORMAL);
  for (int a = 0; a < kArrowBand; ++a) {
    for (int b = 0; b < kArrowBand; ++b) {
      const int from = kArrowBand - 1 - a;
      SetPixel(dc, x + (horizontal ? a : b), y + (horizontal ? b : a),
               GetPixel(scratch, horizontal ? from : b, horizontal ? b : from));
    }
  }
  SelectObject(scratch, old);
  DeleteObject(bitmap);
  DeleteDC(scratch);
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}
}  // namespace

// Leaves the result in m_dragImage and m_hotSpot. With bounds 1000 wide, a press at 500 and a
// reach of 400, the image runs from 100 to 900, grows to 90 to 910 for two arrows, and gets a hot
// spot of 410.
Status GridCtl::BuildDragImage(HWND window) {
  const RECT bounds = GetSelectionBounds();
  const int cellWidth = m_geometry.CellWidth(), cellHeight = m_geometry.CellHeight();
  const SIZE maximum = DragMaxSize();
  POINT hot{0, 0};
  LONG limitX = maximum.cx, limitY = maximum.cy;
  // Without an item under the press point the hot spot stays at the top left of the bounds, so the
  // image shows that corner of the selection.
  if (HitItem(window, m_press.x, m_press.y, true)) {
    const POINT press = ClientToContent(m_press.x, m_press.y, 1);
    hot = POINT{press.x - bounds.left, press.y - bounds.top};
    // The reach is at least one cell, so a small configured maximum cannot cut into the pressed
    // cell.
    limitX = std::max<LONG>(limitX, cellWidth);
    limitY = std::max<LONG>(limitY, cellHeight);
  }
  // The image relative to the unclipped bounds, each clipped side widened for its arrow.
  const LONG width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  RECT image{std::max<LONG>(0, hot.x - limitX), std::max<LONG>(0, hot.y - limitY), std::min(width, hot.x + limitX),
             std::min(height, hot.y + limitY)};
  // This must be worked out before the bands are added, because widening moves the very edges that
  // are compared here.
  const bool clipped[4] = {image.left > 0, image.right < width, image.top > 0, image.bottom < height};
  if (clipped[kLeft]) image.left -= kArrowBand;
  if (clipped[kRight]) image.right += kArrowBand;
  if (clipped[kTop]) image.top -= kArrowBand;
  if (clipped[kBottom]) image.bottom += kArrowBand;
  const int w = image.right - image.left, h = image.bottom - image.top;
  if (w < 1 || h < 1) {
    return kStatusFailed;
  }
  // The hot spot is relative to the widened image, so a left or top band shifts it by ten pixels.
  m_hotSpot = POINT{hot.x - image.left, hot.y - image.top};
  m_dragImage = ImageList_Create(w, h, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (!m_dragImage) {
    return kStatusFailed;
  }
  const HDC windowDc = GetDC(window);
  const HDC imageDc = CreateCompatibleDC(windowDc);
  const HDC maskDc = CreateCompatibleDC(windowDc);
  const HBITMAP imageBitmap = CreateCompatibleBitmap(windowDc, w, h);
  const HBITMAP maskBitmap = CreateCompatibleBitmap(windowDc, w, h);
  const HGDIOBJ oldImage = SelectObject(imageDc, imageBitmap);
  const HGDIOBJ oldMask = SelectObject(maskDc, maskBitmap);
  const RECT whole{0, 0, w, h};
  // In an image list mask white is transparent and black is opaque. The mask therefore starts out
  // all white, and the picture is black wherever no item is painted.
  Fill(imageDc, whole, RGB(0, 0, 0));
  Fill(maskDc, whole, RGB(255, 255, 255));
  // Moves content coordinates to image coordinates: the corner of the widened image becomes 0,0.
  const POINT by{-(bounds.left + image.left), -(bounds.top + image.top)};
  for (PUISelItem* item : Items().Selected()) {
    const int index = Items().IndexOf(item);
    RECT cell = m_geometry.CellRect(index), itemRect = m_geometry.ItemRect(index);
    OffsetRect(&cell, by.x, by.y);
    OffsetRect(&itemRect, by.x, by.y);
    RECT inside{};
    if (!IntersectRect(&inside, &itemRect, &whole)) {
      continue;
    }
    // Each item is drawn twice at the same place, once for its colours and once for its shape in
    // the mask, so both calls need identical rectangles.
    DrawItem(imageDc, itemRect, cell, item, kDrawImage);
    DrawItem(maskDc, itemRect, cell, item, kDrawMask);
  }
  const POINT arrowAt[4] = {{0, h / 2 - 5}, {w - 10, h / 2 - 5}, {w / 2 - 5, 0}, {w / 2 - 5, h - 10}};
  const RECT bands[4] = {{0, 0, kArrowBand, h}, {w - kArrowBand, 0, w, h}, {0, 0, w, kArrowBand},
                         {0, h - kArrowBand, w, h}};
  for (int side = kLeft; side <= kBottom; ++side) {
    if (!clipped[side]) {
      continue;
    }
    // The whole band is made transparent first, which hides any item parts that reach into it.
    // Then only the square behind the arrow is made opaque.
    Fill(maskDc, bands[side], RGB(255, 255, 255));
    const POINT at = arrowAt[side];
    Fill(maskDc, RECT{at.x, at.y, at.x + 10, at.y + 10}, RGB(0, 0, 0));
    DrawArrow(imageDc, static_cast<Side>(side), at.x, at.y);
  }
  // A bitmap must not be selected into a device context when it is handed to ImageList_Add. The
  // list copies the pixels, so both bitmaps can be deleted afterwards.
  SelectObject(imageDc, oldImage);
  SelectObject(maskDc, oldMask);
  ImageList_Add(m_dragImage, imageBitmap, maskBitmap);
  DeleteObject(imageBitmap);
  DeleteObject(maskBitmap);
  DeleteDC(imageDc);
  DeleteDC(maskDc);
  ReleaseDC(window, windowDc);
  return 0;
}

void GridCtl::BeginDragImage(HWND target, POINT client) {
  // The smaller hot spot shifts the image two pixels right and down from the point that was
  // pressed: 410 becomes 408. It stops at 0 near the image's edge.
  ImageList_BeginDrag(m_dragImage, 0, std::max<LONG>(0, m_hotSpot.x - 2), std::max<LONG>(0, m_hotSpot.y - 2));
  ImageList_DragEnter(target, client.x, client.y);
}

Status GridCtl::BeginItemDrag(HWND window, int x, int y, uint32_t keys) {
  ActivateTip(false);
  m_dragWindow = window;
  // BuildDragImage fails only before it owns an image, so the handle is just cleared and nothing
  // has to be destroyed.
  if (const Status status = BuildDragImage(window); status != 0) {
    m_dragImage = HIMAGELIST();
    return status;
  }
  ClearDropMarks();
  UpdateDropTarget(window, x, y, keys, 0);
  BeginDragImage(window, POINT{x, y});
  return 0;
}

void GridCtl::ItemDragMove(HWND window, int x, int y, uint32_t keys) {
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  RECT own{};
  GetWindowRect(window, &own);
  // Inside the source window's rectangle the source stays the target, even where another window
  // covers it. WindowFromPoint is asked only outside it.
  const HWND target = PtInRect(&own, screen) ? window : WindowFromPoint(screen);
  auto clientOf = [&screen](HWND of) {
    POINT point = screen;
    ScreenToClient(of, &point);
    return point;
  };
  const bool changed = target != m_dragWindow;
  if (changed) {
    ImageList_EndDrag();
    ImageList_DragLeave(m_dragWindow);
    const POINT old = clientOf(m_dragWindow);
    // The old window gets its leaving call while m_dragWindow still names it, so a grid there
    // repaints its marked items before the new target takes over.
    UpdateDropTarget(m_dragWindow, old.x, old.y, keys, 1);
    ClearDropMarks();
    m_dragWindow = target;
    if (m_dragImage && ShowsDragImage(target)) {
      BeginDragImage(target, clientOf(target));
    }
  }
  const POINT at = clientOf(m_dragWindow);
  if (m_geometry.Flags() & kShowDropMarks) {
    UpdateDropTarget(m_dragWindow, at.x, at.y, keys, 0);
  }
  // After a change of window BeginDragImage has already placed the image, so only a move within
  // the same window is passed on here.
  if (!changed && ShowsDragImage(m_dragWindow)) {
    ImageList_DragMove(at.x, at.y);
  }
}

void GridCtl::EndItemDrag(HWND window, int x, int y, uint32_t keys) {
  ImageList_DragLeave(m_dragWindow);
  if (m_dragImage) {
    ImageList_Destroy(m_dragImage);
    // Clearing the handle before UpdateDropTarget keeps that call from hiding and then showing an
    // image that no longer exists.
    m_dragImage = HIMAGELIST();
  }
  POINT at{x, y};
  if (m_dragWindow && m_dragWindow != window) {
    ClientToScreen(window, &at);
    ScreenToClient(m_dragWindow, &at);
  }
  UpdateDropTarget(m_dragWindow, at.x, at.y, keys, 1);
  ClearDropMarks();
  m_dragWindow = HWND();
}

BOOL GridCtl::IsDropTargetWindow(HWND window) { return window == GetHandle(); }

// The null test matters while the grid has no handle: a null window would otherwise compare equal
// to it.
BOOL GridCtl::ShowsDragImage(HWND window) { return window && window == GetHandle(); }

void GridCtl::ClearDropMarks() { m_dropMarkA = m_dropMarkB = nullptr; }

// The two marks together encode the drop: A alone means onto that item, while a gap stores its
// neighbours as A and B. Items are repainted only when that pair changes, so small pointer moves
// within the same spot cost no drawing.
void GridCtl::UpdateDropTarget(HWND target, int x, int y, uint32_t, BOOL leaving) {
  if (!(m_geometry.Flags() & kShowDropMarks) || !target || !IsDropTargetWindow(target)) {
    return;
  }
  // Only a grid has marks to draw; any other window a list accepts is left alone.
  GridCtl* grid = dynamic_cast<GridCtl*>(Window::FromHandle(target));
  if (!grid) {
    return;
  }
  const bool self = grid == this;
  const bool imageShown = m_dragImage && ShowsDragImage(m_dragWindow);
  if (imageShown) {
    // The drag image floats over the window, so it is hidden while items beneath it are repainted;
    // otherwise parts of it could be left behind.
    ImageList_DragShowNolock(FALSE);
  }
  const HDC dc = GetDC(target);
  auto draw = [&](PUISelItem* item, int state) {
    if (item) grid->DrawItemWithState(dc, item, state);
  };
  auto selected = [&](const PUISelItem* item) { return item && grid->Items().IsListed(item); };
  PUISelItem*& markA = grid->m_dropMarkA;
  PUISelItem*& markB = grid->m_dropMarkB;
  if (leaving) {
    PUISelItem* a = markA;
    PUISelItem* b = markB;
    markA = markB = nullptr;
    draw(a, kDrawNormal);
    draw(b, kDrawNormal);
  } else if (PUISelItem* item = grid->HitItem(target, x, y, false)) {
    if (!(markA == item && !markB)) {
      PUISelItem* a = markA;
      PUISelItem* b = markB;
      markA = item;
      markB = nullptr;
      if (!(self && selected(a))) draw(a, kDrawNormal);
      draw(b, kDrawNormal);
      // An item that is itself being dragged gets no mark for dropping onto it.
      if (!(self && selected(item))) draw(item, kDrawDropOnto);
    }
  } else {
    // The mark for dropping onto an item is erased first. Left in place, A without B could be
    // mistaken for a gap that has only a neighbour before it.
    if (markA && !markB) {
      PUISelItem* a = markA;
      markA = nullptr;
      draw(a, kDrawNormal);
    }
    PUISelItem* before = nullptr;
    PUISelItem* after = nullptr;
    grid->GetDropNeighbours(target, x, y, &before, &after);
    if (!(before == markA && after == markB)) {
      PUISelItem* a = markA;
      PUISelItem* b = markB;
      markA = before;
      markB = after;
      draw(a, kDrawNormal);
      draw(b, kDrawNormal);
      // A block dropped next to itself shows nothing.
      if (!(self && selected(before) && selected(after))) {
        draw(before, kDrawMarkAfter);
        // Below the last row GetDropNeighbours gives the last item for both sides, and then only
        // the mark after it is drawn.
        if (after != before) draw(after, kDrawMarkBefore);
      }
    }
  }
  ReleaseDC(target, dc);
  if (imageShown) {
    ImageList_DragShowNolock(TRUE);
  }
}
