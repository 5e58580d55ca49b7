/*
 * Turns the desktop's cursor handle into an SDL pointer and makes it the one the host shows. Show
 * finds or builds the pointer in a cache keyed by the raw handle and passes it to SetShown, which
 * calls SDL only where something differs. The cache holds its cursors weakly, so Sweep can tell
 * which are gone and free their pointers.
 */
#include "display/SdlCursors.h"

#include <algorithm>
#include <cstdint>

#include "platform/resources.h"

namespace platform {

namespace {
// The IDC_ names are small numbers carried in a pointer, not strings, so they are compared as
// numbers and must not be read through.
WORD IdOf(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(name)); }

struct SystemPointer {
  LPCSTR id;
  SDL_SystemCursor pointer;
};

const SystemPointer kSystemPointers[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},         {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},           {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},   {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},       {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
    {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},     {IDC_NO, SDL_SYSTEM_CURSOR_NO},
    {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},           {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW},
};
}  // namespace

SdlCursors::~SdlCursors() {
  for (auto& [handle, made] : made_) SDL_FreeCursor(made.pointer);
}

void SdlCursors::Show(HCURSOR cursor) {
  if (!cursor) {
    SetShown(nullptr);
    return;
  }
  std::shared_ptr<Icon> icon = Icon::Find(cursor);
  SDL_Cursor* pointer = icon != nullptr ? PointerOf(cursor, icon) : nullptr;
  // SDL's default pointer is not put in made_, so nothing here frees it.
  SetShown(pointer != nullptr ? pointer : SDL_GetDefaultCursor());
}

void SdlCursors::Sweep() {
  for (auto made = made_.begin(); made != made_.end();) {
    if (made->second.icon.expired()) {
      Free(made->second.pointer);
      made = made_.erase(made);
    } else {
      ++made;
    }
  }
}

std::optional<SDL_SystemCursor> SdlCursors::SystemCursorOf(const Icon& icon) {
  if (!icon.cursor || icon.systemId == 0) return std::nullopt;
  for (const SystemPointer& system : kSystemPointers) {
    if (IdOf(system.id) == icon.systemId) return system.pointer;
  }
  return std::nullopt;
}

SDL_Surface* SdlCursors::ImageOf(const Icon& icon) {
  // A negative size counts as 0 before the cast, which would otherwise make it huge. The test
  // below then keeps each index inside both arrays.
  auto pixels = static_cast<size_t>(std::max(icon.width, 0)) * static_cast<size_t>(std::max(icon.height, 0));
  if (pixels == 0 || icon.colors.size() != pixels || icon.transparent.size() != pixels) return nullptr;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (image == nullptr) return nullptr;
  for (int y = 0; y < icon.height; ++y) {
    // The pitch is in bytes and may exceed four per pixel, so the row is found before the cast.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < icon.width; ++x) {
      size_t at = static_cast<size_t>(y) * icon.width + x;
      COLORREF color = icon.colors[at];
      // The host cannot invert what is below, so an inverting pixel shows
      // black, where it stays visible on the light faces of the desktop.
      if (icon.transparent[at] != 0) {
        row[x] = color == RGB(0, 0, 0) ? 0 : 0xFF000000u;
      } else {
        // COLORREF has red in its low byte and ARGB8888 has blue there: RGB(255, 128, 0) is
        // 0x000080FF and becomes 0xFFFF8000.
        row[x] = 0xFF000000u | (static_cast<uint32_t>(GetRValue(color)) << 16) | (GetGValue(color) << 8) |
                 GetBValue(color);
      }
    }
  }
  return image;
}

SDL_Cursor* SdlCursors::PointerOf(HCURSOR handle, const std::shared_ptr<Icon>& icon) {
  auto found = made_.find(handle.raw());
  if (found != made_.end()) {
    if (found->second.icon.lock() == icon) return found->second.pointer;
    // The handle went and came back with another cursor.
    Free(found->second.pointer);
    made_.erase(found);
  }
  SDL_Cursor* pointer = Make(*icon);
  // A failure is not remembered, so the next Show tries again.
  if (pointer != nullptr) made_.emplace(handle.raw(), Made{icon, pointer});
  return pointer;
}

SDL_Cursor* SdlCursors::Make(const Icon& icon) {
  if (std::optional<SDL_SystemCursor> system = SystemCursorOf(icon)) {
    if (SDL_Cursor* pointer = SDL_CreateSystemCursor(*system)) return pointer;
  }
  SDL_Surface* image = ImageOf(icon);
  if (image == nullptr) return nullptr;
  // An image means both sides are at least 1, so the bounds are in order. A hot spot at x 40 of a
  // 32 wide image moves to 31, as SDL refuses one outside.
  SDL_Cursor* pointer = SDL_CreateColorCursor(image, std::clamp(static_cast<int>(icon.hotSpot.x), 0, icon.width - 1),
                                              std::clamp(static_cast<int>(icon.hotSpot.y), 0, icon.height - 1));
  SDL_FreeSurface(image);
  return pointer;
}

// Forgets a shown pointer, or SetShown could mistake a new one at the same address for it and skip
// SDL_SetCursor.
void SdlCursors::Free(SDL_Cursor* pointer) {
  // SDL shows its default pointer once the shown one is freed.
  if (pointer == current_) current_ = nullptr;
  SDL_FreeCursor(pointer);
}

// Hiding keeps current_, so showing the same pointer again takes only SDL_ShowCursor.
void SdlCursors::SetShown(SDL_Cursor* pointer) {
  if (pointer == nullptr) {
    if (visible_) SDL_ShowCursor(SDL_DISABLE);
    visible_ = false;
    return;
  }
  if (pointer != current_) SDL_SetCursor(pointer);
  current_ = pointer;
  if (!visible_) SDL_ShowCursor(SDL_ENABLE);
  visible_ = true;
}

}  // namespace platform
