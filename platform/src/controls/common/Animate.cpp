// The animation control: opens an uncompressed AVI clip from a module's
// "AVI" resources, takes the clip's size, and plays a range of its frames a
// number of times or without end on a timer of the clip's frame time.
#include <optional>

#include "controls/ControlCommon.h"
#include "controls/common/AviClip.h"
#include "controls/common/ViewClasses.h"
#include "platform/resources.h"

namespace platform {

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr WORD kLastFrame = 0xFFFF;
constexpr UINT kEndless = static_cast<UINT>(-1);

// The range from..to includes both ends. playsLeft counts the running play too: 0 means standing
// still, 1 the last play, and kEndless is never counted down.
struct AnimateState {
  std::optional<AviClip> clip;
  int frame = 0;
  int from = 0;
  int to = 0;
  UINT playsLeft = 0;
};

// Leaves frame alone, so the picture shown last stays on the window.
void Stop(HWND window, AnimateState& state) {
  KillTimer(window, kFrameTimer);
  state.playsLeft = 0;
}

void Close(HWND window, AnimateState& state) {
  Stop(window, state);
  state.clip.reset();
  state.frame = 0;
  InvalidateRect(window, nullptr, TRUE);
}

BOOL Open(HWND window, AnimateState& state, WPARAM module, LPARAM name) {
  Close(window, state);
  // A null name just closes the clip, and that counts as success.
  if (name == 0) return TRUE;
  HINSTANCE instance{static_cast<uint32_t>(module)};
  // Without a module the resource is sought in the one that created the control.
  if (instance == nullptr) instance = HINSTANCE{static_cast<uint32_t>(GetWindowLongPtrA(window, GWLP_HINSTANCE))};
  HRSRC resource = FindResourceA(instance, reinterpret_cast<LPCSTR>(name), "AVI");
  if (resource == nullptr) return FALSE;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
  // Parse copies the bytes into the clip, so nothing points into the resource afterwards. It also
  // answers a null pointer with no clip.
  state.clip = AviClip::Parse(bytes, SizeofResource(instance, resource));
  if (!state.clip) return FALSE;
  // SWP_NOMOVE makes the two zeros meaningless; only the size changes.
  SetWindowPos(window, nullptr, 0, 0, state.clip->Width(), state.clip->Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL Play(HWND window, AnimateState& state, WPARAM repeat, LPARAM range) {
  if (!state.clip) return FALSE;
  int last = state.clip->FrameCount() - 1;
  // The low word is the first frame and the high word the last. For a clip of 10 frames, 0 and
  // 0xFFFF give the range 0 to 9.
  WORD to = HIWORD(static_cast<DWORD_PTR>(range));
  int from = LOWORD(static_cast<DWORD_PTR>(range));
  state.to = to == kLastFrame ? last : to;
  if (from > state.to || state.to > last) return FALSE;
  Stop(window, state);
  state.from = from;
  state.frame = from;
  InvalidateRect(window, nullptr, FALSE);
  // One frame, or no play at all, only shows the first frame of the range.
  if (from == state.to || repeat == 0) return TRUE;
  // A repeat of -1 becomes kEndless through this cast.
  state.playsLeft = static_cast<UINT>(repeat);
  SetTimer(window, kFrameTimer, state.clip->FrameTime(), nullptr);
  return TRUE;
}

// Moves one frame per tick. With the range 2 to 4 and two plays, frame 2 is shown by Play and the
// ticks give 3, 4, 2, 3, 4. The wrap to 2 lowers playsLeft to 1, and the second 4 stops the timer.
void NextFrame(HWND window, AnimateState& state) {
  // A tick already waiting in the queue when the timer was stopped ends here.
  if (state.playsLeft == 0) return;
  if (state.frame < state.to) {
    ++state.frame;
  } else if (state.playsLeft == kEndless || state.playsLeft > 1) {
    if (state.playsLeft != kEndless) --state.playsLeft;
    state.frame = state.from;
  }
  // The last play stops on the range's last frame.
  if (state.frame == state.to && state.playsLeft == 1) Stop(window, state);
  // Also needed after Stop, since the final frame has yet to be painted.
  InvalidateRect(window, nullptr, FALSE);
}

void Paint(HWND window, const AnimateState& state) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginFacePaint(window, &paint, &client);
  // Draws the current frame whether or not it is playing; without a clip only the background
  // shows.
  if (state.clip) state.clip->Draw(dc, state.frame, 0, 0);
  EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK AnimateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AnimateState* state = AttachedState<AnimateState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kFrameTimer) NextFrame(window, *state);
      return 0;
    case WM_DESTROY:
      // Ends the ticks before the window is gone.
      Stop(window, *state);
      return 0;
    case ACM_OPENA:
      return Open(window, *state, wParam, lParam);
    case ACM_PLAY:
      return Play(window, *state, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
