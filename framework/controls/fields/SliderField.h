// A child dialog holding a trackbar whose positions are the value divided by
// a divisor, painted by the framework (a two-tone channel and a flat thumb),
// telling its parent of value changes (MsgSliderValue) and of the end of a
// press (WM_NOTIFY with the codes below; parents check idFrom).
#pragma once

#include <cstdint>

#include "framework/controls/fields/SliderCtl.h"
#include "framework/core/dialogs/Dialog.h"

// wParam the field's control id, lParam the value (read it back as int32).
constexpr UINT MsgSliderValue = 2116;
constexpr UINT kSliderDragEnded = static_cast<UINT>(-1);
constexpr UINT kSliderDragCancelled = static_cast<UINT>(-2);
// Carries the key's wParam and lParam (a SliderKeyNotify).
constexpr UINT kSliderKeyUp = static_cast<UINT>(-3);

class SliderField : public Dialog {
 public:
  static constexpr UINT kTemplateId = 28292;

  // The divisor is never 0.
  SliderField(int32_t value, int32_t minimum, int32_t maximum, int32_t pageSize, int32_t lineSize, int32_t divisor);

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(HWND parent, DWORD style, int x, int y, int width, int height, UINT controlId);
  Status CreateInPlace(HWND dialog, UINT controlId, DWORD style);

  int32_t GetValue() const { return m_value; }
  HWND GetTrackbar() const { return m_trackbar.GetHandle(); }
  void SetValue(int32_t value, BOOL redraw, BOOL notify);
  void SetRange(int32_t minimum, int32_t maximum, BOOL redraw);
  void SetPageSize(int32_t pageSize);
  void SetLineSize(int32_t lineSize);
  // Re-applies range, page, line and value, notifying.
  void SetDivisor(int32_t divisor);
  void SetMarked(BOOL marked, BOOL relayout);

 private:
  void ApplyToTrackbar(BOOL redraw);
  void NotifyValue();
  void NotifyParent(UINT code, const NMHDR* from);
  void OnScroll();
  LRESULT OnCustomDraw(const NMCUSTOMDRAW* draw);
  void PaintChannel(HDC dc, RECT rect) const;
  void PaintThumb(HDC dc, RECT rect) const;
  INT_PTR Answer(HWND window, LRESULT result);

  SliderCtl m_trackbar;
  DWORD m_style = 0;
  int32_t m_value, m_minimum, m_maximum, m_pageSize, m_lineSize, m_divisor;
  uint32_t m_marked = 0;
};
