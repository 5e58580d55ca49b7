// Merge codes: how the host commits a plug-in's block or pixel into a cell.
#pragma once

#include <cstdint>

// Three groups of six codes; the position within a group picks the blend.
// Group A (below 1006) mixes the result by the selection's coverage, group B
// (1006 to 1012) writes only where the selection is set, group C ignores it.
enum MergeCode : uint32_t {
  kMergeGroupAFirst = 1000,
  kMergeDefault = 1002,
  kMergeEraser = 1005,
  kMergeGroupBStart = 1006,
  kMergeGroupBFirst = 1007,
  kMergeGroupCFirst = 1013,
  kMergeGroupCLast = 1018,
};

// Blend operation ids of the six positions: copy, copy colour, Normal, Normal
// keeping the destination alpha, Normal with the larger alpha, colour by alpha.
inline constexpr uint32_t kMergeBlendOps[6] = {27, 26, 11, 29, 28, 30};
constexpr uint32_t kMergeGroupSize = 6;

constexpr uint32_t MergeCodeToBlendOp(uint32_t code) {
  for (uint32_t first : {uint32_t{kMergeGroupAFirst}, uint32_t{kMergeGroupBFirst}, uint32_t{kMergeGroupCFirst}}) {
    if (code >= first && code < first + kMergeGroupSize) return kMergeBlendOps[code - first];
  }
  return 0;
}

constexpr bool IsMergeThroughMaskFirstForm(uint32_t code) { return code < kMergeGroupBStart; }

constexpr bool IsMergeThroughMaskSecondForm(uint32_t code) {
  return code >= kMergeGroupBStart && code < kMergeGroupCFirst;
}
