// LoadImageA, LoadIconA, LoadCursorA and DestroyIcon.
#include "platform/errors.h"
#include "platform/kernel.h"
#include "resource/BitmapResource.h"
#include "resource/Icon.h"
#include "resource/ResourceDirectory.h"
#include "resource/SharedImages.h"

using platform::Icon;

namespace {
// A null instance with a number names one of the system's own.
HICON LoadIconResource(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height) {
  if (!instance && name != nullptr && IS_INTRESOURCE(name)) {
    // The requested size is not passed on, so it has no effect on system images.
    return platform::SystemIcon(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)), cursor);
  }
  // The resource found here is read as a whole icon or cursor file, directory included.
  const PlatformResource* resource =
      platform::ResourceDirectory::Find(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  // A missing resource and an unreadable one both end as null and give the same error below.
  std::shared_ptr<Icon> icon =
      resource != nullptr ? platform::ReadIconFile(resource->data, resource->size, cursor, width, height) : nullptr;
  if (icon == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return Icon::Add(std::move(icon));
}

int SystemSize(int metric) { return GetSystemMetrics(metric); }
}  // namespace

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_SHARED) {
    // The loader passed here calls LoadImageA again with LR_SHARED removed, so the second call
    // goes on to the switch and loads the image instead of coming back here.
    return platform::SharedImage(instance, name, type, cx, cy, flags,
                                 [&] { return LoadImageA(instance, name, type, cx, cy, flags & ~LR_SHARED); });
  }
  switch (type) {
    case IMAGE_BITMAP:
      return HANDLE(platform::LoadBitmapResource(instance, name, cx, cy, flags).raw());
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
      bool cursor = type == IMAGE_CURSOR;
      // Only sizes left at 0 are filled in. Without this flag a 0 reaches ReadIconFile, which
      // keeps the chosen image's own size.
      if (flags & LR_DEFAULTSIZE) {
        if (cx == 0) cx = SystemSize(cursor ? SM_CXCURSOR : SM_CXICON);
        if (cy == 0) cy = SystemSize(cursor ? SM_CYCURSOR : SM_CYICON);
      }
      return HANDLE(LoadIconResource(instance, name, cursor, cx, cy).raw());
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// Both answer shared handles, as their callers never destroy them.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return HICON(LoadImageA(instance, name, IMAGE_ICON, SystemSize(SM_CXICON), SystemSize(SM_CYICON), LR_SHARED).raw());
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return HCURSOR(
      LoadImageA(instance, name, IMAGE_CURSOR, SystemSize(SM_CXCURSOR), SystemSize(SM_CYCURSOR), LR_SHARED).raw());
}

// Fails only for a handle that Icon::Find does not know. For a shared icon it answers TRUE
// although the icon stays usable, so a caller may destroy what LoadIconA returned without harming
// other users.
BOOL DestroyIcon(HICON icon) {
  if (Icon::Remove(icon)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
