#include "display/SdlDisplay.h"

#include <algorithm>

#include "display/DesktopSnapshot.h"
#include "display/SdlKeys.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/window.h"
#include "window/DesktopSurface.h"
#include "window/InputState.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
// Host events wait no longer than this, and neither does what other
// threads draw.
constexpr DWORD kPollMilliseconds = 10;
// With Control and Shift held, this key saves the desktop.
constexpr UINT kSaveKey = VK_F1 + 11;

bool IsSaveChord(Uint16 modifiers) {
  return (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_SHIFT) != 0 && (modifiers & KMOD_ALT) == 0;
}

void SetHostTypesText(bool types) {
  std::lock_guard lock(WindowTree::Lock());
  InputState::Get().hostTypesText = types;
}

// Closing the host's window asks each visible top-level window to close,
// as a user would; with none, the main thread's message loop ends.
void CloseDesktop() {
  bool asked = false;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
      PostMessageA(window, WM_CLOSE, 0, 0);
      asked = true;
    }
  }
  if (!asked) PostQuitMessage(0);
}
}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(std::string* error) {
  // The process keeps its own signal handling, the first click on the
  // window is a click, and the host's compositor stays on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The desktop is drawn in memory, so the window's surface is the driver's
  // own framebuffer rather than a texture drawn through a renderer (under
  // Mesa's software GL that costs more than the frame itself); the
  // environment's SDL_FRAMEBUFFER_ACCELERATION still decides first.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<Surface> desktop = DesktopSurface::Get();
  SDL_Window* window = SDL_CreateWindow("Corvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop->Width(),
                                        desktop->Height(), SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlDisplay>(new SdlDisplay(window));
}

SdlDisplay::SdlDisplay(SDL_Window* window)
    : window_(window), changes_(DesktopSurface::TrackChanges()), cursors_(std::make_unique<SdlCursors>()) {
  std::shared_ptr<Surface> desktop = DesktopSurface::Get();
  size_ = SIZE{desktop->Width(), desktop->Height()};
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_StartTextInput();
  SetHostTypesText(true);
  ClipboardHost host{ClipboardTextSet, this};
  SetClipboardHost(&host);
}

SdlDisplay::~SdlDisplay() {
  cursors_.reset();
  SetClipboardHost(nullptr);
  SetHostTypesText(false);
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DWORD SdlDisplay::Serve() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Deliver(event);
  GiveHostText();
  if (takeHostText_) TakeHostText();
  FollowDesktopSize();
  FollowCursor();
  Present();
  return kPollMilliseconds;
}

void SdlDisplay::FollowCursor() {
  cursors_->Sweep();
  cursors_->Show(GetCursor());
}

void SdlDisplay::Deliver(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      CloseDesktop();
      break;
    case SDL_WINDOWEVENT:
      DeliverWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      InjectMouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DeliverButton(event.button);
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0) InjectMouseWheel(notches * WHEEL_DELTA);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      DeliverKey(event.key);
      break;
    case SDL_TEXTINPUT:
      DeliverText(event.text.text);
      break;
    case SDL_DROPBEGIN:
      drop_.clear();
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      if (event.drop.file != nullptr && event.type == SDL_DROPFILE) drop_.emplace_back(event.drop.file);
      SDL_free(event.drop.file);
      break;
    case SDL_DROPCOMPLETE:
      DeliverDrop();
      break;
    case SDL_CLIPBOARDUPDATE:
      TakeHostText();
      break;
    default:
      break;
  }
}

void SdlDisplay::DeliverWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      changes_->Add(DesktopSurface::Get()->Bounds());
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseKeys();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Text copied elsewhere meanwhile is what a paste here should get.
      TakeHostText();
      break;
    default:
      break;
  }
}

void SdlDisplay::DeliverButton(const SDL_MouseButtonEvent& button) {
  MouseButton which;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      which = MouseButton::Left;
      break;
    case SDL_BUTTON_RIGHT:
      which = MouseButton::Right;
      break;
    case SDL_BUTTON_MIDDLE:
      which = MouseButton::Middle;
      break;
    default:
      return;
  }
  POINT at;
  GetCursorPos(&at);
  if (at.x != button.x || at.y != button.y) InjectMouseMove(button.x, button.y);
  InjectMouseButton(which, button.type == SDL_MOUSEBUTTONDOWN);
}

void SdlDisplay::DeliverKey(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  if (down) typingModifiers_ = key.keysym.mod;
  UINT virtualKey = VirtualKeyOf(key.keysym.sym, key.keysym.scancode);
  if (virtualKey == 0) return;
  if (virtualKey == kSaveKey && (down ? IsSaveChord(key.keysym.mod) : chordDown_)) {
    if (down && key.repeat == 0) DesktopSnapshot::SaveNew();
    chordDown_ = down;
    return;
  }
  keysDown_[virtualKey] = down;
  InjectKey(virtualKey, down);
}

void SdlDisplay::DeliverText(const char* text) {
  // Left Alt makes menu characters of keys (TranslateMessage) instead; right
  // Alt is the key that types more characters on many layouts. The text
  // follows the press that typed it: what is held now may already be later.
  if ((typingModifiers_ & KMOD_LALT) != 0 && (typingModifiers_ & KMOD_CTRL) == 0) return;
  InjectText(text);
}

void SdlDisplay::DeliverDrop() {
  std::vector<std::string> files;
  files.swap(drop_);
  if (files.empty()) return;
  // The files land where the host's mouse is now.
  int x = 0;
  int y = 0;
  int left = 0;
  int top = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window_, &left, &top);
  InjectMouseMove(x - left, y - top);
  InjectDropFiles(files);
}

void SdlDisplay::ReleaseKeys() {
  // Keys let go of while the window had no focus would stay down for good.
  for (UINT virtualKey = 0; virtualKey < keysDown_.size(); ++virtualKey) {
    if (keysDown_[virtualKey]) InjectKey(virtualKey, false);
  }
  keysDown_.reset();
  chordDown_ = false;
}

void SdlDisplay::TakeHostText() {
  takeHostText_ = false;
  if (!SDL_HasClipboardText()) return;
  char* host = SDL_GetClipboardText();
  std::string text = host != nullptr ? host : "";
  SDL_free(host);
  // Our own text coming back, or text taken before, would only throw away
  // the clipboard's other formats.
  if (text.empty() || text == hostText_) return;
  if (ClipboardTextFromHost(text.c_str())) {
    hostText_ = text;
  } else {
    takeHostText_ = true;
  }
}

void SdlDisplay::GiveHostText() {
  std::optional<std::string> text;
  {
    std::lock_guard lock(givenMutex_);
    text.swap(given_);
  }
  if (text && SDL_SetClipboardText(text->c_str()) == 0) hostText_ = *text;
}

void SdlDisplay::ClipboardTextSet(const char* text, void* context) {
  auto* display = static_cast<SdlDisplay*>(context);
  std::lock_guard lock(display->givenMutex_);
  display->given_ = text;
}

void SdlDisplay::FollowDesktopSize() {
  std::shared_ptr<Surface> desktop = DesktopSurface::Get();
  if (desktop->Width() == size_.cx && desktop->Height() == size_.cy) return;
  size_ = SIZE{desktop->Width(), desktop->Height()};
  SDL_SetWindowSize(window_, size_.cx, size_.cy);
}

void SdlDisplay::Present() {
  std::vector<RECT> changed = changes_->Take();
  if (changed.empty()) return;
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (shown == nullptr) {
    for (const RECT& rect : changed) changes_->Add(rect);
    return;
  }
  std::shared_ptr<Surface> desktop = DesktopSurface::Get();
  // A host that gave the window another size shows what fits.
  RECT common{0, 0, std::min(desktop->Width(), shown->w), std::min(desktop->Height(), shown->h)};
  std::vector<SDL_Rect> rects;
  for (const RECT& rect : changed) {
    RECT part = IntersectRects(rect, common);
    if (RectEmpty(part)) continue;
    int width = part.right - part.left;
    int height = part.bottom - part.top;
    auto* to = static_cast<uint8_t*>(shown->pixels) + part.top * shown->pitch + part.left * shown->format->BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, desktop->Row(part.top) + part.left,
                      static_cast<int>(desktop->Stride()), shown->format->format, to, shown->pitch);
    rects.push_back(SDL_Rect{part.left, part.top, width, height});
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace platform
