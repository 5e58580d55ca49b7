// The GDI object behind an HRGN.
#pragma once

#include "gdi/GdiObject.h"
#include "gdi/Region.h"
#include "platform/gdi.h"

namespace platform {

class RegionObject : public GdiObject {
 public:
  explicit RegionObject(Region region) : region(std::move(region)) {}
  DWORD Type() const override { return OBJ_REGION; }
  int Describe(int, void*) const override { return 0; }

  Region region;
};

}  // namespace platform
