// The blend operations' vector loops: each mode's loop is built in the part
// of its group (see BlendKernelParts.h), and sent there from here; the exact
// quotients the 16-bit loops take are built here for every Highway target.
#include "imaging/pixels/BlendKernels.h"

#include <cstring>

#include "imaging/pixels/BlendKernelParts.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/BlendKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "imaging/pixels/BlendKernels-inl.h"

HWY_BEFORE_NAMESPACE();
namespace blend_kernels {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
void Quotients(const uint32_t* n, const uint32_t* a, uint32_t* q, size_t count) {
  for (size_t i = 0; i < count; ++i) q[i] = n[i] / a[i];
}
#else
void Quotients(const uint32_t* n, const uint32_t* a, uint32_t* q, size_t count) {
  const D32 du;
  const size_t lanes = hn::Lanes(du);
  for (size_t i = 0; i < count; i += lanes) {
    const size_t k = count - i < lanes ? count - i : lanes;
    HWY_ALIGN uint32_t nt[HWY_MAX_BYTES / 4] = {};
    HWY_ALIGN uint32_t at[HWY_MAX_BYTES / 4];
    for (size_t j = 0; j < lanes; ++j) at[j] = 1;
    std::memcpy(nt, n + i, k * 4);
    std::memcpy(at, a + i, k * 4);
    hn::Store(Quotient16(hn::Load(du, nt), hn::Load(du, at)), du, nt);
    std::memcpy(q + i, nt, k * 4);
  }
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace blend_kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace blend_kernels {

HWY_EXPORT(Quotients);

namespace {

// The part that builds the mode's loop at the width; none for a mode without one.
PartEntry PartOf(uint32_t mode, bool wide) {
  switch (mode) {
#define CORV_BLEND_IN(part, id, ...) \
  case id: return wide ? part##64 : part##32;
#define CORV_BLEND_IN_A(...) CORV_BLEND_IN(LayersA, __VA_ARGS__)
#define CORV_BLEND_IN_B(...) CORV_BLEND_IN(LayersB, __VA_ARGS__)
#define CORV_BLEND_IN_C(...) CORV_BLEND_IN(LayersC, __VA_ARGS__)
#define CORV_BLEND_IN_PLAIN(...) CORV_BLEND_IN(Plain, __VA_ARGS__)
    CORV_BLEND_LAYERS_A(CORV_BLEND_IN_A)
    CORV_BLEND_LAYERS_B(CORV_BLEND_IN_B)
    CORV_BLEND_LAYERS_C(CORV_BLEND_IN_C)
    CORV_BLEND_PLAIN(CORV_BLEND_IN_PLAIN)
#undef CORV_BLEND_IN_PLAIN
#undef CORV_BLEND_IN_C
#undef CORV_BLEND_IN_B
#undef CORV_BLEND_IN_A
#undef CORV_BLEND_IN
    default: return nullptr;
  }
}

}  // namespace

bool HasKernel(uint32_t mode) { return PartOf(mode, false) != nullptr; }

void Run(uint32_t mode, bool wide, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n) {
  if (const PartEntry part = PartOf(mode, wide)) part(mode, dst, src, in, n);
}

void ExactQuotients(const uint32_t* n, const uint32_t* a, uint32_t* q, size_t count) {
  HWY_DYNAMIC_DISPATCH(Quotients)(n, a, q, count);
}

}  // namespace blend_kernels
#endif  // HWY_ONCE
