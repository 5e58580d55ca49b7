// The system's own icons and cursors, drawn once in the classic colours.
#include <cstdlib>
#include <map>
#include <mutex>

#include "resource/Icon.h"

namespace platform {

namespace {
constexpr int kSize = 32;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

constexpr WORD kApplication = 32512;
constexpr WORD kHand = 32513;
constexpr WORD kQuestion = 32514;
constexpr WORD kExclamation = 32515;
constexpr WORD kAsterisk = 32516;
constexpr WORD kWinLogo = 32517;

// Cursor numbers overlap icon numbers: 32512 is kArrow here and kApplication above. An id
// therefore means nothing without the cursor flag that goes with it.
constexpr WORD kArrow = 32512;
constexpr WORD kIBeam = 32513;
constexpr WORD kWait = 32514;
constexpr WORD kCross = 32515;
constexpr WORD kUpArrow = 32516;
constexpr WORD kSizeNwse = 32642;
constexpr WORD kSizeNesw = 32643;
constexpr WORD kSizeWe = 32644;
constexpr WORD kSizeNs = 32645;
constexpr WORD kSizeAll = 32646;
constexpr WORD kNo = 32648;
constexpr WORD kLink = 32649;
constexpr WORD kAppStarting = 32650;
constexpr WORD kHelp = 32651;

// X black, . white, anything else clear.
constexpr const char* kArrowRows[] = {
    "X",          "XX",         "X.X",        "X..X",       "X...X",      "X....X",     "X.....X",
    "X......X",   "X.......X",  "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X",   "XX  X..X",
    "X    X..X",  "     X..X",  "      X..X", "      X..X", "       XX",
};

// Draws into a fresh 32 by 32 image that starts fully transparent. The shapes all go through Dot,
// which clips and makes a pixel opaque, so later shapes cover earlier ones.
class Painter {
 public:
  explicit Painter(bool cursor) : icon_(std::make_shared<Icon>()) {
    icon_->width = icon_->height = kSize;
    icon_->cursor = cursor;
    icon_->shared = true;
    icon_->colors.assign(kSize * kSize, 0);
    icon_->transparent.assign(kSize * kSize, 1);
  }
  void Dot(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    icon_->colors[y * kSize + x] = color;
    icon_->transparent[y * kSize + x] = 0;
  }
  // Right and bottom are exclusive: Box(15, 10, 17, 22) fills columns 15 and 16, rows 10 to 21.
  void Box(int left, int top, int right, int bottom, COLORREF color) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Dot(x, y, color);
  }
  void Disc(int radius, COLORREF color) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Distances are doubled to stay in integers, because the centre lies between pixels 15 and
        // 16, which give -1 and 1. With radius 14 the limit is 4 * 196 = 784: on row 16, column 2
        // gives 27 * 27 + 1 = 730 and is drawn, column 1 gives 29 * 29 + 1 = 842 and is not.
        int dx = 2 * x + 1 - kSize;
        int dy = 2 * y + 1 - kSize;
        if (dx * dx + dy * dy <= 4 * radius * radius) Dot(x, y, color);
      }
  }
  // Bresenham's line in integers, for every direction, with both end points drawn.
  void Line(int x0, int y0, int x1, int y1, COLORREF color) {
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
      Dot(x0, y0, color);
      if (x0 == x1 && y0 == y1) break;
      // Taken once before either step, so both tests see the same error and a diagonal moves in x
      // and y together. From (16, 3) to (11, 8) the error starts at 5 - 5 = 0, both tests pass,
      // and it is back at 0 for the next pixel.
      int twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
  void Rows(const char* const* rows, int count) {
    for (int y = 0; y < count; ++y)
      for (int x = 0; rows[y][x] != '\0'; ++x) {
        if (rows[y][x] == 'X') Dot(x, y, kBlack);
        if (rows[y][x] == '.') Dot(x, y, kWhite);
      }
  }
  // The painter keeps its own reference to the returned image, so drawing after this call would
  // still change it.
  std::shared_ptr<Icon> Done(POINT hotSpot) {
    icon_->hotSpot = hotSpot;
    return icon_;
  }

 private:
  std::shared_ptr<Icon> icon_;
};

std::shared_ptr<Icon> PaintIcon(WORD id) {
  Painter p(false);
  switch (id) {
    case kApplication:
    case kWinLogo:
      // The white box is one pixel smaller on each side, which leaves the black one visible as a
      // frame.
      p.Box(3, 5, 29, 27, kBlack);
      p.Box(4, 6, 28, 26, kWhite);
      p.Box(4, 6, 28, 10, kNavy);
      break;
    case kHand:
      p.Disc(14, kRed);
      // Three lines side by side make each stroke of the cross three pixels wide.
      for (int k = -1; k <= 1; ++k) {
        p.Line(9 + k, 9, 22 + k, 22, kWhite);
        p.Line(22 + k, 9, 9 + k, 22, kWhite);
      }
      break;
    case kQuestion:
    case kAsterisk:
      p.Disc(14, kBlack);
      p.Disc(13, kWhite);
      p.Box(15, 14, 17, 25, kBlue);
      // Only this upper box tells the two icons apart: rows 7 to 9 for kQuestion, rows 9 to 11 for
      // kAsterisk, above a stem that starts at row 14.
      p.Box(15, id == kQuestion ? 7 : 9, 17, id == kQuestion ? 10 : 12, kBlue);
      break;
    case kExclamation:
      // A triangle that grows by one pixel on each side every two rows: row 3 covers columns 15
      // and 16, row 28 covers 3 to 28.
      for (int y = 3; y < 29; ++y) p.Box(16 - (y - 3) / 2 - 1, y, 16 + (y - 3) / 2 + 1, y + 1, kYellow);
      p.Box(15, 10, 17, 22, kBlack);
      p.Box(15, 24, 17, 26, kBlack);
      break;
    default:
      return nullptr;
  }
  return p.Done(POINT{0, 0});
}

std::shared_ptr<Icon> PaintCursor(WORD id) {
  Painter p(true);
  constexpr int c = kSize / 2;
  switch (id) {
    case kArrow:
    case kLink:
    case kAppStarting:
    case kHelp:
      // These four cursors share the arrow and its hot spot at the tip; kHelp and kAppStarting add
      // a mark beside it.
      p.Rows(kArrowRows, static_cast<int>(std::size(kArrowRows)));
      if (id == kHelp) p.Box(14, 2, 20, 4, kBlack), p.Box(18, 4, 20, 8, kBlack), p.Box(16, 10, 18, 12, kBlack);
      if (id == kAppStarting) p.Box(14, 12, 22, 20, kBlack), p.Box(15, 13, 21, 19, kWhite);
      return p.Done(POINT{0, 0});
    case kIBeam:
      p.Line(c, 6, c, 25, kBlack);
      p.Line(c - 3, 5, c + 3, 5, kBlack);
      p.Line(c - 3, 26, c + 3, 26, kBlack);
      break;
    case kWait:
      p.Line(8, 4, 24, 4, kBlack);
      p.Line(8, 27, 24, 27, kBlack);
      p.Line(9, 5, 23, 26, kBlack);
      p.Line(23, 5, 9, 26, kBlack);
      break;
    case kCross:
      p.Line(c, 2, c, 29, kBlack);
      p.Line(2, c, 29, c, kBlack);
      break;
    case kUpArrow:
      p.Line(c, 3, c, 28, kBlack);
      p.Line(c, 3, c - 5, 8, kBlack);
      p.Line(c, 3, c + 5, 8, kBlack);
      return p.Done(POINT{c, 3});
    case kSizeWe:
    case kSizeNs:
    case kSizeAll:
      // kSizeAll passes both this test and the next, so it gets the horizontal and the vertical
      // line.
      if (id != kSizeNs) p.Line(4, c, 27, c, kBlack), p.Line(4, c, 8, c - 4, kBlack), p.Line(27, c, 23, c - 4, kBlack);
      if (id != kSizeWe) p.Line(c, 4, c, 27, kBlack), p.Line(c, 4, c - 4, 8, kBlack), p.Line(c, 27, c - 4, 23, kBlack);
      break;
    case kSizeNwse:
      p.Line(6, 6, 25, 25, kBlack);
      p.Line(6, 6, 11, 6, kBlack);
      p.Line(25, 25, 20, 25, kBlack);
      break;
    case kSizeNesw:
      p.Line(25, 6, 6, 25, kBlack);
      p.Line(25, 6, 20, 6, kBlack);
      p.Line(6, 25, 11, 25, kBlack);
      break;
    case kNo:
      p.Disc(12, kRed);
      // Covering the middle with a smaller disc leaves a red ring about three pixels wide.
      p.Disc(9, kWhite);
      for (int k = -1; k <= 1; ++k) p.Line(9 + k, 9, 22 + k, 22, kRed);
      break;
    default:
      return nullptr;
  }
  return p.Done(POINT{c, c});
}
}  // namespace

// Paints an image on its first request, registers it, and answers later requests from the map. The
// lock covers all of that, so one id never gets two handles. An unknown id gives null and is not
// remembered.
HICON SystemIcon(WORD id, bool cursor) {
  static std::mutex* lock = new std::mutex;
  static auto* made = new std::map<std::pair<bool, WORD>, HICON>;
  std::lock_guard guard(*lock);
  auto found = made->find({cursor, id});
  if (found != made->end()) return found->second;
  std::shared_ptr<Icon> icon = cursor ? PaintCursor(id) : PaintIcon(id);
  if (icon == nullptr) return nullptr;
  // Set before Icon::Add, because the pointer is moved away there.
  icon->systemId = id;
  HICON handle = Icon::Add(std::move(icon));
  made->emplace(std::make_pair(cursor, id), handle);
  return handle;
}

}  // namespace platform
