// Affine transform of points and rectangles: view zoom and scroll, and the
// stretch, rotation and skew of floating selections.
#pragma once

#include "platform/types.h"

struct PointD {
  double x;
  double y;
};

class Matrix2D {
 public:
  Matrix2D() = default;
  virtual ~Matrix2D() = default;

  void SetIdentity();
  void SetScale(double sx, double sy);
  void SetTranslation(double tx, double ty);
  void SetRotation(double radians);
  void SetShear(double a, double b);

  PointD TransformPoint(PointD point) const;
  void Transform(double* outX, double* outY, double x, double y) const;
  // Both rectangles have exclusive right and bottom edges.
  RECT TransformRect(const RECT& rect) const;
  // 1 with the inverse in place, or 0 with the identity.
  int Invert();

  // Row-major; the third row stays 0, 0, 1 for every matrix the setters build.
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// a then b: the product b · a.
Matrix2D operator*(const Matrix2D& a, const Matrix2D& b);
