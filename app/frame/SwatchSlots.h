// The numbered colour slots of the Swatches panel, as the frame's colour
// store and recall commands reach them. The panel implements it.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"
#include "imaging/pixels/ColorValue.h"

class SwatchSlots {
 public:
  // grow: the swatch list gets longer when the slot lies past its end.
  virtual Status StoreSlotColor(uint32_t slot, const ColorValue& color, bool grow) = 0;
  virtual Status RecallSlotColor(uint32_t slot, ColorValue& color) = 0;

 protected:
  ~SwatchSlots() = default;
};
