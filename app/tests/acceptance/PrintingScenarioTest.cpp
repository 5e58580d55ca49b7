// A new user prints a picture straight away, as Page Setup says it will
// print: inside its margins, its proportions kept, the title above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/helpers/MagickFiles.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::UserSession;

// The stand-in printer's page: 300 dpi Letter less a quarter inch at each edge.
constexpr int kDpi = 300;
constexpr int kUnprintable = 75;
constexpr int kPageWidth = 2400;
constexpr int kPageHeight = 3150;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr Rgb kPink{200, 30, 100};
constexpr Rgb kWhite{255, 255, 255};

struct Box {
  int left = kPageWidth, top = kPageHeight, right = 0, bottom = 0;
  bool Empty() const { return right <= left; }
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
};

class PrintedPage {
 public:
  explicit PrintedPage(std::string rgb) : rgb_(std::move(rgb)) {}
  bool Whole() const { return rgb_.size() == size_t{kPageWidth} * kPageHeight * 3; }
  Rgb At(int x, int y) const {
    const size_t at = (size_t(y) * kPageWidth + size_t(x)) * 3;
    return {uint8_t(rgb_[at]), uint8_t(rgb_[at + 1]), uint8_t(rgb_[at + 2])};
  }
  // Where the pixels the test accepts lie, rows top to bottom up to `below`.
  template <typename Wanted>
  Box Where(Wanted wanted, int below = kPageHeight) const {
    Box box;
    for (int y = 0; y < below; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        if (wanted(At(x, y))) box.Add(x, y);
      }
    }
    return box;
  }

 private:
  std::string rgb_;
};

// The page file once the printer has written it, kept beside the desktop
// pictures; empty after a minute.
std::string WaitForPage(UserSession& user, const std::string& name) {
  const std::filesystem::path page = user.Folders().Root() / "print" / name;
  user.WaitUntil([&] { return std::filesystem::exists(page); });
  user.Idle();
  std::error_code failed;
  std::filesystem::copy_file(page, user.OutputFolder() / name, failed);
  return corvtest::MagickPixels(page.string());
}

TEST(PrintingScenarioTest, APagePrintedWithoutChangesKeepsTheMarginsTheProportionsAndTheTitleOfPageSetup) {
  UserSession user("printing-defaults");
  const std::string file = user.File("pink.png");
  ASSERT_TRUE(corvtest::MakeImage(file, kPictureWidth, kPictureHeight, {"#c81e64"}));
  ASSERT_TRUE(user.Start({file}));
  ASSERT_TRUE(user.WaitForTitled("Doc.Bitmap", "pink.png"));

  // Page Setup is looked at and left with Cancel: what it shows is what prints.
  user.Menu('F', {'G'});
  const auto setup = user.WaitForDialog("Page Setup");
  ASSERT_TRUE(setup) << "no Page Setup dialog";
  user.Shot("page-setup");
  std::vector<std::string> margins;
  for (const ListedWindow& part : user.ChildrenOf(*setup)) {
    if (part.className == "Edit") margins.push_back(part.text);
  }
  EXPECT_EQ(margins, (std::vector<std::string>{"1", "1", "1", "1"})) << "the margins in inches";
  user.Key(corvtest::kEscapeKey);
  ASSERT_FALSE(corvtest::ShownBox(user.Corv()));

  user.Menu('F', {'P'});
  ASSERT_TRUE(user.WaitForDialog("Print")) << "no Print dialog";
  user.Shot("print-dialog");
  user.Key(corvtest::kReturn);
  const PrintedPage page(WaitForPage(user, "pink.png-1.png"));
  user.Shot("printed");
  ASSERT_TRUE(page.Whole()) << "no page printed";

  // An inch on each side, the width filled and the height in proportion.
  constexpr int kMargin = kDpi - kUnprintable;
  constexpr int kPrintedWidth = kPageWidth + 2 * kUnprintable - 2 * kDpi;
  constexpr int kPrintedHeight = kPrintedWidth * kPictureHeight / kPictureWidth;
  const Box picture = page.Where([](const Rgb& pixel) { return pixel == kPink; });
  ASSERT_FALSE(picture.Empty()) << "the picture did not print";
  EXPECT_EQ(picture.left, kMargin);
  EXPECT_EQ(picture.right - picture.left, kPrintedWidth);
  EXPECT_EQ(picture.bottom - picture.top, kPrintedHeight);
  // Centred in what the margins leave below the title's line: the room
  // above the picture is the room below it and the line.
  const int titleLine = (picture.top - kMargin) - (kPageHeight - kMargin - picture.bottom);
  EXPECT_GT(titleLine, 0) << "the picture is not centred below a title line";

  // The title is written in that line, centred across the width.
  const Box title = page.Where([](const Rgb& pixel) { return pixel != kWhite; }, picture.top);
  ASSERT_FALSE(title.Empty()) << "no title above the picture";
  EXPECT_GE(title.top, kMargin);
  EXPECT_LE(title.bottom, kMargin + titleLine + 1);
  EXPECT_NEAR((title.left + title.right) / 2, kMargin + kPrintedWidth / 2, 4);
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
