// An edit control that refuses some typed characters. Only typing is
// filtered: pasted text goes in as it is.
#pragma once

#include "framework/core/base/String.h"
#include "framework/core/windows/SubclassWindow.h"

class CharFilterEdit : public SubclassWindow {
 public:
  explicit CharFilterEdit(const String& refused) : m_refused(refused) {}

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  String m_refused;
};
