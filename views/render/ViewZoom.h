// The zoom and scroll state of a view and its mapping between client and
// image pixels, rows from the top or from the bottom.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "views/render/AxisMapping.h"

class ViewZoom {
 public:
  virtual ~ViewZoom() = default;

  // The image size of the current cell and, with a client size, the
  // margins that centre a smaller image.
  void Layout(int32_t imageWidth, int32_t imageHeight);
  void Layout(int32_t imageWidth, int32_t imageHeight, int32_t clientWidth, int32_t clientHeight);
  // keepCentre 0 keeps the anchor (or the client centre) where it is on
  // screen; 1 centres the anchor (or the image centre) in a canvas of the
  // given size, less a scroll bar where the image does not fit.
  void SetZoom(float zoom, const POINT* anchor, int32_t keepCentre, SIZE canvas = {0, 0}, SIZE bars = {0, 0});

  AxisMapping Horizontal() const { return {imageWidth, zoomedWidth, scrollX, marginX}; }
  AxisMapping Vertical() const { return {imageHeight, zoomedHeight, scrollY, marginY}; }
  POINT ClientToImageTopDown(POINT p) const { return {Horizontal().ClientToImage(p.x), Vertical().ClientToImage(p.y)}; }
  POINT ClientToImage(POINT p) const {
    return {Horizontal().ClientToImage(p.x), Vertical().ClientToImageBottomUp(p.y)};
  }
  POINT ImageToClientTopDown(POINT p) const { return {Horizontal().ImageToClient(p.x), Vertical().ImageToClient(p.y)}; }
  POINT ImageToClient(POINT p) const {
    return {Horizontal().ImageToClient(p.x), Vertical().ImageToClientBottomUp(p.y)};
  }
  // Image coordinates x 16384.
  POINT ClientToImageFine(POINT p) const {
    return {Horizontal().ClientToImageFine(p.x), Vertical().ClientToImageFineBottomUp(p.y)};
  }
  POINT ClientToImageFineTopDown(POINT p) const {
    return {Horizontal().ClientToImageFine(p.x), Vertical().ClientToImageFine(p.y)};
  }
  POINT ImageToClientFine(POINT p) const {
    return {Horizontal().ImageToClientFine(p.x), Vertical().ImageToClientFineBottomUp(p.y)};
  }

  // A = (A + n + 800) mod 8 and likewise B; answers (old B + n + 800) div 8.
  int32_t AdvanceAntsPhase(int32_t n);

  float zoom = 1.0f;
  int32_t zoomedWidth = 100;
  int32_t zoomedHeight = 100;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t imageWidth = 1;
  int32_t imageHeight = 1;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t marginX = 0;
  int32_t marginY = 0;
  int32_t antsPhaseA = 0;
  int32_t antsPhaseB = 4;
};
