/*
 * Turns mouse presses on the handles around a selection into a resize, rotate or skew command, and
 * supplies the glyphs, cursors, texts and rubber band that go with them. RefreshGeometry has to
 * come first: it stores the bounds and anchors on which drawing, hit testing and dragging rest. A
 * press goes through HitTest, whose handle index the rest of the drag uses. TransformAt then turns
 * a pointer position into a matrix and shift, for the live figure, the band and the final command
 * alike. Bounds and drag points count rows from the bottom, anchors and the submitted record from
 * the top.
 */
#include "views/canvas/SelTracker.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/CmdCalls.h"
#include "views/selection/HandleHints.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "views/frame/ViewFrame.h"

namespace {

constexpr int32_t kResizeCommand = 293;
constexpr int32_t kRotateCommand = 301;
constexpr int32_t kSkewCommand = 302;
// The upper half of a hit code tells the handle's group; OnButtonDown refuses a hit with zero
// there.
constexpr uint32_t kGroupMask = 0xFFFF0000;
constexpr UINT kSizeStatusId = 5397;
constexpr UINT kResizeFigureId = 5404;
constexpr UINT kSkewFigureId = 5406;
constexpr uint32_t kResizeIcon = 432;
constexpr uint32_t kRotateIcon = 430;
constexpr uint32_t kSkewIcon = 431;
constexpr uint32_t kNoSelectionIcon = 420;


// The resource string must expect two doubles, in this order.
String Formatted(UINT id, double first, double second) {
  String format, text;
  format.LoadString(id);
  text.Format(format.c_str(), first, second);
  return text;
}

// Positions number a 3 by 3 grid row by row from the top left: position 5 is column 2, row 1. They
// must stay within 0 to 8, because column and row index three-element arrays.
uint32_t Column(const HandleRecord& handle) { return handle.position % 3; }
uint32_t Row(const HandleRecord& handle) { return handle.position / 3; }

// One key of the mask is enough; a mask of 0 turns the modifier off.
bool Held(uint32_t keys, uint32_t mask) { return (keys & mask) != 0; }

// The square's near edge on one axis for a column or row 0, 1 or 2.
int32_t SquareStart(uint32_t index, int32_t anchor, int32_t pixel) {
  // The square stays outside the selection at both ends and is centred on the pixel in the middle.
  // With the anchor at 100 and a pixel 4 wide, the starts are 84, 94 and 104.
  if (index == 0) return anchor - SelTracker::kHandleSize;
  if (index == 1) return anchor + pixel / 2 - SelTracker::kHandleSize / 2;
  return anchor + pixel;
}

}  // namespace

// Each tracker works on its own copy of the handle table, since the hidden flag changes with the
// mode. Any mode other than kModeDeform counts as resize.
SelTracker::SelTracker(uint32_t mode) : m_handles(HandleTable()), m_mode(mode == kModeDeform ? 1 : 0) {
  for (HandleRecord& handle : m_handles) {
    const uint32_t hidden = m_mode == kModeResize ? HandleRecord::kDeformGroup : HandleRecord::kResizeGroup;
    if (handle.flags & hidden) handle.flags |= HandleRecord::kHidden;
  }
}

void SelTracker::SetMode(uint32_t mode, HWND canvas, const ViewZoom& view) {
  m_mode = mode == kModeDeform ? 1 : 0;
  const uint32_t shown = m_mode == kModeResize ? HandleRecord::kResizeGroup : HandleRecord::kDeformGroup;
  for (HandleRecord& handle : m_handles) {
    if (handle.flags & shown) {
      handle.flags &= ~HandleRecord::kHidden;
    } else {
      handle.flags |= HandleRecord::kHidden;
    }
  }
  // Squares just hidden need the repaint as much as those just shown, so this covers both groups.
  InvalidateHandles(canvas, view);
}

// The rectangle is stored in three forms: whole pixels for the status text, fixed-point bounds
// with rows from the bottom for the drag, and anchors for the squares. In an image 100 high, rows
// 10 to 30 become y0 = 70 and y1 = 90, so y1 is the upper edge. Widening to 64 bits before scaling
// keeps the products from overflowing.
void SelTracker::RefreshGeometry(const RECT& bounds, POINT position, int32_t imageHeight) {
  m_geometryValid = 1;
  m_pixelBounds = bounds;
  m_position = position;
  m_bounds = {int64_t{bounds.left} * kFixedOne, int64_t{imageHeight - bounds.bottom} * kFixedOne,
              int64_t{bounds.right} * kFixedOne, int64_t{imageHeight - bounds.top} * kFixedOne};
  // Anchors count rows from the top; the far column and row sit on the last pixel.
  const int64_t columns[3] = {int64_t{bounds.left} * kFixedOne, int64_t{bounds.left + bounds.right} * kFixedOne / 2,
                              int64_t{bounds.right} * kFixedOne - kFixedOne};
  const int64_t rows[3] = {int64_t{bounds.top} * kFixedOne, int64_t{bounds.top + bounds.bottom} * kFixedOne / 2,
                           int64_t{bounds.bottom} * kFixedOne - kFixedOne};
  for (size_t i = 0; i < m_handles.size(); ++i) m_anchors[i] = {columns[Column(m_handles[i])], rows[Row(m_handles[i])]};
}

// The anchor is the near corner of an image pixel, so the square also needs that pixel's size on
// the canvas. It is the distance to the mapped next pixel, which follows the zoom and its
// rounding.
RECT SelTracker::HandleSquare(size_t handle, const ViewZoom& view) const {
  const FixedPoint anchor = m_anchors[handle];
  const AxisMapping horizontal = view.Horizontal();
  const AxisMapping vertical = view.Vertical();
  const int32_t x = horizontal.ImageToClientFine(static_cast<int32_t>(anchor.x));
  const int32_t y = vertical.ImageToClientFine(static_cast<int32_t>(anchor.y));
  const int32_t w = horizontal.ImageToClientFine(static_cast<int32_t>(anchor.x + kFixedOne)) - x;
  const int32_t h = vertical.ImageToClientFine(static_cast<int32_t>(anchor.y + kFixedOne)) - y;
  const int32_t left = SquareStart(Column(m_handles[handle]), x, w);
  const int32_t top = SquareStart(Row(m_handles[handle]), y, h);
  return {left, top, left + kHandleSize, top + kHandleSize};
}

void SelTracker::DrawHandles(HDC dc, const ViewZoom& view, ViewFrame& frame) const {
  if (!IsVisible()) return;
  for (size_t i = 0; i < m_handles.size(); ++i) {
    if (m_handles[i].flags & HandleRecord::kHidden) continue;
    const RECT square = HandleSquare(i, view);
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof(params);
    params.hdcDst = dc;
    params.x = square.left;
    params.y = square.top;
    params.rgbBk = CLR_NONE;
    params.rgbFg = CLR_NONE;
    params.fStyle = ILD_ROP;
    params.dwRop = SRCINVERT;
    frame.DrawGlyph(params, m_handles[i].image);
  }
}

// While a handle is held its code is returned without looking at the point, so the index stays put
// even when the pointer runs off the square. Otherwise the search rewrites m_handleIndex, to -1
// when nothing is hit. Where squares overlap, the earlier handle in the table wins.
uint32_t SelTracker::HitTest(POINT client, const ViewZoom& view, bool insideBody) {
  if (m_state == kHandlePressed || m_state == kHandleDragged) return m_handles[static_cast<size_t>(m_handleIndex)].hit;
  if (m_state == kBodyPressed) return kHitBody;
  if (m_state == kBodyMoved) return kHitBodyMoving;
  uint32_t hit = 0;
  m_handleIndex = -1;
  if (IsVisible()) {
    for (size_t i = 0; i < m_handles.size(); ++i) {
      const HandleRecord& handle = m_handles[i];
      if (handle.flags & (HandleRecord::kHidden | HandleRecord::kNeverHit)) continue;
      const RECT square = HandleSquare(i, view);
      if (PtInRect(&square, client)) {
        m_handleIndex = static_cast<int32_t>(i);
        hit = handle.hit;
        break;
      }
    }
  }
  return insideBody ? hit + kHitBody : hit;
}

bool SelTracker::OnButtonDown(POINT client, const ViewZoom& view) {
  if (m_state != kIdle || !IsVisible()) return false;
  // HitTest must run before the index is read, because it sets it. Passing false for the body
  // leaves a handle as the only thing that can be hit.
  if ((HitTest(client, view, false) & kGroupMask) == 0 || m_handleIndex < 0) return false;
  const HandleRecord& handle = m_handles[static_cast<size_t>(m_handleIndex)];
  m_state = kHandlePressed;
  m_pressClient = client;
  m_pressFixed = ToFixed(client, view);
  // The handle's own edge, not the click point, follows the pointer.
  m_grabOffset = {};
  // A middle column or row has no edge on that axis, so its offset stays 0. If the left edge is at
  // 10 and the press at 8, the offset is 2, and a pointer at 5 later puts the edge at 7.
  if (Column(handle) != 1) m_grabOffset.x = (Column(handle) == 0 ? m_bounds.x0 : m_bounds.x1) - m_pressFixed.x;
  // Row 0 is the top, which is y1 because the bounds count from the bottom.
  if (Row(handle) != 1) m_grabOffset.y = (Row(handle) == 0 ? m_bounds.y1 : m_bounds.y0) - m_pressFixed.y;
  return true;
}

bool SelTracker::OnMouseMove(POINT client, uint32_t keys, const ViewZoom& view, ViewFrame* frame) {
  if (m_state == kHandlePressed) {
    // A press at 100 tolerates 98 to 101 on each axis; 102 starts the drag. Once started, coming
    // back to the press point does not undo it.
    const bool still = client.x >= m_pressClient.x - 2 && client.x < m_pressClient.x + 2 &&
                       client.y >= m_pressClient.y - 2 && client.y < m_pressClient.y + 2;
    if (still) return true;
    m_state = kHandleDragged;
  }
  if (m_state != kHandleDragged) return false;
  // Without a frame the live figure is skipped, but the drag goes on.
  if (frame) {
    const FixedPoint point = ToFixed(client, view);
    const Transform transform = TransformAt({point.x + m_grabOffset.x, point.y + m_grabOffset.y}, keys);
    frame->SetToolText(transform.figure, transform.icon);
  }
  return true;
}

bool SelTracker::OnButtonUp(POINT client, uint32_t keys, const ViewZoom& view, bool cancelled,
                            DocCommandProcessor& processor, int32_t documentId, const ColorValue& fill, HWND canvas) {
  if (m_state == kHandlePressed) {
    m_state = kIdle;
    SetMode(m_mode ^ 1, canvas, view);
    return true;
  }
  if (m_state != kHandleDragged) return false;
  // The state is idle before the command runs. TransformAt can still be called, since it reads the
  // handle index and press points, which stay as they were.
  m_state = kIdle;
  if (cancelled) return true;
  const FixedPoint pressed = ToFixed(client, view);
  const Transform transform = TransformAt({pressed.x + m_grabOffset.x, pressed.y + m_grabOffset.y}, keys);
  const uint32_t pixelsToo = Held(keys, Preferences().Selection_Dragging_SelOnlyModifier) ? 0 : 1;
  TransformSelection(processor, transform.code, documentId, pixelsToo, &transform.state, &fill);
  return true;
}

// The drag's matrix with rows counted down, as the selection's pixels have
// them: the same turn or slant on the screen.
static Matrix2D RowsCountedDown(const Matrix2D& upward) {
  // Flipping the y axis on both input and output changes the sign of the off-diagonal terms and of
  // the vertical offset, not of the scales. With a horizontal shear of 0.5, a point one row up
  // moves right by 0.5; counted down its y is -1, so the term must be -0.5.
  Matrix2D downward = upward;
  downward.m[0][1] = -upward.m[0][1];
  downward.m[1][0] = -upward.m[1][0];
  downward.m[1][2] = -upward.m[1][2];
  return downward;
}

// Each call starts from the stored bounds, not from the result of the previous move, so rounding
// does not build up during a drag. A handle must have been hit: an index of -1 would read outside
// the array.
SelTracker::Transform SelTracker::TransformAt(FixedPoint point, uint32_t keys) const {
  const FrameSettings& prefs = Preferences();
  const HandleRecord& handle = m_handles[static_cast<size_t>(m_handleIndex)];
  const uint32_t group = handle.hit & kGroupMask;
  Transform result{};
  if (group == kHitResize) {
    const ResizeResult resize =
        ResizeBounds(m_bounds, handle.position, point, Held(keys, prefs.Selection_Handles_Modifiers_Resize_AroundCenter),
                     Held(keys, prefs.Selection_Handles_Modifiers_Resize_NonProportion));
    result.upward.SetScale(resize.scaleX, resize.scaleY);
    // The shift is in pixels with y upward, while the target counts down and so subtracts it:
    // position (40, 60) and shift (3, 5) give (43, 55).
    result.shift = {resize.shiftX, resize.shiftY};
    result.code = kResizeCommand;
    result.figure = Formatted(kResizeFigureId, resize.scaleX, resize.scaleY);
    result.icon = kResizeIcon;
  } else if (group == kHitRotate) {
    // The turn is measured from the corrected press point, so an unmoved pointer means no turn.
    // The shift stays zero here.
    const FixedPoint grab{m_pressFixed.x + m_grabOffset.x, m_pressFixed.y + m_grabOffset.y};
    const double angle = RotationAngle(m_bounds, grab, point,
                                       Held(keys, prefs.Selection_Handles_Modifiers_Rotate_Constrain),
                                       static_cast<int32_t>(prefs.Selection_Handles_Rotate_ConstrainAngle));
    result.upward.SetRotation(angle);
    result.code = kRotateCommand;
    result.figure = AngleFigure(angle);
    result.icon = kRotateIcon;
  } else {
    const SkewResult skew =
        SkewBounds(m_bounds, handle.position, point, Held(keys, prefs.Selection_Handles_Modifiers_Skew_AroundCenter));
    result.upward.SetShear(skew.shearX, skew.shearY);
    result.shift = {skew.shiftX, skew.shiftY};
    result.code = kSkewCommand;
    result.figure = Formatted(kSkewFigureId, skew.shearX, skew.shearY);
    result.icon = kSkewIcon;
  }
  // A resize or skew moves the selection by the shift of its centre.
  result.state.target = {m_position.x + result.shift.x, m_position.y - result.shift.y};
  result.state.transform = RowsCountedDown(result.upward);
  return result;
}

bool SelTracker::BuildPreviewOutline(POINT client, uint32_t keys, const ViewZoom& view, OutlinePath& band) const {
  // Cleared before the check, so that without a held handle the caller gets an empty band instead
  // of the last one.
  band.Points().Clear();
  if ((m_state != kHandlePressed && m_state != kHandleDragged) || m_handleIndex < 0) return false;
  const FixedPoint point = ToFixed(client, view);
  const Transform transform = TransformAt({point.x + m_grabOffset.x, point.y + m_grabOffset.y}, keys);
  const double centreX = static_cast<double>(m_bounds.x0 + m_bounds.x1) / 2.0;
  const double centreY = static_cast<double>(m_bounds.y0 + m_bounds.y1) / 2.0;
  // The path is in fixed point, the shift in pixels. With x from 10 to 30, a scale of 2 and a
  // shift of 10, the edges become (10 - 20) * 2 + 20 + 10 = 10 and 50: the left edge stays.
  const double shiftX = transform.shift.x * kFixedOne;
  const double shiftY = transform.shift.y * kFixedOne;
  const FixedPoint corners[4] = {{m_bounds.x0, m_bounds.y1}, {m_bounds.x0, m_bounds.y0}, {m_bounds.x1, m_bounds.y0},
                                 {m_bounds.x1, m_bounds.y1}};
  // A wild skew must not overflow the path's 32-bit points.
  auto toPath = [](double value) {
    return static_cast<int32_t>(std::clamp(std::round(value), double{INT32_MIN}, double{INT32_MAX}));
  };
  POINT moved[4]{};
  for (size_t i = 0; i < 4; ++i) {
    const PointD p = transform.upward.TransformPoint(
        {static_cast<double>(corners[i].x) - centreX, static_cast<double>(corners[i].y) - centreY});
    moved[i] = {toPath(p.x + centreX + shiftX), toPath(p.y + centreY + shiftY)};
  }
  // The remainder joins the fourth corner back to the first and closes the rectangle.
  for (size_t i = 0; i < 4; ++i) {
    const POINT& to = moved[(i + 1) % 4];
    if (band.AddLine(moved[i].x, moved[i].y, to.x, to.y) != kStatusOk) return false;
  }
  return true;
}

void SelTracker::ShowSizeStatus(ViewFrame& frame, uint32_t icon) const {
  if (!m_geometryValid) {
    frame.SetToolText(String(), kNoSelectionIcon);
    return;
  }
  const RECT& b = m_pixelBounds;
  const int32_t width = b.right - b.left;
  const int32_t height = b.bottom - b.top;
  String format, text;
  format.LoadString(kSizeStatusId);
  // Right and bottom are exclusive, hence the - 1: bounds 10, 20, 30, 25 show pixels 10, 20 to 29,
  // 24, size 20 by 5 and aspect 4. An empty height shows 0 instead of dividing by it.
  text.Format(format.c_str(), static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right - 1),
              static_cast<int>(b.bottom - 1), static_cast<int>(width), static_cast<int>(height),
              height > 0 ? static_cast<double>(width) / height : 0.0);
  frame.SetToolText(text, icon);
}

// Rows come out counted from the bottom, to match m_bounds and not the anchors.
FixedPoint SelTracker::ToFixed(POINT client, const ViewZoom& view) const {
  return {view.Horizontal().ClientToImageFine(client.x), view.Vertical().ClientToImageFineBottomUp(client.y)};
}

// The squares come from the current anchors. To remove handles at their old place, call this
// before RefreshGeometry or ClearGeometry, after which that place is lost.
void SelTracker::InvalidateHandles(HWND canvas, const ViewZoom& view) const {
  if (!canvas || !m_geometryValid) return;
  for (size_t i = 0; i < m_handles.size(); ++i) {
    const RECT square = HandleSquare(i, view);
    InvalidateRect(canvas, &square, FALSE);
  }
}

bool SelTracker::GetCursor(uint32_t hit, HCURSOR* cursor) const {
  if (hit == 0 || !cursor) return false;
  // Handles are tried before the body, so a handle lying over the selection shows its own cursor.
  const uint32_t group = hit & 0xFF0000;
  if (group >= kHitResize && group <= kHitSkew && IsVisible()) {
    for (const HandleRecord& handle : HandleTable()) {
      if (handle.hit != (hit & 0xFFFFFF)) continue;
      *cursor = LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(WORD(handle.cursor)));
      return true;
    }
  }
  if ((hit & kHitBody) == 0) return false;
  // A null cursor with a true result is a real answer: setting it removes the pointer from the
  // screen.
  const bool hide = m_state == kBodyMoved && Preferences().Selection_HideMouseWhileDragging != 0;
  *cursor = hide ? HCURSOR() : LoadCursorA(HINSTANCE(), IDC_SIZEALL);
  return true;
}

// The modifiers are read at each call, so a changed preference shows in the next hint.
String SelTracker::HandleHint(uint32_t hit) {
  const FrameSettings& prefs = Preferences();
  HintModifiers keys;
  keys.resizeAroundCentre = prefs.Selection_Handles_Modifiers_Resize_AroundCenter;
  keys.nonProportional = prefs.Selection_Handles_Modifiers_Resize_NonProportion;
  keys.constrainRotation = prefs.Selection_Handles_Modifiers_Rotate_Constrain;
  keys.skewAroundCentre = prefs.Selection_Handles_Modifiers_Skew_AroundCenter;
  keys.selectionOnly = prefs.Selection_Dragging_SelOnlyModifier;
  return FormatHandleHint(hit, keys);
}
