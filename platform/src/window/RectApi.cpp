// Rectangle arithmetic. An empty rectangle (no width or no height) contains
// nothing and leaves the union unchanged.
#include <algorithm>

#include "platform/window.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (to == nullptr || from == nullptr) return FALSE;
  *to = *from;
  return TRUE;
}

// A null pointer counts as empty, and so does an inverted rectangle such as left 6, right 4;
// IntersectRect relies on the latter.
BOOL IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// The right and bottom edges lie outside: {0, 0, 10, 10} holds (9, 9) but not (10, 9), so
// neighbours sharing an edge never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink, and nothing stops the edges from crossing: {0, 0, 10, 10} with dx -6
// gets left 6 and right 4, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Built in a local first, so result may be the same rectangle as a or b.
  RECT both{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom)};
  // Inputs that are apart or only touch give crossed or equal edges here; the caller gets all
  // zeros instead of those.
  if (IsRectEmpty(&both)) {
    SetRectEmpty(result);
    return FALSE;
  }
  *result = both;
  return TRUE;
}

// Gives the bounding box of both. An empty input is left out entirely, since its coordinates would
// otherwise stretch the box.
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(result);
      return FALSE;
    }
    *result = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *result = *a;
    return TRUE;
  }
  *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
  return TRUE;
}

// Compares edges, not areas, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                 a->bottom == b->bottom
             ? TRUE
             : FALSE;
}
