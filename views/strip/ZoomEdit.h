// The zoom field of a document window's strip: a percentage that steps
// through the preset zooms, and keys that hand the focus back to the
// document window.
#pragma once

#include "framework/controls/fields/NumEdit.h"

class ZoomEdit : public NumEdit {
 public:
  static constexpr uint32_t kNumberFormat = 0x20001;

  ZoomEdit();


  void ApplyText(int steps) override;
  BOOL OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The document window gets the focus back; the reel, when there is one,
  // on Shift+Tab.
  void SetDocumentWindow(HWND window) { m_documentWindow = window; }
  void SetReel(HWND reel) { m_reel = reel; }

 private:
  HWND m_documentWindow{};
  HWND m_reel{};
};
