/*
 * Checks the caret drawn around an image pixel by turning its shape into rows of text and
 * comparing them with a picture. The zoomed pixel's width picks a style and the extra size for the
 * marks outside it, and the shape is built from both.
 */
#include "views/render/CaretShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Picture(const CaretShape& shape) {
  std::string rows;
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t x = 0; x < shape.width; ++x) rows += shape.At(x, y) ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

}  // namespace

TEST(CaretShape, OnePixelGetsCrossMarksOnSevenBySeven) {
  CaretShape shape = MakeCaretShape(1, 1);
  EXPECT_EQ(Picture(shape),
            "...#...\n"
            "...#...\n"
            "...#...\n"
            "###.###\n"
            "...#...\n"
            "...#...\n"
            "...#...\n");
}

TEST(CaretShape, FivePixelsGetTheOutlineAndMarksOnNineByNine) {
  CaretShape shape = MakeCaretShape(5, 5);
  EXPECT_EQ(Picture(shape),
            "....#....\n"
            "....#....\n"
            "..#####..\n"
            "..#...#..\n"
            "###...###\n"
            "..#...#..\n"
            "..#####..\n"
            "....#....\n"
            "....#....\n");
}

TEST(CaretShape, LargePixelsGetADoubleOutline) {
  // Two rows of outline above and two below use up all 4 rows, so nothing stays open; at 12 x 6
  // two rows do.
  CaretShape shape = MakeCaretShape(10, 4);
  EXPECT_EQ(shape.caretClass.style, 2);
  EXPECT_EQ(Picture(shape),
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n");
  shape = MakeCaretShape(12, 6);
  EXPECT_EQ(Picture(shape),
            "############\n"
            "############\n"
            "##........##\n"
            "##........##\n"
            "############\n"
            "############\n");
}

TEST(CaretShape, OnlyTheWidthChoosesTheClass) {
  struct Case {
    int32_t width, style, extra;
  };
  // Zero and negative widths fall in the smallest class. Width 5 adds only 4, giving the nine by
  // nine picture above.
  const Case cases[] = {{-3, 0, 6}, {0, 0, 6}, {4, 0, 6}, {5, 1, 4}, {6, 1, 6}, {9, 1, 6}, {10, 2, 0}, {4000, 2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CaretClassFor(c.width).style, c.style) << c.width;
    EXPECT_EQ(CaretClassFor(c.width).extraWidth, c.extra) << c.width;
  }
  // The extra size chosen by the width goes onto the height too: 1 + 6 = 7 and 40 + 6 = 46.
  CaretShape tall = MakeCaretShape(1, 40);
  EXPECT_EQ(tall.width, 7);
  EXPECT_EQ(tall.height, 46);
}
