// The subclassed edit control of value fields, with a key filter steered by
// the input kind of a number format code.
#pragma once

#include <cstdint>

#include "framework/core/windows/SubclassWindow.h"

// Asked first for every message of the edit; nonzero means handled.
class EditHook {
 public:
  virtual ~EditHook() = default;
  virtual BOOL OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

class EditCtl : public SubclassWindow {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetFilter(uint32_t formatCode) { m_filterFlags = formatCode; }
  void SetHook(EditHook* hook) { m_hook = hook; }

 private:
  uint32_t m_filterFlags = 0x1000000;
  EditHook* m_hook = nullptr;
};

// Whether a typed character gets through the filter of a format code.
bool EditAcceptsChar(uint32_t filterFlags, unsigned character);
