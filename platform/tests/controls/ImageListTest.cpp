/*
 * Checks image lists by drawing them onto small in-memory surfaces and comparing the result as
 * rows of colour letters. Paint turns such rows into a bitmap, which serves as a source image or
 * as a target, and Read turns a surface back into rows. DrawOn joins the two for one image of the
 * fixture's list, so an expected picture can be written out in the test. Each test creates list_
 * itself, and TearDown destroys it and checks that this succeeds.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/controls.h"

namespace {

// Pictures are drawn with one letter per colour.
const std::map<char, COLORREF> kInk{{'M', RGB(255, 0, 255)}, {'R', RGB(255, 0, 0)}, {'G', RGB(0, 255, 0)},
                                    {'B', RGB(0, 0, 255)},   {'W', RGB(255, 255, 255)}, {'K', RGB(0, 0, 0)},
                                    {'Y', RGB(255, 255, 0)}, {'C', RGB(0, 255, 255)}};

// The width comes from the first row, so there must be at least one row and all must be equally
// long. A letter missing from kInk throws from at().
std::unique_ptr<GdiTestSurface> Paint(const std::vector<std::string>& rows) {
  auto surface = std::make_unique<GdiTestSurface>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      surface->Pixels()[y * rows[0].size() + x] = GdiTestSurface::ToPixel(kInk.at(rows[y][x]));
    }
  }
  return surface;
}

std::vector<std::string> Read(const GdiTestSurface& surface) {
  std::vector<std::string> rows;
  for (int y = 0; y < surface.Height(); ++y) {
    std::string row;
    for (int x = 0; x < surface.Width(); ++x) {
      // Stays '?' for a colour outside kInk, so a wrongly mixed colour shows in the comparison
      // instead of passing as a near match.
      char letter = '?';
      for (const auto& [name, color] : kInk) {
        if (surface.At(x, y) == color) letter = name;
      }
      row.push_back(letter);
    }
    rows.push_back(row);
  }
  return rows;
}

class ImageList : public ::testing::Test {
 protected:
  void TearDown() override {
    if (list_) {
      EXPECT_TRUE(ImageList_Destroy(list_));
    }
  }
  // Draws image `index` at (1, 1) of a 5 x 5 target filled with `fill`.
  std::vector<std::string> DrawOn(char fill, const IMAGELISTDRAWPARAMS& base, int index) {
    auto target = Paint(std::vector<std::string>(5, std::string(5, fill)));
    IMAGELISTDRAWPARAMS params = base;
    params.cbSize = sizeof params;
    params.himl = list_;
    params.i = index;
    params.hdcDst = target->Dc();
    params.x = 1;
    params.y = 1;
    EXPECT_TRUE(ImageList_DrawIndirect(&params));
    return Read(*target);
  }

  HIMAGELIST list_;
};

// ILD_NORMAL with the list's own (no) background.
IMAGELISTDRAWPARAMS Plain() {
  // Zeroing leaves the style at ILD_NORMAL and the width and height at 0, which draws the whole
  // image.
  IMAGELISTDRAWPARAMS params{};
  params.rgbBk = CLR_DEFAULT;
  params.rgbFg = CLR_DEFAULT;
  return params;
}

// A 3 x 3 image whose magenta pixels are its background.
const std::vector<std::string> kArrow{"MRM", "RRR", "MGM"};

TEST_F(ImageList, MaskedImagesDrawByStyle) {
  list_ = ImageList_Create(3, 3, ILC_MASK | ILC_COLOR24, 1, 1);
  ASSERT_TRUE(list_);
  auto source = Paint(kArrow);
  ASSERT_EQ(ImageList_AddMasked(list_, source->Bitmap(), RGB(255, 0, 255)), 0);
  // The source keeps its own pixels.
  EXPECT_EQ(Read(*source), kArrow);

  struct Case {
    const char* name;
    UINT style;
    COLORREF background;
    DWORD rop;
    char fill;
    std::vector<std::string> expected;
  };
  // A background colour fills the transparent pixels under ILD_NORMAL but is ignored under
  // ILD_TRANSPARENT. ILD_MASK draws the mask itself, white where transparent and black where
  // opaque. The copy case shows the stored picture, in which the magenta pixels have become black.
  // In the XOR case the green foot over yellow leaves red.
  const Case cases[] = {
      {"normal", ILD_NORMAL, CLR_DEFAULT, 0, 'W', {"WWWWW", "WWRWW", "WRRRW", "WWGWW", "WWWWW"}},
      {"transparent", ILD_TRANSPARENT, RGB(0, 0, 255), 0, 'W', {"WWWWW", "WWRWW", "WRRRW", "WWGWW", "WWWWW"}},
      {"background", ILD_NORMAL, RGB(0, 0, 255), 0, 'W', {"WWWWW", "WBRBW", "WRRRW", "WBGBW", "WWWWW"}},
      {"no background", ILD_NORMAL, CLR_NONE, 0, 'Y', {"YYYYY", "YYRYY", "YRRRY", "YYGYY", "YYYYY"}},
      {"mask", ILD_MASK, CLR_DEFAULT, 0, 'Y', {"YYYYY", "YWKWY", "YKKKY", "YWKWY", "YYYYY"}},
      // XOR: red over yellow leaves green; the transparent pixels were made black and change nothing.
      {"xor", ILD_ROP, CLR_NONE, SRCINVERT, 'Y', {"YYYYY", "YYGYY", "YGGGY", "YYRYY", "YYYYY"}},
      {"copy", ILD_ROP, CLR_NONE, SRCCOPY, 'Y', {"YYYYY", "YKRKY", "YRRRY", "YKGKY", "YYYYY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMAGELISTDRAWPARAMS params{};
    params.rgbBk = c.background;
    params.rgbFg = CLR_NONE;
    params.fStyle = c.style;
    params.dwRop = c.rop;
    EXPECT_EQ(DrawOn(c.fill, params, 0), c.expected);
  }
}

TEST_F(ImageList, ShortCallsDrawLikeTheIndirectOne) {
  list_ = ImageList_Create(3, 3, ILC_MASK, 1, 1);
  auto source = Paint(kArrow);
  ASSERT_EQ(ImageList_AddMasked(list_, source->Bitmap(), RGB(255, 0, 255)), 0);
  auto target = Paint(std::vector<std::string>(3, "WWWW"));
  EXPECT_TRUE(ImageList_Draw(list_, 0, target->Dc(), 1, 0, ILD_NORMAL));
  EXPECT_EQ(Read(*target), (std::vector<std::string>{"WWRW", "WRRR", "WWGW"}));
  // Two columns and two rows of the image over a cyan background.
  target = Paint(std::vector<std::string>(3, "WWWW"));
  // Drawn at (0, 1) and cut to 2 x 2, the image gives its top-left part, "MR" over "RR". The
  // magenta pixel is transparent and takes the cyan background.
  EXPECT_TRUE(ImageList_DrawEx(list_, 0, target->Dc(), 0, 1, 2, 2, RGB(0, 255, 255), CLR_NONE, ILD_NORMAL));
  EXPECT_EQ(Read(*target), (std::vector<std::string>{"WWWW", "CRWW", "RRWW"}));
}

TEST_F(ImageList, AMaskBitmapMarksTransparencyWithWhite) {
  list_ = ImageList_Create(3, 3, ILC_MASK, 1, 1);
  auto image = Paint({"RGB", "RGB", "RGB"});
  // One bit a pixel, rows padded to 16 bits: the corners are transparent.
  const uint8_t maskBits[] = {0xA0, 0, 0x00, 0, 0xA0, 0};
  // 0xA0 begins with the bits 1, 0, 1, so the outer pixels of the first and last rows are
  // transparent, and the zero row between them is fully opaque.
  HBITMAP mask = CreateBitmap(3, 3, 1, 1, maskBits);
  ASSERT_EQ(ImageList_Add(list_, image->Bitmap(), mask), 0);
  // The list has copied the mask by now, so drawing below works without it.
  DeleteObject(mask);
  EXPECT_EQ(DrawOn('Y', Plain(), 0), (std::vector<std::string>{"YYYYY", "YYGYY", "YRGBY", "YYGYY", "YYYYY"}));
}

TEST_F(ImageList, UnmaskedListsDrawEveryPixel) {
  list_ = ImageList_Create(3, 3, ILC_COLOR32, 1, 1);
  auto source = Paint(kArrow);
  ASSERT_EQ(ImageList_AddMasked(list_, source->Bitmap(), RGB(255, 0, 255)), 0);
  // Without ILC_MASK the list has nowhere to record transparency, so the magenta given to
  // AddMasked has no effect and is drawn even with ILD_TRANSPARENT.
  IMAGELISTDRAWPARAMS params{};
  params.fStyle = ILD_TRANSPARENT;
  EXPECT_EQ(DrawOn('W', params, 0), (std::vector<std::string>{"WWWWW", "WMRMW", "WRRRW", "WMGMW", "WWWWW"}));
}

TEST_F(ImageList, GrowsPastItsFirstSizeAndKeepsEveryImage) {
  list_ = ImageList_Create(2, 2, ILC_MASK, 1, 1);
  ASSERT_TRUE(list_);
  // A strip of three images, then single ones, each past the room there was.
  auto strip = Paint({"RRGGBB", "RMGMBM"});
  // A bitmap six pixels wide holds three images of width 2. The call returns the index of the
  // first one, so the next additions get 3 and 4.
  ASSERT_EQ(ImageList_AddMasked(list_, strip->Bitmap(), RGB(255, 0, 255)), 0);
  auto yellow = Paint({"YY", "YM"});
  auto cyan = Paint({"CC", "CM"});
  EXPECT_EQ(ImageList_AddMasked(list_, yellow->Bitmap(), RGB(255, 0, 255)), 3);
  EXPECT_EQ(ImageList_AddMasked(list_, cyan->Bitmap(), RGB(255, 0, 255)), 4);
  EXPECT_EQ(ImageList_GetImageCount(list_), 5);

  const char letters[] = "RGBYC";
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    std::string full(1, letters[i]);
    auto drawn = DrawOn('W', Plain(), i);
    // Each image is its letter's colour with a magenta bottom-right pixel. The white there shows
    // that the mask, and not just the colours, survived the growth.
    EXPECT_EQ(drawn[1].substr(1, 2), full + full);
    EXPECT_EQ(drawn[2].substr(1, 2), full + "W");
  }
}

TEST_F(ImageList, RemovingShiftsTheImagesAfter) {
  list_ = ImageList_Create(1, 1, 0, 4, 4);
  auto strip = Paint({"RGBY"});
  ASSERT_EQ(ImageList_Add(list_, strip->Bitmap(), nullptr), 0);
  // Takes out the green image, so blue and yellow move down to indexes 1 and 2.
  ASSERT_TRUE(ImageList_Remove(list_, 1));
  EXPECT_EQ(ImageList_GetImageCount(list_), 3);
  const char expected[] = "RBY";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawOn('W', Plain(), i)[1][1], expected[i]);
  // Three images are left, so index 3 is just past the end. Of the negative indexes, -1 means all
  // images, as used further down, while -2 is refused.
  EXPECT_FALSE(ImageList_Remove(list_, 3));
  EXPECT_FALSE(ImageList_Remove(list_, -2));
  ASSERT_TRUE(ImageList_Remove(list_, 2));
  // A removed image's place takes the next one added.
  auto cyan = Paint({"C"});
  EXPECT_EQ(ImageList_Add(list_, cyan->Bitmap(), nullptr), 2);
  EXPECT_EQ(DrawOn('W', Plain(), 2)[1][1], 'C');
  ASSERT_TRUE(ImageList_Remove(list_, -1));
  EXPECT_EQ(ImageList_GetImageCount(list_), 0);
  IMAGELISTDRAWPARAMS params{};
  params.cbSize = sizeof params;
  params.himl = list_;
  auto target = Paint({"W"});
  params.hdcDst = target->Dc();
  // The zeroed parameters ask for index 0, which an emptied list no longer has.
  EXPECT_FALSE(ImageList_DrawIndirect(&params));
}

TEST_F(ImageList, RefusesWhatItCannotUse) {
  struct CreateCase {
    int cx;
    int cy;
    UINT flags;
    int initial;
    int grow;
  };
  // One bad argument at a time: a zero or negative size, flag values that are not accepted, and a
  // negative initial count. The last case is a size whose 0x10000 x 0x10000 pixels make 2^32,
  // which would wrap to 0 in 32-bit arithmetic.
  for (const CreateCase& c : {CreateCase{0, 16, ILC_MASK, 1, 1}, CreateCase{16, -1, ILC_MASK, 1, 1},
                              CreateCase{16, 16, ILC_MASK | 0x0100, 1, 1}, CreateCase{16, 16, 0x0006, 1, 1},
                              CreateCase{16, 16, ILC_MASK, -1, 1}, CreateCase{0x10000, 0x10000, ILC_MASK, 1, 1}}) {
    HIMAGELIST bad = ImageList_Create(c.cx, c.cy, c.flags, c.initial, c.grow);
    EXPECT_FALSE(bad);
    if (bad) ImageList_Destroy(bad);
  }

  list_ = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  ASSERT_TRUE(list_);
  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list_, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  EXPECT_FALSE(ImageList_GetIconSize(list_, nullptr, &cy));

  auto narrow = Paint({"RRR", "RRR", "RRR", "RRR"});
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // Three pixels are less than one image of width 4, so there is nothing to add. The failed
  // additions must leave no image behind, because the first good one below still gets index 0.
  EXPECT_EQ(ImageList_Add(list_, narrow->Bitmap(), nullptr), -1);
  // A brush handle passed as a bitmap must be recognised by its kind; the same is tried below in
  // the mask's place, with a good image.
  EXPECT_EQ(ImageList_Add(list_, HBITMAP(brush.raw()), nullptr), -1);
  EXPECT_EQ(ImageList_AddMasked(list_, nullptr, 0), -1);
  auto wide = Paint({"RRRR", "RRRR", "RRRR", "RRRR"});
  EXPECT_EQ(ImageList_Add(list_, wide->Bitmap(), HBITMAP(brush.raw())), -1);
  DeleteObject(brush);
  // A list made for no images still grows to take one.
  EXPECT_EQ(ImageList_Add(list_, wide->Bitmap(), nullptr), 0);

  auto target = Paint({"W"});
  IMAGELISTDRAWPARAMS params{};
  // A structure size four bytes short must be refused, although the other fields are usable.
  params.cbSize = sizeof params - 4;
  params.himl = list_;
  params.hdcDst = target->Dc();
  EXPECT_FALSE(ImageList_DrawIndirect(&params));
  EXPECT_FALSE(ImageList_DrawIndirect(nullptr));
  EXPECT_FALSE(ImageList_Draw(list_, 1, target->Dc(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list_, 0, HDC(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list_, 0, target->Dc(), 0, 0, 0x0004));
  // Differs from the refused call above in its style alone, so the refusal was due to that value
  // and not to the list or target.
  EXPECT_TRUE(ImageList_Draw(list_, 0, target->Dc(), 0, 0, ILD_NORMAL));

  HIMAGELIST destroyed = ImageList_Create(4, 4, ILC_MASK, 1, 1);
  ASSERT_TRUE(ImageList_Destroy(destroyed));
  // A destroyed handle must be recognised as such: destroying it again fails, its count reads 0
  // and adding gives -1.
  EXPECT_FALSE(ImageList_Destroy(destroyed));
  EXPECT_EQ(ImageList_GetImageCount(destroyed), 0);
  EXPECT_EQ(ImageList_Add(destroyed, wide->Bitmap(), nullptr), -1);
}

}  // namespace
