/*
 * Prints small documents of known colours to a 300-dpi printer and checks the pages that come out.
 * Results are read in two ways: single pixels from the printer's device context, which still shows
 * the last page after a job, and whole pages as the PNG files each job leaves in the test's
 * folder. The folder has to be named in the environment before the printer is opened. Expected
 * positions are worked out by hand from the margins, so the layout code isn't used to check
 * itself.
 */
#include "app/printing/PrintPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "app/tests/helpers/FilledContent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// The document's pixels have blue in the lowest byte and COLORREF has red there, so each side of a
// comparison needs its own constant.
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr COLORREF kBlueRef = RGB(0, 0, 255);
constexpr COLORREF kWhiteRef = RGB(255, 255, 255);
// Half an inch all round on the 300-dpi printer, whose page starts a quarter
// inch in: the printable area is 2250 x 3000 pixels at (75, 75).
constexpr PageMargins kHalfInch{500, 500, 500, 500};
// Half an inch is 150 pixels, less the 75 that the printer can't reach.
constexpr int kLeft = 75;
constexpr int kTop = 75;

// The printer writes its pages as PNG files into the test's own folder.
class PrintPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.Load("CorvTest");
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("corv-pages-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv("CORV_PRINT_DIR", folder.c_str(), 1);
    printer = CreateDCA("winspool", "Printer", nullptr, nullptr);
    ASSERT_TRUE(printer);
  }
  // The printer is closed before its folder is removed.
  void TearDown() override {
    DeleteDC(printer);
    unsetenv("CORV_PRINT_DIR");
    fs::remove_all(folder);
  }

  template <typename F>
  RefPtr<DocData> Content(uint32_t frames, uint32_t width, uint32_t height, F color) {
    return FilledContent(manager, frames, width, height, color);
  }

  // Gives the bytes of a job's page, counted from 1. A file that doesn't exist reads as an empty
  // string, which the tests use to tell that a page was not printed.
  std::string Page(const char* job, int page) const {
    const fs::path path = folder / (std::string(job) + "-" + std::to_string(page) + ".png");
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Whether a pixel that is neither white nor blue lies in the rectangle.
  bool HasInk(int left, int top, int right, int bottom) const {
    // The right and bottom edges are excluded. The rectangle must lie on the page: outside it
    // GetPixel returns CLR_INVALID, which is neither white nor blue and would count as ink.
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const COLORREF pixel = GetPixel(printer, x, y);
        if (pixel != kWhiteRef && pixel != kBlueRef) return true;
      }
    }
    return false;
  }

  TemporaryRegistry registry;
  FrameSettings settings;
  BufferManager manager;
  fs::path folder;
  HDC printer{};
};

// Centring and the title are off, so the picture starts exactly at the margins' corner. The
// lengths matter only when fit is 0.
DocBitmapType Bitmap(uint32_t fit, uint32_t keepAspect, int64_t width = 0, int64_t height = 0, uint32_t banded = 0) {
  DocBitmapType type;
  type.layout.firstOption = 0;
  type.layout.secondOption = banded;
  type.layout.layoutFlagA = keepAspect;
  type.layout.layoutValueB = fit;
  type.layout.firstLength = width;
  type.layout.secondLength = height;
  type.printTitle = 0;
  return type;
}

TEST_F(PrintPagesTest, ABitmapFillsItsSizeOnThePage) {
  const auto blue = [](uint32_t, uint32_t, uint32_t) { return kBlue; };
  const RefPtr<DocData> content = Content(1, 100, 50, blue);
  struct Case {
    const char* what;
    DocBitmapType type;
    int width;
    int height;
  };
  // 2250 pixels of width at 2:1 give 1125 of height; 4 x 2 inches at 300 dpi give 1200 x 600.
  const Case cases[] = {
      {"fit with the aspect kept", Bitmap(1, 1), 2250, 1125},
      {"fit without it", Bitmap(1, 0), 2250, 3000},
      {"four by two inches at 300 dpi", Bitmap(0, 1, 4 * kNanometresPerInch, 2 * kNanometresPerInch), 1200, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PrintBitmap(printer, "sized", *content, c.type, kHalfInch, nullptr, nullptr), kStatusOk);
    EXPECT_FALSE(Page("sized", 1).empty());
    // The first and last pixels are blue and the next ones out are white, which pins the size to
    // the pixel.
    EXPECT_EQ(GetPixel(printer, kLeft, kTop), kBlueRef);
    EXPECT_EQ(GetPixel(printer, kLeft + c.width - 1, kTop + c.height - 1), kBlueRef);
    EXPECT_EQ(GetPixel(printer, kLeft + c.width, kTop), kWhiteRef);
    // Looks below the picture only if that row is still on the page, as GetPixel has no colour to
    // give beyond it.
    if (kTop + c.height < GetDeviceCaps(printer, VERTRES)) {
      EXPECT_EQ(GetPixel(printer, kLeft, kTop + c.height), kWhiteRef);
    }
  }
}

// Bands of 210 output rows, the last one shorter, and enlargements of more
// than 210 times, which render one image row a band, give the pixels of the
// print made at once.
TEST_F(PrintPagesTest, BandedPrintingMatchesTheUnbandedPagePixelForPixel) {
  // Each channel changes differently with x and y, so a row that is dropped, repeated or shifted
  // where two bands meet alters the page.
  const auto pattern = [](uint32_t, uint32_t x, uint32_t y) {
    return 0xFF000000u | ((x * 37 + y * 11) % 256) << 16 | ((x * 5 + y * 53) % 256) << 8 | ((x ^ y) * 29 % 256);
  };
  struct Case {
    uint32_t width;
    uint32_t height;
    int64_t printedWidth;
    int64_t printedHeight;
  };
  // 23 rows to 780 make bands of 210 * 23 / 780 = 6 rows, the last having 5. With 3 rows to 900
  // each row is 300 high, more than a band, so it gets a band of its own. The third case is a
  // reduction.
  const Case cases[] = {
      {37, 23, 7 * kNanometresPerInch, 13 * kNanometresPerInch / 5},  // 23 rows to 780
      {40, 3, 2 * kNanometresPerInch, 3 * kNanometresPerInch},        // 3 rows to 900
      {300, 900, kNanometresPerInch, 2 * kNanometresPerInch},         // 900 rows to 600
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const RefPtr<DocData> content = Content(1, c.width, c.height, pattern);
    ASSERT_EQ(PrintBitmap(printer, "whole", *content, Bitmap(0, 0, c.printedWidth, c.printedHeight, 0), kHalfInch,
                          nullptr, nullptr),
              kStatusOk);
    ASSERT_EQ(PrintBitmap(printer, "banded", *content, Bitmap(0, 0, c.printedWidth, c.printedHeight, 1), kHalfInch,
                          nullptr, nullptr),
              kStatusOk);
    const std::string whole = Page("whole", 1);
    // Two missing pages would both read as empty and compare equal, so the first must be shown to
    // exist.
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(whole == Page("banded", 1));
  }
}

// Captions are on, and the spacing is 75 pixels at 300 dpi.
DocAnimationType FivePerRow() {
  DocAnimationType type;
  type.layout.firstOption = 0;
  type.layout.layoutFlagA = 1;
  type.layout.layoutValueB = 5;
  type.layout.firstLength = kNanometresPerInch / 4;
  type.layout.secondLength = kNanometresPerInch / 4;
  return type;
}

// Only two rows of 390 x 292 cells fit between these margins.
constexpr PageMargins kTwoRows{500, 4100, 500, 4100};

TEST_F(PrintPagesTest, TwelveFramesAtFiveARowGoOverTwoPagesWithCaptions) {
  const RefPtr<DocData> content = Content(12, 40, 30, [](uint32_t, uint32_t, uint32_t) { return kBlue; });
  // Index 10 is the eleventh frame, the first on the second page.
  content->SetFrameName(10, "Dusk");
  // The margins leave 840 of the page's 3300 pixels, and three rows of 292 would need 876 even
  // without gaps. So ten frames go on page 1 and two on page 2.
  ASSERT_EQ(PrintAnimation(printer, "reel", *content, FivePerRow(), kTwoRows, nullptr, nullptr), kStatusOk);
  EXPECT_FALSE(Page("reel", 1).empty());
  EXPECT_FALSE(Page("reel", 2).empty());
  EXPECT_TRUE(Page("reel", 3).empty());

  // The last page holds frames 11 and 12 at the top of the grid, each with
  // its caption under it, and no third cell.
  const int top = 4100 * 300 / 1000 - 75;
  // Five cells share what four gaps leave: 1950 / 5 = 390. The height is 390 * 30 / 40 = 292 after
  // rounding down, and a cell starts every 465 pixels.
  const int cell = (2250 - 4 * 75) / 5;
  const int cellHeight = cell * 30 / 40;
  const int step = cell + 75;
  // The device context shows the page printed last, so these pixels belong to page 2.
  EXPECT_EQ(GetPixel(printer, kLeft + 1, top + 1), kBlueRef);
  EXPECT_EQ(GetPixel(printer, kLeft + step + cell - 1, top + cellHeight - 1), kBlueRef);
  EXPECT_EQ(GetPixel(printer, kLeft + 2 * step + 1, top + 1), kWhiteRef);
  EXPECT_TRUE(HasInk(kLeft, top + cellHeight, kLeft + cell, top + cellHeight + 40)) << "frame 11's caption";
  EXPECT_TRUE(HasInk(kLeft + step, top + cellHeight, kLeft + step + cell, top + cellHeight + 40));
  EXPECT_FALSE(HasInk(kLeft + 2 * step, top + cellHeight, kLeft + 2 * step + cell, top + cellHeight + 40));
}

TEST_F(PrintPagesTest, ThePreviewDrawsTheFirstPageOnlyAndPrintsNothing) {
  const RefPtr<DocData> content = Content(12, 40, 30, [](uint32_t, uint32_t, uint32_t) { return kBlue; });
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  // Twice as high as the preview's rectangle, so that anything drawn below it would land on the
  // surface and be seen.
  HBITMAP surface = CreateCompatibleBitmap(screen, 300, 800);
  ReleaseDC(HWND(), screen);
  const HGDIOBJ old = SelectObject(dc, surface);
  const RECT all{0, 0, 300, 800};
  // Starts from white, so blue found later can only have been drawn by the preview.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const PrintPreviewArea preview{dc, RECT{0, 0, 300, 400}};
  ASSERT_EQ(PrintAnimation(printer, "preview", *content, FivePerRow(), kTwoRows, &preview, nullptr), kStatusOk);
  EXPECT_TRUE(fs::is_empty(folder));
  // Down the first column: the two rows of the first page, inside the preview.
  int rows = 0;
  int lastBlue = -1;
  bool wasBlue = false;
  for (int y = 0; y < 800; ++y) {
    const bool blue = GetPixel(dc, 2, y) == kBlueRef;
    // Counts the places where blue begins, so each cell in the column counts once whatever its
    // height.
    if (blue && !wasBlue) ++rows;
    if (blue) lastBlue = y;
    wasBlue = blue;
  }
  EXPECT_EQ(rows, 2);
  // lastBlue stays at -1 if nothing is drawn and would pass here; the row count above rules that
  // out.
  EXPECT_LT(lastBlue, 400);
  // A bitmap can't be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
}

TEST_F(PrintPagesTest, WithoutAPrinterOrRoomNothingIsPrinted) {
  const RefPtr<DocData> content = Content(1, 8, 8, [](uint32_t, uint32_t, uint32_t) { return kBlue; });
  EXPECT_EQ(PrintBitmap(HDC(), "none", *content, Bitmap(1, 1), kHalfInch, nullptr, nullptr), kStatusFailed);
  EXPECT_EQ(PrintAnimation(HDC(), "none", *content, FivePerRow(), kHalfInch, nullptr, nullptr), kStatusFailed);
  // The side margins add up to 12 inches, 3600 pixels on a page 2550 wide, so no printable width
  // is left.
  const PageMargins tooWide{6000, 500, 6000, 500};
  EXPECT_EQ(PrintBitmap(printer, "none", *content, Bitmap(1, 1), tooWide, nullptr, nullptr), kStatusFailed);
  // The failures come before any page is written, so not even a blank one is left behind.
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
