/*
 * Puts a child page where a placeholder stood; if the page cannot be made, it returns before
 * anything is moved and the placeholder stays.
 */
#include "app/dialogs/common/ChildPage.h"

#include "framework/controls/fields/Placeholder.h"

Status CreatePageOverPlaceholder(Dialog& page, UINT templateId, HWND parent, UINT placeholderId) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(parent, placeholderId, &rect);
  if (page.CreateModeless(templateId, parent, placeholderId) != 0 || !page.GetHandle()) return kStatusFailed;
  // Without a placeholder, a null insert-after handle would mean the top of the Z order, hence
  // SWP_NOZORDER.
  SetWindowPos(page.GetHandle(), placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOACTIVATE | (placeholder ? 0 : SWP_NOZORDER));
  if (placeholder) DestroyWindow(placeholder);
  return kStatusOk;
}
