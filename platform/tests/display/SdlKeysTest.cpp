#include <gtest/gtest.h>

#include "display/SdlKeys.h"
#include "platform/window.h"

namespace {

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode place;
  UINT expected;
};

TEST(SdlKeys, KeysBecomeTheVirtualKeysWindowsSee) {
  const KeyCase cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      // A layout that puts another letter in a place: the letter counts.
      {SDLK_a, SDL_SCANCODE_Q, 'A'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      // Where the digits need Shift, the place gives the digit.
      {0x26 /* & */, SDL_SCANCODE_1, '1'},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      // A letter US boards lack falls back to its place.
      {0xFC /* u umlaut */, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
      {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F1 + 11},
      {SDLK_F24, SDL_SCANCODE_F24, VK_F24},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD9},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
      {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(platform::VirtualKeyOf(c.key, c.place), c.expected) << "key " << c.key << " at " << c.place;
  }
}

}  // namespace
