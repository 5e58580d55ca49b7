/*
 * Converts positions through one scale, image length over zoomed length: client to image
 * multiplies and shifts fraction bits away, image to client divides and rounds up. Scroll and
 * margin are applied outside the scaling.
 */
#include "views/render/AxisMapping.h"

namespace {

constexpr int64_t kOne = int64_t{1} << 32;

}  // namespace

int64_t AxisScale(int32_t imageLength, int32_t zoomedLength, bool forImageToClient) {
  if (imageLength < 1) imageLength = 1;
  if (zoomedLength < 2) {
    int64_t scale = int64_t{imageLength - 1} * kOne;
    return (scale == 0 && forImageToClient) ? 1 : scale;
  }
  // Dividing by Z - 1 and taking one off puts the last client pixel just below N: with N = 4 and Z
  // = 8, pixel 7 gives 3, not 4.
  return int64_t{imageLength} * kOne / (zoomedLength - 1) - 1;
}

int32_t AxisMapping::ClientToImage(int32_t client) const {
  return static_cast<int32_t>((Zoomed(client) * AxisScale(imageLength, zoomedLength)) >> 32);
}

int32_t AxisMapping::ClientToImageBottomUp(int32_t client) const {
  int64_t d = zoomedLength - 1 - Zoomed(client);
  return static_cast<int32_t>((d * AxisScale(imageLength, zoomedLength)) >> 32);
}

int32_t AxisMapping::ClientToImageFine(int32_t client) const {
  // Dropping 18 of the 32 fraction bits leaves 14, hence the factor 16384.
  return static_cast<int32_t>((Zoomed(client) * AxisScale(imageLength, zoomedLength)) >> 18);
}

int32_t AxisMapping::ClientToImageFineBottomUp(int32_t client) const {
  int64_t d = zoomedLength - 1 - Zoomed(client);
  return static_cast<int32_t>((d * AxisScale(imageLength, zoomedLength)) >> 18);
}

// ceil(fixed / S), both non-negative for pixels inside the image.
int32_t AxisMapping::FixedToClient(int64_t fixed) const {
  int64_t scale = AxisScale(imageLength, zoomedLength, true);
  if (scale == 0) return 0;
  // Rounding up finds the first client pixel that reaches the position: with N = 4 and Z = 8,
  // image pixel 1 starts at 2.
  int64_t q = fixed >= 0 ? (fixed + scale - 1) / scale : fixed / scale;
  return static_cast<int32_t>(q);
}

int32_t AxisMapping::ImageToClient(int32_t image) const {
  return FixedToClient(int64_t{image} * kOne) - scroll + margin;
}

int32_t AxisMapping::ImageToClientBottomUp(int32_t image) const {
  // Without scroll and margin, row 0 gives the zoomed length, one past the last client row: the
  // result is the row's lower edge.
  return margin - scroll - FixedToClient(int64_t{image} * kOne) + zoomedLength;
}

int32_t AxisMapping::ImageToClientFine(int32_t fine) const {
  return FixedToClient(int64_t{fine} << 18) - scroll + margin;
}

int32_t AxisMapping::ImageToClientFineBottomUp(int32_t fine) const {
  return margin - scroll - FixedToClient(int64_t{fine} << 18) + zoomedLength;
}
