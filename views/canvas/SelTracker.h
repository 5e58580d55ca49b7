// The canvas's selection handles: which group shows, where each handle sits
// around the selection at the view's zoom, what a point hits, and the
// press-drag-release of a handle that ends in one resize, rotate or skew
// command. A press and release without a drag switches the handle group.
#pragma once

#include <array>
#include <cstdint>

#include "imaging/document/OutlinePath.h"
#include "imaging/pixels/ColorValue.h"
#include "operations/params/SelectionParams.h"
#include "platform/types.h"
#include "views/render/ViewZoom.h"
#include "views/selection/SelectionTransform.h"

class DocCommandProcessor;
class ViewFrame;

class SelTracker {
 public:
  enum State : uint32_t { kIdle = 0, kHandlePressed = 1, kHandleDragged = 2, kBodyPressed = 3, kBodyMoved = 4 };
  static constexpr uint32_t kModeResize = 0;
  static constexpr uint32_t kModeDeform = 1;
  static constexpr int32_t kHandleSize = 16;

  // mode: the user's "Selection.Handles.CurrentDeformMode".
  explicit SelTracker(uint32_t mode);
  virtual ~SelTracker() = default;

  uint32_t GetMode() const { return m_mode; }
  // Shows the group of the mode and hides the other; with a canvas, the
  // squares of both groups are repainted.
  void SetMode(uint32_t mode, HWND canvas, const ViewZoom& view);
  // The selection's bounding rectangle in image pixels (rows from the top,
  // right and bottom excluded) in an image of the height, and its position
  // (offsets, rows from the top), where a transform's target starts.
  void RefreshGeometry(const RECT& bounds, POINT position, int32_t imageHeight);
  // The canvas's copy of "View.SelectionGrab.Show".
  void SetShown(bool shown) { m_visible = shown ? 1 : 0; }
  bool IsVisible() const { return m_visible && m_geometryValid && HasHandles(m_bounds); }
  State GetState() const { return m_state; }

  // Where the handle's square sits on the canvas, shown or hidden.
  RECT HandleSquare(size_t handle, const ViewZoom& view) const;
  // Every shown handle's glyph from the frame's handle list in XOR, so that
  // drawing them twice takes them away.
  void DrawHandles(HDC dc, const ViewZoom& view, ViewFrame& frame) const;
  // A handle's hit code, kHitBody added when insideBody; during a drag the
  // dragged handle's code.
  uint32_t HitTest(POINT client, const ViewZoom& view, bool insideBody);

  // The cursor of a hit: the handle's own, or the four arrows over the
  // body (none while a move hides the mouse); false for no hit.
  bool GetCursor(uint32_t hit, HCURSOR* cursor) const;
  // The modifier keys that change a drag of the hit's handle, as the status
  // bar explains them; empty for the centre mark and for no handle.
  static String HandleHint(uint32_t hit);

  // Left button on a shown handle; false when not taken.
  bool OnButtonDown(POINT client, const ViewZoom& view);
  // A handle drag writes its live figure into the frame's tool pane.
  bool OnMouseMove(POINT client, uint32_t keys, const ViewZoom& view, ViewFrame* frame);
  // After a drag the transform is submitted to the processor for the
  // document (unless the drag was cancelled): pixels too, unless a key of
  // "Selection.Dragging.SelOnlyModifier" is held. fill is the colour the
  // lifted pixels leave.
  bool OnButtonUp(POINT client, uint32_t keys, const ViewZoom& view, bool cancelled, DocCommandProcessor& processor,
                  int32_t documentId, const ColorValue& fill, HWND canvas);

  // The command (293, 301 or 302) and record of the dragged handle at the
  // point, with its live figure and the figure's icon. The record counts
  // rows down as the selection's pixels do; the drag and the band count up.
  struct Transform {
    int32_t code;
    SelTransformState state;
    Matrix2D upward;
    // The centre's, in pixels.
    PointD shift;
    String figure;
    uint32_t icon;
  };
  Transform TransformAt(FixedPoint point, uint32_t keys) const;
  // The rubber band of the held handle at the point: the selection's
  // rectangle as the drag's record would transform it about its centre, in
  // image coordinates (rows from the bottom, 18.14); false without a handle.
  bool BuildPreviewOutline(POINT client, uint32_t keys, const ViewZoom& view, OutlinePath& band) const;
  // The selection's first and last pixel, its size and aspect in the tool
  // pane with the icon; an empty text with the no-selection icon without one.
  void ShowSizeStatus(ViewFrame& frame, uint32_t icon) const;
  void ClearGeometry() { m_geometryValid = 0; }
  // The squares of every handle are repainted.
  void InvalidateHandles(HWND canvas, const ViewZoom& view) const;

 private:
  FixedPoint ToFixed(POINT client, const ViewZoom& view) const;

  std::array<HandleRecord, 17> m_handles;
  std::array<FixedPoint, 17> m_anchors{};
  uint32_t m_visible = 1;
  uint32_t m_geometryValid = 0;
  int32_t m_handleIndex = -1;
  State m_state = kIdle;
  FixedPoint m_pressFixed;
  FixedPoint m_grabOffset;
  POINT m_pressClient{};
  POINT m_position{};
  // Rows from the bottom.
  FixedBounds m_bounds;
  RECT m_pixelBounds{};
  uint32_t m_mode;
};
