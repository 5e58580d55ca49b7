/*
 * Builds, combines, inverts and applies 3x3 affine matrices to column vectors. Each setter starts
 * from the identity, so it replaces the earlier transform; combining takes operator*.
 */
#include "framework/core/base/Matrix2D.h"

#include <algorithm>
#include <cmath>

#include "framework/core/base/Truncate.h"

void Matrix2D::SetIdentity() { *this = Matrix2D(); }

void Matrix2D::SetScale(double sx, double sy) {
  SetIdentity();
  m[0][0] = sx;
  m[1][1] = sy;
}

void Matrix2D::SetTranslation(double tx, double ty) {
  SetIdentity();
  m[0][2] = tx;
  m[1][2] = ty;
}

void Matrix2D::SetRotation(double radians) {
  SetIdentity();
  double c = std::cos(radians);
  double s = std::sin(radians);
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
}

void Matrix2D::SetShear(double a, double b) {
  SetIdentity();
  // Gives x + a*y and b*x + y.
  m[0][1] = a;
  m[1][0] = b;
}

PointD Matrix2D::TransformPoint(PointD point) const {
  return {m[0][0] * point.x + m[0][1] * point.y + m[0][2], m[1][0] * point.x + m[1][1] * point.y + m[1][2]};
}

void Matrix2D::Transform(double* outX, double* outY, double x, double y) const {
  PointD result = TransformPoint({x, y});
  *outX = result.x;
  *outY = result.y;
}

RECT Matrix2D::TransformRect(const RECT& rect) const {
  // The last covered pixels are mapped, not the exclusive edges, hence the - 1. All four corners
  // are needed because rotation or shear can make any of them the extreme.
  const PointD corners[] = {{static_cast<double>(rect.left), static_cast<double>(rect.top)},
                            {static_cast<double>(rect.right) - 1, static_cast<double>(rect.top)},
                            {static_cast<double>(rect.left), static_cast<double>(rect.bottom) - 1},
                            {static_cast<double>(rect.right) - 1, static_cast<double>(rect.bottom) - 1}};
  LONG minX = 0;
  LONG minY = 0;
  LONG maxX = 0;
  LONG maxY = 0;
  for (int i = 0; i < 4; ++i) {
    PointD mapped = TransformPoint(corners[i]);
    LONG x = TruncToInt32(mapped.x);
    LONG y = TruncToInt32(mapped.y);
    // The first corner seeds the bounds; otherwise the initial zeros would count as a point.
    minX = i == 0 ? x : std::min(minX, x);
    minY = i == 0 ? y : std::min(minY, y);
    maxX = i == 0 ? x : std::max(maxX, x);
    maxY = i == 0 ? y : std::max(maxY, y);
  }
  // Back to exclusive edges: 0..10 scaled by 2 maps pixels 0 and 9 to 0 and 18, giving 0..19.
  return {minX, minY, maxX + 1, maxY + 1};
}

int Matrix2D::Invert() {
  double det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  // The formulas below hold only for a nonzero determinant and a third row of 0, 0, 1.
  if (det == 0 || m[2][0] != 0 || m[2][1] != 0 || m[2][2] != 1) {
    SetIdentity();
    return 0;
  }
  // Built apart because the later terms still read the original elements. Scale 2 with offset 10
  // inverts to scale 0.5 with offset -5.
  Matrix2D inverse;
  inverse.m[0][0] = m[1][1] / det;
  inverse.m[0][1] = -m[0][1] / det;
  inverse.m[0][2] = (m[1][2] * m[0][1] - m[0][2] * m[1][1]) / det;
  inverse.m[1][0] = -m[1][0] / det;
  inverse.m[1][1] = m[0][0] / det;
  inverse.m[1][2] = (m[1][0] * m[0][2] - m[0][0] * m[1][2]) / det;
  *this = inverse;
  return 1;
}

Matrix2D operator*(const Matrix2D& a, const Matrix2D& b) {
  Matrix2D product;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) {
        // b is the left factor, so a acts first: scaling by 2, then moving by 10, takes 3 to 16,
        // the reverse order to 26.
        sum += b.m[r][k] * a.m[k][c];
      }
      product.m[r][c] = sum;
    }
  }
  return product;
}
