// The modes outside the layer form, on 16-bit channels.
#define CORV_BLEND_PART_ENTRY Plain64
#define CORV_BLEND_PART_WIDE true
#define CORV_BLEND_PART_CASES CORV_BLEND_PLAIN(CORV_BLEND_PLAIN64_CASE)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/kernels/BlendKernelPart.inc"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include "imaging/pixels/kernels/BlendKernelPart.inc"
