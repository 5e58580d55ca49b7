// The first message filter of the pages without settings of their own: the
// "No settings to configure" text follows the page's size.
#pragma once

#include "platform/types.h"

class PageSizeHook {
 public:
  // The text of the shared page template.
  static constexpr int kNoSettingsText = 1215;

  virtual ~PageSizeHook() = default;

  // true when the message was handled: on WM_SIZE the text takes the page's
  // whole client area and is repainted.
  bool OnMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
};
