// The layer modes subtract to overlay, on 16-bit channels.
#define CORV_BLEND_PART_ENTRY LayersB64
#define CORV_BLEND_PART_WIDE true
#define CORV_BLEND_PART_CASES CORV_BLEND_LAYERS_B(CORV_BLEND_LAYER64_CASE)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/kernels/BlendKernelPart.inc"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include "imaging/pixels/kernels/BlendKernelPart.inc"
