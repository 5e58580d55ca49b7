/*
 * Builds the outlines of a rounded rectangle, an ellipse and a polygon by adding lines and Bezier
 * curves to a path the caller has created. Each outline is worked out in local coordinates around
 * the centre of the two corners; ShapeFrame then turns every point and moves it to its place just
 * before the host call. Segments are added in drawing order, each starting where the last one
 * ended, and the first failing call stops the figure, leaving the earlier segments in the path.
 */
#include "plugins/tools/ShapePaths.h"

#include <algorithm>
#include <cmath>

#include "plugins/tools/ToolFixed.h"

namespace {

// A local point of the shape turned by t about the centre.
class ShapeFrame {
 public:
  ShapeFrame(int64_t cx, int64_t cy, double t) : cx_(cx), cy_(cy), cos_(std::cos(t)), sin_(std::sin(t)) {}

  POINT Map(double u, double v) const {
    return {ClampToInt32(static_cast<int64_t>(cx_) + static_cast<int64_t>(Truncate(u * cos_ - v * sin_))),
            ClampToInt32(static_cast<int64_t>(cy_) + static_cast<int64_t>(Truncate(u * sin_ + v * cos_)))};
  }

 private:
  // Inside the i64 range before it is added to the centre.
  static double Truncate(double value) {
    // std::clamp passes NaN through, so it is handled first. Casting a double outside the i64
    // range is undefined, and 4.0e18 lies well below the i64 maximum of about 9.2e18, which leaves
    // room for the centre.
    if (std::isnan(value)) return 0;
    return std::trunc(std::clamp(value, -4.0e18, 4.0e18));
  }

  int64_t cx_, cy_;
  double cos_, sin_;
};

HRESULT Line(IHostServices* services, PathHandle* path, const ShapeFrame& frame, double u0, double v0, double u1,
             double v1) {
  const POINT from = frame.Map(u0, v0);
  const POINT to = frame.Map(u1, v1);
  return services->AddLine(path, &from, &to);
}

HRESULT Curve(IHostServices* services, PathHandle* path, const ShapeFrame& frame, const double (&uv)[8]) {
  const POINT start = frame.Map(uv[0], uv[1]);
  const POINT c1 = frame.Map(uv[2], uv[3]);
  const POINT c2 = frame.Map(uv[4], uv[5]);
  const POINT end = frame.Map(uv[6], uv[7]);
  return services->AddBezier(path, &start, &c1, &c2, &end);
}

// 0.55 of a radius, truncated to a multiple of 55 as the stored shapes were drawn.
int64_t Control(int64_t radius) { return (radius / 100) * 55; }

// An infinite or NaN angle counts as no rotation.
double Radians(double degrees) { return std::isfinite(degrees) ? degrees * kDegreesToRadians : 0.0; }

}  // namespace

HRESULT RoundedRectPath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, double angle,
                        int32_t roundness) {
  if (services == nullptr) return E_INVALIDARG;
  roundness = std::clamp(roundness, 0, kMaxRoundness);
  // The angle is negated here, so a caller that passes minus its rotation gets a frame turned by
  // plus that rotation.
  const ShapeFrame frame((p0.x + p1.x - 2) / 2, (p0.y + p1.y - 2) / 2, -Radians(angle));
  const int64_t hw = std::llabs(p1.x - p0.x) / 2;
  const int64_t hh = std::llabs(p1.y - p0.y) / 2;
  const int64_t r = int64_t{roundness} * kFixedOne;
  // The inset ends at the centre, which caps the corner radius at half the side on each axis
  // separately. With hw 1000 and r 300, ix is 700; with r 1500 it is 0 and the corner takes the
  // whole half. At roundness 0 the straight edges run the full length and meet at the corners, so
  // no curves are needed.
  const int64_t ix = std::max<int64_t>(hw - r, 0);
  const int64_t iy = std::max<int64_t>(hh - r, 0);
  const double kx = static_cast<double>(Control(hw - ix));
  const double ky = static_cast<double>(Control(hh - iy));
  const double w = static_cast<double>(hw), h = static_cast<double>(hh);
  const double x = static_cast<double>(ix), y = static_cast<double>(iy);
  const bool round = roundness > 0;
  HRESULT hr = Line(services, path, frame, -x, h, x, h);
  if (SUCCEEDED(hr) && round) hr = Curve(services, path, frame, {x, h, x + kx, h, w, y + ky, w, y});
  if (SUCCEEDED(hr)) hr = Line(services, path, frame, w, y, w, -y);
  if (SUCCEEDED(hr) && round) hr = Curve(services, path, frame, {w, -y, w, -y - ky, x + kx, -h, x, -h});
  if (SUCCEEDED(hr)) hr = Line(services, path, frame, x, -h, -x, -h);
  if (SUCCEEDED(hr) && round) hr = Curve(services, path, frame, {-x, -h, -x - kx, -h, -w, -y - ky, -w, -y});
  if (SUCCEEDED(hr)) hr = Line(services, path, frame, -w, -y, -w, y);
  if (SUCCEEDED(hr) && round) hr = Curve(services, path, frame, {-w, y, -w, y + ky, -x - kx, h, -x, h});
  return hr;
}

HRESULT EllipsePath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, double angle) {
  if (services == nullptr) return E_INVALIDARG;
  // The halves are measured from this centre to each corner, so they can differ. Corners at 0 and
  // 100 give cx 49, a0 -49 and a1 51, and the unrotated curve still reaches both corners.
  const int64_t cx = (p0.x + p1.x - 2) / 2;
  const int64_t cy = (p0.y + p1.y - 2) / 2;
  const ShapeFrame frame(cx, cy, -Radians(angle));
  const double a0 = static_cast<double>(p0.x - cx), a1 = static_cast<double>(p1.x - cx);
  const double b0 = static_cast<double>(p0.y - cy), b1 = static_cast<double>(p1.y - cy);
  const double ka0 = static_cast<double>(Control(p0.x - cx)), ka1 = static_cast<double>(Control(p1.x - cx));
  const double kb0 = static_cast<double>(Control(p0.y - cy)), kb1 = static_cast<double>(Control(p1.y - cy));
  HRESULT hr = Curve(services, path, frame, {0, b0, ka1, b0, a1, kb0, a1, 0});
  if (SUCCEEDED(hr)) hr = Curve(services, path, frame, {a1, 0, a1, kb1, ka1, b1, 0, b1});
  if (SUCCEEDED(hr)) hr = Curve(services, path, frame, {0, b1, ka0, b1, a0, kb1, a0, 0});
  if (SUCCEEDED(hr)) hr = Curve(services, path, frame, {a0, 0, a0, kb0, ka0, b0, 0, b0});
  return hr;
}

HRESULT PolygonPath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, int32_t sides,
                    double deviation, double angle) {
  if (services == nullptr) return E_INVALIDARG;
  // Nothing is added to the path, yet this counts as success.
  if (sides < 1) return S_OK;
  sides = std::min(sides, kMaxPolygonSides);
  if (!std::isfinite(deviation)) deviation = 0.0;
  const ShapeFrame frame((p0.x + p1.x) / 2, (p0.y + p1.y) / 2, -Radians(angle));
  const double rx = static_cast<double>((p1.x - p0.x) / 2);
  // The sign of the box height is kept: with p1 below p0 the first vertex has a negative v and
  // lies at the top, and a box drawn upwards turns the polygon over.
  const double ry = static_cast<double>(-((p1.y - p0.y) / 2));
  auto vertex = [&](int32_t k, double* u, double* v) {
    // The modulo makes the last vertex the very same point as the first, so the figure closes
    // without a rounding gap.
    const double a = k % sides * 6.2831852 / sides;
    *u = std::trunc(rx * std::sin(a));
    *v = std::trunc(ry * std::cos(a));
  };
  HRESULT hr = S_OK;
  for (int32_t k = 1; k <= sides && SUCCEEDED(hr); ++k) {
    double ua, va, ub, vb;
    vertex(k - 1, &ua, &va);
    vertex(k, &ub, &vb);
    if (deviation == 0.0) {
      hr = Line(services, path, frame, ua, va, ub, vb);
      continue;
    }
    // Scales the edge's midpoint about the centre: with a deviation of -0.25, a midpoint at 80
    // moves to 60.
    const double mu = std::trunc((ua + ub) * 0.5 * (1 + deviation));
    const double mv = std::trunc((va + vb) * 0.5 * (1 + deviation));
    hr = Line(services, path, frame, ua, va, mu, mv);
    if (SUCCEEDED(hr)) hr = Line(services, path, frame, mu, mv, ub, vb);
  }
  return hr;
}
