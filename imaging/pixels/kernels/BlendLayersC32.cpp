// The layer modes hard light to normal keeping alpha, on 8-bit channels.
#define CORV_BLEND_PART_ENTRY LayersC32
#define CORV_BLEND_PART_WIDE false
#define CORV_BLEND_PART_CASES CORV_BLEND_LAYERS_C(CORV_BLEND_LAYER32_CASE)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/kernels/BlendKernelPart.inc"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include "imaging/pixels/kernels/BlendKernelPart.inc"
