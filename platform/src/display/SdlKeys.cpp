/*
 * Finds the virtual key for an SDL key from two things: the character the host's layout gives it
 * and its place on the board. VirtualKeyOf asks the layout first, then the tables of places. The
 * order matters: on a French board the key at the US place of Q types A, and has to answer 'A'.
 */
#include "display/SdlKeys.h"

#include "platform/window.h"

namespace platform {

namespace {
struct ByKey {
  SDL_Keycode key;
  UINT virtualKey;
};
constexpr ByKey kPunctuation[] = {
    {SDLK_SEMICOLON, VK_OEM_1},  {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},  {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},  {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
};

struct ByPlace {
  SDL_Scancode place;
  UINT virtualKey;
};
// Left and right Shift, Control and Alt each share one virtual key, so the side is lost here.
// Punctuation appears again for layouts that put another character on those keys. The zeros stand
// alone because SDL numbers them after 9, while virtual keys have them before 1.
constexpr ByPlace kPlaces[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},       {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},             {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},   {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},       {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HOME, VK_HOME},           {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_LEFT, VK_LEFT},           {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},               {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},       {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},           {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},           {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},   {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},        {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},     {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},     {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},         {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},   {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},  {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// Places of a run of keys that SDL numbers one after another.
struct ByRun {
  // Both ends belong to the run, and the virtual keys must rise in step with the places.
  SDL_Scancode first;
  SDL_Scancode last;
  UINT firstVirtualKey;
};
// F13 starts a second run because SDL's numbers jump after F12, though the virtual keys go on
// without a gap.
constexpr ByRun kRuns[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},         {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 1}, {SDL_SCANCODE_F1, SDL_SCANCODE_F12, VK_F1},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, VK_F1 + 12},
};
}  // namespace

UINT VirtualKeyOf(SDL_Keycode key, SDL_Scancode place) {
  // SDL's letter codes are the lower case characters and virtual keys the upper case ones: SDLK_c
  // is 2 past SDLK_a and gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  for (const ByKey& entry : kPunctuation) {
    if (entry.key == key) return entry.virtualKey;
  }
  for (const ByPlace& entry : kPlaces) {
    if (entry.place == place) return entry.virtualKey;
  }
  for (const ByRun& run : kRuns) {
    // F5 lies 4 past F1, so it gives VK_F1 + 4.
    if (place >= run.first && place <= run.last) return run.firstVirtualKey + static_cast<UINT>(place - run.first);
  }
  return 0;
}

}  // namespace platform
