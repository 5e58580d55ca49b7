#include "gdi/GdiObject.h"

namespace platform {

// GDI objects and DCs take their own value ranges, apart from each other and
// from the other tables of the layer.
HandleTable& GdiObjectTable() {
  static HandleTable table(0x00400000u);
  return table;
}

HandleTable& DeviceContextTable() {
  static HandleTable table(0x00800000u);
  return table;
}

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object) { return HGDIOBJ(GdiObjectTable().Insert(std::move(object))); }

}  // namespace platform
