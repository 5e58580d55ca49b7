// The mapping between client and image pixels along one axis, in 32.32
// fixed point: the image length N shown over the zoomed length Z.
#pragma once

#include <cstdint>

// Image pixels per screen pixel. `forImageToClient` asks for the smallest
// positive scale where N = 1 and Z < 2, so that the division stays defined.
int64_t AxisScale(int32_t imageLength, int32_t zoomedLength, bool forImageToClient = false);

struct AxisMapping {
  int32_t imageLength = 1;
  int32_t zoomedLength = 1;
  int32_t scroll = 0;
  int32_t margin = 0;

  // Rows from the top (and columns); `BottomUp` counts rows from the bottom.
  int32_t ClientToImage(int32_t client) const;
  int32_t ClientToImageBottomUp(int32_t client) const;
  // Image coordinates x 16384.
  int32_t ClientToImageFine(int32_t client) const;
  int32_t ClientToImageFineBottomUp(int32_t client) const;
  int32_t ImageToClient(int32_t image) const;
  int32_t ImageToClientBottomUp(int32_t image) const;
  // From image coordinates x 16384.
  int32_t ImageToClientFine(int32_t fine) const;
  int32_t ImageToClientFineBottomUp(int32_t fine) const;

 private:
  int64_t Zoomed(int32_t client) const { return int64_t{client} + scroll - margin; }
  int32_t FixedToClient(int64_t fixed) const;
};
