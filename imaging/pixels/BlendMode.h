// Blend operation ids shared by the span compositor and the layers. Ids that
// have no entry here (0, 5 to 8, 10) leave the destination unchanged.
#pragma once

#include <cstdint>

enum BlendMode : uint32_t {
  kBlendNothing = 0,
  kBlendOverOpaque = 1,
  kBlendPremultipliedOverOpaque = 2,
  kBlendCrossFade = 3,
  kBlendColorByCoverage = 4,
  kBlendDifference = 9,
  kBlendNormal = 11,
  kBlendLighten = 12,
  kBlendDarken = 13,
  kBlendMultiply = 14,
  kBlendAdd = 15,
  kBlendSubtract = 16,
  kBlendAnd = 17,
  kBlendOr = 18,
  kBlendXor = 19,
  kBlendScreen = 20,
  kBlendOverlay = 21,
  kBlendHardLight = 22,
  kBlendSoftLight = 23,
  kBlendDodge = 24,
  kBlendBurn = 25,
  kBlendCopyColor = 26,
  kBlendCopy = 27,
  kBlendNormalLargerAlpha = 28,
  kBlendNormalKeepAlpha = 29,
  kBlendColorByAlpha = 30,
};

constexpr uint32_t kBlendModeCount = 31;
