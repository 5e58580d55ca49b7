/*
 * Folds the angle, so 225 degrees becomes 45 with flip set; 0 and 90 keep s and c at 0, avoiding
 * the tangent.
 */
#include "plugins/tools/transitions/BandGeometry.h"

#include <cmath>

BandSlope::BandSlope(double degrees, int32_t height, double runFactor, double stepFactor)
    : angle(degrees), flip(false), s(0), c(0), cc(1) {
  if (angle >= 180) {
    angle -= 180;
    flip = true;
  }
  if (angle != 0 && angle != 90) {
    s = height / std::tan(angle * runFactor);
    c = 1 / std::tan(angle * stepFactor);
  }
  if (angle > 0 && angle < 90) s = -s;
  cc = std::fabs(c);
  if (cc < 1) cc = 1;
}
