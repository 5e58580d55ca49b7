// The layer modes difference to add, on 8-bit channels.
#define CORV_BLEND_PART_ENTRY LayersA32
#define CORV_BLEND_PART_WIDE false
#define CORV_BLEND_PART_CASES CORV_BLEND_LAYERS_A(CORV_BLEND_LAYER32_CASE)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/kernels/BlendKernelPart.inc"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include "imaging/pixels/kernels/BlendKernelPart.inc"
