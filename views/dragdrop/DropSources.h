// The drag protocol of colours, frames and layers between the program's own
// windows. A control mixes in the class of each kind it exchanges: the same
// object is the drag source and, through the framework's drop operations,
// the drop target. The source keeps the capture and tracks the state under
// the pointer; the payloads are its own and die when the drop returns.
#pragma once

#include <cstdint>

#include "framework/controls/dragging/DragSource.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/Doc.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/pixels/ColorValue.h"
#include "platform/window.h"

class Window;

class ColorDragPayload : public DragPayload {
 public:
  // Black, 8 bits a channel, until the source copies its colour in.
  ColorValue color = ColorValue::From32(0, ColorType::Rgba8);
};

// The dragged frames or layers, copied from the source document, and what
// was copied.
class FrameDragPayload : public DragPayload {
 public:
  RefPtr<DocData> data;
  FrameLayerSelection selection;
};

class LayerDragPayload : public DragPayload {
 public:
  RefPtr<DocData> data;
  FrameLayerSelection selection;
};

// Drag states: the low 16 bits the state, kDragCopy the copy variant.
constexpr uint32_t kDragOverSource = 0;
constexpr uint32_t kDragRefused = 1;
constexpr uint32_t kDragOutsideSource = 2;
constexpr uint32_t kDragOverFirstKind = 3;
constexpr uint32_t kDragOverSecondKind = 4;
constexpr uint32_t kDragCopy = 0x10000;

// Cursor resources of the move and the copy.
constexpr uint32_t kDragMoveCursor = 28021;
constexpr uint32_t kDragCopyCursor = 28022;
// The system's "no" cursor.
constexpr uint32_t kDragRefusedCursor = 32648;

// The drag word: the button that ends the drag and the kind of source.
constexpr uint32_t kDragSourcePalette = 0;
constexpr uint32_t kDragSourceSwatch = 1;
constexpr uint32_t kDragSourceCylinder = 2;
constexpr uint32_t kDragSourceReel = 3;
constexpr uint32_t kDragSourceLayerList = 4;
constexpr int DragWord(int button, uint32_t source) { return static_cast<int>(source << 16) | (button & 0xFFFF); }

class DropSourceBase : public DragSource {
 public:
  // 1 while the source holds the capture, else 0; sets the drag state.
  int TrackState(HWND source, int screenX, int screenY);
  uint32_t DragState() const { return m_state; }
  // The arrow (null) where no other cursor belongs.
  HCURSOR GetDragCursor(HWND source) const;
  // Which cursor that is: 0 the arrow, kDragRefusedCursor or a resource id.
  uint32_t DragCursorId(HWND source) const;
  // The window's drop interface of this kind: its window object, when the
  // window has the kind's property and the object takes part in it.
  DragSource* TargetObject(HWND window) override;

 protected:
  explicit DropSourceBase(const char* property) : m_property(property) {}

  // The state over another window that has the kind's property.
  virtual uint32_t StateOver(HWND target, int value, POINT screen) = 0;
  // The cursor resource of a state beyond the refusals.
  virtual uint32_t CursorOf(uint32_t state) const = 0;
  // The object's drag source of this kind, null when it takes no part in
  // it; a window that takes several kinds has one for each.
  virtual DragSource* OfKind(Window* object) const = 0;

 private:
  const char* m_property;
  uint32_t m_state = kDragOverSource;
};

class DropColorSource : public DropSourceBase {
 public:
  DropColorSource();
  // A palette list answers whether an item lies at its client point.
  virtual bool HasColorItemAt(POINT) { return false; }

 protected:
  uint32_t StateOver(HWND target, int value, POINT screen) override;
  uint32_t CursorOf(uint32_t state) const override;
  DragSource* OfKind(Window* object) const override;
};

class DropFrameSource : public DropSourceBase {
 public:
  DropFrameSource();
  // The document whose frames a reel shows; null elsewhere.
  virtual Doc* FramesDocument() { return nullptr; }

 protected:
  uint32_t StateOver(HWND target, int value, POINT screen) override;
  uint32_t CursorOf(uint32_t state) const override;
  DragSource* OfKind(Window* object) const override;
};

class DropLayerSource : public DropSourceBase {
 public:
  DropLayerSource();

 protected:
  uint32_t StateOver(HWND target, int value, POINT screen) override;
  uint32_t CursorOf(uint32_t state) const override;
  DragSource* OfKind(Window* object) const override;
};
