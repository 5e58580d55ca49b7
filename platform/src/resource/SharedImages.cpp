/*
 * Keeps a process-wide map from module, name, type, size and flags to an image handle, so a
 * repeated request gets the handle of the first successful load. A new image is marked as shared
 * before it enters the map.
 */
#include "resource/SharedImages.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "gdi/GdiObject.h"
#include "resource/Icon.h"

namespace platform {

namespace {

using Key = std::tuple<uint32_t, std::string, UINT, int, int, UINT>;

// The number 5 and the text "#5" give the same key.
std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name != nullptr ? std::string(name) : std::string();
}

void MarkShared(UINT type, HANDLE image) {
  if (type == IMAGE_BITMAP) {
    if (auto bitmap = FindGdiObject<GdiObject>(HGDIOBJ(image.raw()))) bitmap->stock = true;
  } else if (auto icon = Icon::Find(HICON(image.raw()))) {
    icon->shared = true;
  }
}

}  // namespace

HANDLE SharedImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags,
                   const std::function<HANDLE()>& load) {
  static std::mutex lock;
  static auto* images = new std::map<Key, HANDLE>;
  const Key key{instance.raw(), NameKey(name), type, width, height, flags & ~LR_SHARED};
  // Held while load runs, so two threads cannot load the same image twice; load must not call
  // SharedImage itself, as the mutex is not recursive.
  std::lock_guard guard(lock);
  if (auto found = images->find(key); found != images->end()) return found->second;
  HANDLE image = load();
  if (!image) return image;
  MarkShared(type, image);
  images->emplace(key, image);
  return image;
}

}  // namespace platform
