/*
 * Finds the window under the end of a drag and passes it the collected payloads. AddPayload
 * gathers references, and Track asks TargetObject for the objects behind both windows, calls Drop
 * or opens the target's drop menu, then releases the payloads. The virtual defaults do nothing, so
 * a derived class overrides what it needs.
 */
#include "framework/controls/dragging/DragSource.h"

#include "platform/window.h"

DragSource::~DragSource() { ReleasePayloads(); }

int DragSource::Drop(DragSource*, int, int, UINT, int, const DragPayloads&) { return 0; }

void DragSource::BuildDropMenu(DragSource*, int, int, UINT, int, const DragPayloads&, HMENU) {}

int DragSource::DropMenuCommand(DragSource*, int, int, UINT, int, const DragPayloads&, HMENU, UINT) { return 0; }

HCURSOR DragSource::GetCursor() { return HCURSOR(); }

DragSource* DragSource::TargetObject(HWND) { return nullptr; }

void DragSource::AddPayload(DragPayload* payload) {
  payload->AddRef();
  m_payloads.push_back(payload);
}

void DragSource::ReleasePayloads() {
  for (DragPayload* payload : m_payloads) {
    payload->Release();
  }
  m_payloads.clear();
}

int DragSource::Track(HWND sourceWindow, int x, int y, UINT keyState, int mode) {
  const POINT screen{x, y};
  RECT sourceRect{};
  GetWindowRect(sourceWindow, &sourceRect);
  // A point inside the source's rectangle counts as the source, even where another window covers
  // it.
  const HWND target = PtInRect(&sourceRect, screen) ? sourceWindow : WindowFromPoint(screen);
  int result = 0;
  POINT client = screen;
  RECT clientRect{};
  if (target && ScreenToClient(target, &client) && GetClientRect(target, &clientRect) &&
      PtInRect(&clientRect, client)) {
    DragSource* targetObject = TargetObject(target);
    DragSource* sourceObject = TargetObject(sourceWindow);
    if (targetObject) {
      // The low 16 bits choose the mode, so 0x10001 means the menu, and the target still gets the
      // full value.
      if ((mode & 0xFFFF) == kModeDrop) {
        result = targetObject->Drop(sourceObject, client.x, client.y, keyState, mode, m_payloads);
      } else if ((mode & 0xFFFF) == kModeMenu) {
        const HMENU menu = CreatePopupMenu();
        targetObject->BuildDropMenu(sourceObject, client.x, client.y, keyState, mode, m_payloads, menu);
        const UINT command = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, target, nullptr));
        if (command) {
          result = targetObject->DropMenuCommand(sourceObject, client.x, client.y, keyState, mode, m_payloads, menu,
                                                 command);
        }
        DestroyMenu(menu);
      }
    }
  }
  // Runs without a target too, so nothing carries over into the next drag.
  ReleasePayloads();
  return result;
}
