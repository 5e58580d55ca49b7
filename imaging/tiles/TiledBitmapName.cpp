// Format names come from the string table; the three single-channel formats
// share a block of their own.
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

constexpr UINT kFormatNameIds[TiledBitmap::kFormatCount] = {
    14150, 14151, 14152, 5300, 5301, 5302, 14153, 14154, 14155, 14156, 14153, 14155,
};

}  // namespace

Status TiledBitmap::FormatName(int32_t format, String& name) {
  name.Empty();
  if (format < 0 || format >= kFormatCount) {
    return kStatusFailed;
  }
  return name.LoadString(kFormatNameIds[format]) ? kStatusOk : kStatusFailed;
}
