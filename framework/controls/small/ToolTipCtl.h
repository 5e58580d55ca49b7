// A wrapper of the common tooltip window. With custom drawing on, its owner
// paints it through NM_CUSTOMDRAW; it deletes its tools when it goes.
#pragma once

#include "framework/core/windows/SubclassWindow.h"

class ToolTipCtl : public SubclassWindow {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override { DeleteToolsAndDetach(); }

  // At the default position and size, owned by the owner.
  Status Create(DWORD style, HWND owner);
  void SetCustomDraw(BOOL customDraw) { m_customDraw = customDraw ? 1 : 0; }
  HWND GetOwner() const { return m_owner; }
  void DeleteToolsAndDetach();

 private:
  BOOL PaintByOwner(HWND window, LRESULT* result);

  uint32_t m_customDraw = 0;
  HWND m_owner{};
};
