// A static control that shows a small masked image, a bitmap or plain face
// colour, or, as a container, paints nothing. Style bit 0 skips the
// background erase, bit 1 paints nothing, bit 2 paints the image.
#pragma once

#include "framework/core/windows/Window.h"
#include "platform/controls.h"

class StaticImageCtl : public Window {
 public:
  static constexpr DWORD kNoErase = 0x1;
  static constexpr DWORD kPaintNothing = 0x2;
  static constexpr DWORD kPaintImage = 0x4;
  // The double click notice of the program's copy.
  static constexpr UINT kDoubleClicked = static_cast<UINT>(-1);

  ~StaticImageCtl() override;

  // "Pavix.Tools.Static" for this module instance. The plug-in server's copy
  // passes 0: it neither paints the image nor tells of double clicks.
  static Status RegisterClass(BOOL showsImage);
  static Status UnregisterClass();

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(const char* text, DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent,
                UINT controlId);
  // 0x40002 when the image list cannot be made; the control then shows its
  // bitmap or the face colour. A null bitmap only drops the image.
  Status SetImage(HBITMAP bitmap, BOOL useMask, COLORREF maskColor);
  // The caller keeps the bitmap.
  void SetBitmap(HBITMAP bitmap);

 private:
  void PaintImage(HWND window);

  HIMAGELIST m_images{};
  HBITMAP m_bitmap{};
};
