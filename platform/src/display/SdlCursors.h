// The host's pointer for the desktop's cursor: SDL's own pointer for each
// system cursor SDL has a like of, a colour pointer made from the image,
// mask and hot spot for the rest. Each is made once per cursor handle and
// freed once its cursor is destroyed, or with the display. Used on the
// display's thread only.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "resource/Icon.h"

namespace platform {

class SdlCursors {
 public:
  SdlCursors() = default;
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;
  ~SdlCursors();

  // A null cursor hides the pointer; one that cannot be shown (destroyed,
  // or SDL refused it) shows SDL's default pointer.
  void Show(HCURSOR cursor);
  // Frees the pointers of cursors destroyed since.
  void Sweep();

  // SDL's pointer for a system cursor; none for a module's cursor and for
  // the system ones SDL has nothing like.
  static std::optional<SDL_SystemCursor> SystemCursorOf(const Icon& icon);
  // The image as a colour pointer takes it: the pixels the mask keeps are
  // clear, those it would invert black, the rest opaque. Null for an image
  // whose pixels do not fill its size. The caller frees it.
  static SDL_Surface* ImageOf(const Icon& icon);

 private:
  struct Made {
    std::weak_ptr<Icon> icon;  // expires when the cursor is destroyed
    SDL_Cursor* pointer;
  };

  SDL_Cursor* PointerOf(HCURSOR handle, const std::shared_ptr<Icon>& icon);
  static SDL_Cursor* Make(const Icon& icon);
  void Free(SDL_Cursor* pointer);
  void SetShown(SDL_Cursor* pointer);

  std::map<uint32_t, Made> made_;
  SDL_Cursor* current_ = nullptr;  // what this class last gave SDL
  bool visible_ = true;
};

}  // namespace platform
