/*
 * Checks how Matrix2D maps points and rectangles, combines transformations and inverts them. In a
 * product the left operand acts first, so the order of the factors matters. Invert returns 1 on
 * success and 0 if it refuses the matrix.
 */
#include "framework/core/base/Matrix2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Matrix2D, TransformRect) {
  struct Case {
    const char* what;
    Matrix2D matrix;
    RECT expected;
  };
  Matrix2D scale;
  scale.SetScale(2, 2);
  Matrix2D rotation;
  rotation.SetRotation(std::numbers::pi / 2);
  Matrix2D translation;
  translation.SetTranslation(-3.5, 2);
  // Right and bottom lie one past the last pixel, so pixels 0 to 9 are mapped and 1 is added
  // again: scaling by 2 gives 9 * 2 + 1 = 19, not 20. With the shift by -3.5, the edges -3.5 and
  // 5.5 are cut to -3 and 5, which makes the right side 6.
  const Case cases[] = {
      {"scale 2", scale, {0, 0, 19, 19}},
      {"rotation", rotation, {-9, 0, 1, 10}},
      {"translation toward zero", translation, {-3, 2, 6, 12}},
      {"identity", Matrix2D(), {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    RECT mapped = c.matrix.TransformRect({0, 0, 10, 10});
    EXPECT_TRUE(SameRect(mapped, c.expected))
        << c.what << ": " << mapped.left << "," << mapped.top << "," << mapped.right << "," << mapped.bottom;
  }
}

TEST(Matrix2D, Setters) {
  Matrix2D m;
  m.SetShear(0.5, 0.25);
  double x = 0;
  double y = 0;
  // Each coordinate takes a share of the other: x is 2 + 0.5 * 4 = 4 and y is 4 + 0.25 * 2 = 4.5.
  m.Transform(&x, &y, 2, 4);
  EXPECT_DOUBLE_EQ(x, 4);
  EXPECT_DOUBLE_EQ(y, 4.5);
  m.SetIdentity();
  PointD p = m.TransformPoint({3, -4});
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, -4);
}

TEST(Matrix2D, Invert) {
  Matrix2D flat;
  // A scale of 0 cannot be undone. After the refusal the matrix maps points to themselves, so its
  // old content is gone.
  flat.SetScale(0, 3);
  EXPECT_EQ(flat.Invert(), 0);
  PointD same = flat.TransformPoint({5, 6});
  EXPECT_DOUBLE_EQ(same.x, 5);
  EXPECT_DOUBLE_EQ(same.y, 6);

  Matrix2D projective;
  projective.m[2][0] = 1;
  EXPECT_EQ(projective.Invert(), 0);

  Matrix2D move;
  move.SetTranslation(5, 7);
  Matrix2D back = move;
  ASSERT_EQ(back.Invert(), 1);
  const PointD points[] = {{0, 0}, {1, -1}, {123.5, 9}};
  for (PointD point : points) {
    PointD round = (move * back).TransformPoint(point);
    EXPECT_DOUBLE_EQ(round.x, point.x);
    EXPECT_DOUBLE_EQ(round.y, point.y);
  }

  Matrix2D general;
  general.SetRotation(0.7);
  Matrix2D stretch;
  stretch.SetScale(2, -0.5);
  general = general * stretch * move;
  Matrix2D inverse = general;
  ASSERT_EQ(inverse.Invert(), 1);
  PointD there = general.TransformPoint({3, 4});
  PointD again = inverse.TransformPoint(there);
  // The rotation brings in rounding, so the way back is exact only within a small tolerance.
  EXPECT_NEAR(again.x, 3, 1e-12);
  EXPECT_NEAR(again.y, 4, 1e-12);
}

TEST(Matrix2D, ProductAppliesTheFirstOperandFirst) {
  Matrix2D scale;
  scale.SetScale(2, 3);
  Matrix2D move;
  move.SetTranslation(10, 20);
  // Scaling first gives 1 * 2 + 10 = 12 for x; moving first gives (1 + 10) * 2 = 22.
  PointD p = (scale * move).TransformPoint({1, 1});
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 23);
  PointD q = (move * scale).TransformPoint({1, 1});
  EXPECT_DOUBLE_EQ(q.x, 22);
  EXPECT_DOUBLE_EQ(q.y, 63);
}

}  // namespace
