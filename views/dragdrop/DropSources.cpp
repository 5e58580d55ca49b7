/*
 * Tracks a drag between the program's windows: what the pointer is over, which cursor that calls
 * for and which object would take the drop. TrackState finds the window under the pointer, reads
 * its property for the drag's kind and lets StateOver turn the value into the stored state, which
 * DragCursorId and CursorOf map to a cursor. TargetObject goes from a window handle to its drop
 * object through OfKind. The colour, frame and layer classes supply the property and these three
 * overrides.
 */
#include "views/dragdrop/DropSources.h"

#include "app/preferences/FrameSettings.h"
#include "framework/core/windows/Window.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/resources.h"
#include "views/dragdrop/DropTargets.h"

namespace {

bool InClientArea(HWND window, POINT screen) {
  RECT client{};
  if (!GetClientRect(window, &client)) return false;
  POINT point = screen;
  ScreenToClient(window, &point);
  return PtInRect(&client, point) != FALSE;
}

}  // namespace

int DropSourceBase::TrackState(HWND source, int screenX, int screenY) {
  const POINT screen{screenX, screenY};
  // Without the capture no other window is looked up, so just the source's own two states are
  // possible.
  if (GetCapture() != source) {
    m_state = InClientArea(source, screen) ? kDragOverSource : kDragOutsideSource;
    return 0;
  }
  const HWND target = FindDropWindow(screen, source);
  if (target == source) {
    // FindDropWindow goes by the window rectangle and this test by the client area, so the
    // source's own border and scroll bars count as outside.
    m_state = InClientArea(source, screen) ? kDragOverSource : kDragOutsideSource;
    return 1;
  }
  m_state = StateOver(target, DropTargetValue(target, m_property), screen);
  // The 1 says that the capture is held, not that the target accepts; a refusal shows in the state
  // alone.
  return 1;
}

uint32_t DropSourceBase::DragCursorId(HWND source) const {
  if (GetCapture() != source || m_state == kDragOverSource) return 0;
  if (m_state == kDragRefused || m_state == kDragOutsideSource) return kDragRefusedCursor;
  return CursorOf(m_state);
}

HCURSOR DropSourceBase::GetDragCursor(HWND source) const {
  const uint32_t cursor = DragCursorId(source);
  if (cursor == 0) return HCURSOR();
  // The refusal is a predefined system cursor, which LoadCursorA takes with a null instance.
  if (cursor == kDragRefusedCursor) return LoadCursorA(HINSTANCE(), IDC_NO);
  return LoadModuleCursor(cursor);
}

DragSource* DropSourceBase::TargetObject(HWND window) {
  const int value = DropTargetValue(window, m_property);
  // A null window ends here too, since its property value reads as 0.
  if (value != 1 && value != 2) return nullptr;
  // Only a window of a class with the framework's procedure, or one the
  // framework subclassed, keeps its object in its user data; a property
  // alone proves nothing about what the data holds. The class decides for
  // its own windows, since a tooltip's relay may sit in front.
  const auto framework = reinterpret_cast<LONG_PTR>(&Window::CommonWndProc);
  if (static_cast<LONG_PTR>(GetClassLongPtrA(window, GCLP_WNDPROC)) != framework &&
      GetWindowLongPtrA(window, GWLP_WNDPROC) != framework) {
    return nullptr;
  }
  Window* object = Window::FromHandle(window);
  if (!object || object->GetHandle() != window) return nullptr;
  return OfKind(object);
}

DropColorSource::DropColorSource() : DropSourceBase(kDropColorProperty) {}

uint32_t DropColorSource::StateOver(HWND target, int value, POINT screen) {
  if (value == 1) return kDragOverFirstKind;
  if (value != 2) return kDragRefused;
  auto* list = dynamic_cast<DropColorSource*>(TargetObject(target));
  POINT client = screen;
  ScreenToClient(target, &client);
  // An item under the pointer gives the plain state and the move cursor. Empty space, or a list
  // whose object cannot be reached, gives the copy variant and the copy cursor.
  return list && list->HasColorItemAt(client) ? kDragOverSecondKind : (kDragOverSecondKind | kDragCopy);
}

uint32_t DropColorSource::CursorOf(uint32_t state) const {
  if (state == kDragOverFirstKind || state == kDragOverSecondKind) return kDragMoveCursor;
  if (state == (kDragOverSecondKind | kDragCopy)) return kDragCopyCursor;
  return 0;
}

DragSource* DropColorSource::OfKind(Window* object) const { return dynamic_cast<DropColorSource*>(object); }

DropFrameSource::DropFrameSource() : DropSourceBase(kDropFrameProperty) {}

uint32_t DropFrameSource::StateOver(HWND target, int value, POINT) {
  if (value == 2) return kDragOverSecondKind;
  if (value != 1) return kDragRefused;
  auto* reel = dynamic_cast<DropFrameSource*>(TargetObject(target));
  // Frames are copied between reels only when the documents differ and the preference allows it.
  // In the same reel's document, or when the target's object cannot be reached, the state is a
  // move.
  if (reel && reel->FramesDocument() != FramesDocument() && Preferences().CtlReel_CopyBetweenDifferentReels) {
    return kDragOverFirstKind | kDragCopy;
  }
  return kDragOverFirstKind;
}

uint32_t DropFrameSource::CursorOf(uint32_t state) const {
  if (state == kDragOverFirstKind) return kDragMoveCursor;
  // The workspace state carries no copy bit, yet it shows the copy cursor as well.
  if (state == (kDragOverFirstKind | kDragCopy) || state == kDragOverSecondKind) return kDragCopyCursor;
  return 0;
}

DragSource* DropFrameSource::OfKind(Window* object) const { return dynamic_cast<DropFrameSource*>(object); }

DropLayerSource::DropLayerSource() : DropSourceBase(kDropLayerProperty) {}

uint32_t DropLayerSource::StateOver(HWND, int value, POINT) {
  // The property value alone decides here: layers have no copy variant, and the target's object is
  // not consulted.
  if (value == 1) return kDragOverFirstKind;
  if (value == 2) return kDragOverSecondKind;
  return kDragRefused;
}

uint32_t DropLayerSource::CursorOf(uint32_t state) const {
  if (state == kDragOverFirstKind) return kDragMoveCursor;
  if (state == kDragOverSecondKind) return kDragCopyCursor;
  return 0;
}

DragSource* DropLayerSource::OfKind(Window* object) const { return dynamic_cast<DropLayerSource*>(object); }
