// An owned menu handle: a popup made here, or a menu resource whose first
// submenu is the popup.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/menus.h"

class Menu {
 public:
  Menu() = default;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  virtual ~Menu() { Destroy(); }
  virtual void Destroy();

  // 0x60002 when the resource does not load.
  Status Load(UINT id);
  // 0x40002 when no menu could be made.
  Status CreatePopup();
  HMENU GetPopup() const;
  HMENU GetHandle() const { return m_menu; }
  Status SetDefaultItem(UINT command);
  // The chosen command with TPM_RETURNCMD; the menu avoids the exclusion rectangle.
  UINT_PTR Track(HWND owner, POINT screenPoint, const RECT* exclude, UINT flags);

 private:
  HMENU m_menu{};
  uint32_t m_popup = 0;
};
