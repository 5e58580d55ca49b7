// A new user's session with the pixel caret: View > Cursor shows it on the
// canvas, blinking, and the arrow keys move it one image pixel a press, at
// 1:1 and zoomed in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

// The caret's marks are its grey inverted into what is under them.
constexpr uint8_t kCaretGrey = 0xAA;

struct CaretSeen {
  ScreenRect box;      // where the two pictures differ
  size_t marks = 0;    // how many pixels differ
  bool grey = true;    // every one by the caret's grey
};

// What differs between two pictures in a part of the desktop.
CaretSeen Difference(const DesktopPicture& a, const DesktopPicture& b, const ScreenRect& part) {
  CaretSeen seen{{part.right, part.bottom, part.left, part.top}};
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if (p == q) continue;
      ++seen.marks;
      for (int c = 0; c < 3; ++c) seen.grey = seen.grey && (p[c] ^ q[c]) == kCaretGrey;
      seen.box = {std::min(seen.box.left, x), std::min(seen.box.top, y), std::max(seen.box.right, x + 1),
                  std::max(seen.box.bottom, y + 1)};
    }
  }
  return seen;
}

// The caret found by its blinking: pictures of the part until one differs
// from the first (the blink time is about half a second); none after ten
// seconds.
std::optional<CaretSeen> BlinkingCaret(UserSession& user, const ScreenRect& part, const std::string& step) {
  const DesktopPicture first = user.Shot(step);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    const CaretSeen seen = Difference(first, user.Shot(step + "-blinked"), part);
    if (seen.marks > 0) return seen;
  }
  return std::nullopt;
}

// The canvas of the document window: the largest of its view parts (the
// rulers are of the same class).
std::optional<ScreenRect> CanvasOf(UserSession& user, const ListedWindow& window) {
  std::optional<ScreenRect> canvas;
  for (const ListedWindow& part : user.Windows()) {
    if (!part.visible || part.className != "Anim.RedrawVH" || part.left < window.left || part.right > window.right ||
        part.top < window.top || part.bottom > window.bottom) {
      continue;
    }
    const ScreenRect rect = corvtest::RectOf(part);
    if (!canvas || rect.Width() * rect.Height() > canvas->Width() * canvas->Height()) canvas = rect;
  }
  return canvas;
}

int ZoomPercent(UserSession& user, const ListedWindow& window) {
  const auto field = user.Inside(window, "Edit");
  return field ? std::atoi(field->text.c_str()) : 0;
}

// Right and Down move the caret one image pixel each, as wide as the zoom
// shows one; Left and Up bring it back.
void ExpectArrowsMoveByOnePixel(UserSession& user, const ScreenRect& canvas, int pixel, const std::string& step) {
  const auto before = BlinkingCaret(user, canvas, step);
  ASSERT_TRUE(before) << "no caret on the canvas";
  EXPECT_TRUE(before->grey) << "the caret is not the grey inverted";
  struct Move {
    unsigned key;
    int dx, dy;
  };
  const Move moves[] = {{corvtest::kRightKey, 1, 0}, {corvtest::kDownKey, 1, 1}, {corvtest::kLeftKey, 0, 1},
                        {corvtest::kUpKey, 0, 0}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.key);
    user.Key(move.key);
    const auto after = BlinkingCaret(user, canvas, step + "-key" + std::to_string(move.key));
    ASSERT_TRUE(after) << "the caret went";
    EXPECT_EQ(after->box.left - before->box.left, move.dx * pixel);
    EXPECT_EQ(after->box.top - before->box.top, move.dy * pixel);
    EXPECT_EQ(after->box.Width(), before->box.Width());
    EXPECT_EQ(after->marks, before->marks);
  }
}

TEST(PixelCaretScenarioTest, ViewCursorShowsTheCaretAndTheArrowKeysMoveItAPixelAtTheZoom) {
  UserSession user("pixel-caret");
  user.Folders().SetPixelCaret(true);
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto canvas = CanvasOf(user, *window);
  ASSERT_TRUE(canvas);
  // Two presses of View > Cursor: off and on again. While off nothing blinks.
  user.Menu('V', {'C'});
  const DesktopPicture off = user.Shot("cursor-off");
  const auto offUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < offUntil) {
    ASSERT_EQ(Difference(off, user.Shot("cursor-off-later"), *canvas).marks, 0u) << "something blinks with the caret off";
  }
  user.Menu('V', {'C'});
  // Into the picture, where all of the caret's marks lie over it.
  for (int press = 0; press < 8; ++press) {
    user.Key(corvtest::kRightKey);
    user.Key(corvtest::kDownKey);
  }
  ASSERT_EQ(ZoomPercent(user, *window), 100);
  ExpectArrowsMoveByOnePixel(user, *canvas, 1, "one-to-one");
  // At 1:1 the caret is a pixel with three-pixel marks on each side.
  const auto shown = BlinkingCaret(user, *canvas, "one-to-one-caret");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->box.Width(), 7);
  EXPECT_EQ(shown->box.Height(), 7);
  EXPECT_EQ(shown->marks, 12u);

  // View > Zoom > Zoom In.
  user.Menu('V', {'Z', 'I'});
  ASSERT_TRUE(user.WaitUntil([&] { return ZoomPercent(user, *window) > 100; }));
  const int zoom = ZoomPercent(user, *window);
  ASSERT_EQ(zoom % 100, 0) << zoom;
  // The zoomed picture is larger than its canvas: a move brings the caret
  // back into view.
  user.Key(corvtest::kRightKey);
  user.Key(corvtest::kDownKey);
  ExpectArrowsMoveByOnePixel(user, *canvas, zoom / 100, "zoomed");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
