// The mixin of windows that drag things: finds the drop target under the
// pointer and hands it what is dragged, by a drop or through a drop menu.
#pragma once

#include <vector>

#include "framework/core/base/RefObject.h"
#include "platform/menus.h"

// The base of what a drag carries (colours, frames, layers).
class DragPayload : public RefObject {};

using DragPayloads = std::vector<DragPayload*>;

class DragSource {
 public:
  static constexpr int kModeDrop = 0;
  static constexpr int kModeMenu = 1;

  DragSource() = default;
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;
  // Releases every payload.
  virtual ~DragSource();

  virtual int Drop(DragSource* source, int x, int y, UINT keyState, int mode, const DragPayloads& payloads);
  virtual void BuildDropMenu(DragSource* source, int x, int y, UINT keyState, int mode, const DragPayloads& payloads,
                             HMENU menu);
  virtual int DropMenuCommand(DragSource* source, int x, int y, UINT keyState, int mode, const DragPayloads& payloads,
                              HMENU menu, UINT command);
  virtual HCURSOR GetCursor();
  // The drag-source object that stands for the window, or null.
  virtual DragSource* TargetObject(HWND window);

  // Holds a reference until the drag is tracked.
  void AddPayload(DragPayload* payload);
  const DragPayloads& Payloads() const { return m_payloads; }
  // Hands the payloads to the target under the screen point (mode 0: a drop,
  // mode 1: its drop menu) and empties them in every case; 0 without a target.
  int Track(HWND sourceWindow, int x, int y, UINT keyState, int mode);

 private:
  void ReleasePayloads();

  DragPayloads m_payloads;
};
