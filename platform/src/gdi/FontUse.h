// Runs font work for a DC: finds the DC, locks the font library, prepares the
// selected font (the stock system font when none is selected).
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Font.h"

namespace platform {

template <class R, class F>
R WithDcFont(HDC dc, R failure, F&& work) {
  auto context = DeviceContext::Find(dc);
  if (!context || !context->state.font) return failure;
  std::shared_ptr<Font> font = context->state.font;
  std::lock_guard lock(FontLibrary::Instance().Mutex());
  if (!font->Prepare()) return failure;
  return work(*context, *font);
}

}  // namespace platform
