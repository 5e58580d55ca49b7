// A pending affine transform as the selection keeps it: the mapping from the
// untransformed bitmap is m followed by a scale of c x a across and b down.
#pragma once

#include "framework/core/base/Matrix2D.h"

struct TransformRecord {
  double a = 1.0;
  double b = 1.0;
  double c = 1.0;
  Matrix2D m;
};
