// The modes outside the layer form, on 8-bit channels.
#define CORV_BLEND_PART_ENTRY Plain32
#define CORV_BLEND_PART_WIDE false
#define CORV_BLEND_PART_CASES CORV_BLEND_PLAIN(CORV_BLEND_PLAIN32_CASE)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/kernels/BlendKernelPart.inc"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include "imaging/pixels/kernels/BlendKernelPart.inc"
