// The base of every GDI object behind an HGDIOBJ, and the tables that hand
// out GDI object and device context handles.
#pragma once

#include <memory>

#include "core/HandleTable.h"
#include "platform/types.h"

namespace platform {

class GdiObject : public PlatformObject {
 public:
  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION.
  virtual DWORD Type() const = 0;
  // Fills the object's logical record (GetObjectA); answers the bytes needed
  // when buffer is null, else the bytes written, 0 on a too small buffer.
  virtual int Describe(int size, void* buffer) const = 0;
  // Stock objects live for the whole process; deleting one does nothing.
  bool stock = false;
};

HandleTable& GdiObjectTable();
HandleTable& DeviceContextTable();

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object);

template <class T>
std::shared_ptr<T> FindGdiObject(HGDIOBJ handle) {
  return GdiObjectTable().FindAs<T>(handle.raw());
}

}  // namespace platform
