// A bitmap from a JPEG image compiled into a module's resources (the splash
// picture).
#pragma once

#include "platform/types.h"

class JpegResourceLoader {
 public:
  // A device bitmap of 24 bits per pixel (8 for a grey image) showing the
  // image upright, or 0 when the resource is missing, empty, not a JPEG
  // image or of another colour model.
  static HBITMAP LoadBitmap(HINSTANCE instance, UINT resourceId, LPCSTR resourceType);
};
