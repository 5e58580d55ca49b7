#include "framework/core/io/FilePath.h"

#include <cstring>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/kernel.h"

namespace {

constexpr int kNoSuchPart = kStatusBadArgument;

// The '.' that starts the extension: only one in the file name counts, so a
// dotted folder ("~/.config/x") is not mistaken for one.
const char* ExtensionDot(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  return dot && (!slash || dot > slash) ? dot : nullptr;
}

}  // namespace

int GetDirectoryPart(const char* path, String& directory) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    return kNoSuchPart;
  }
  directory = String(path).Left(static_cast<int>(slash - path) + 1);
  return 0;
}

int GetFileNamePart(const char* path, String& name) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    return kNoSuchPart;
  }
  name = slash + 1;
  return 0;
}

int GetFileExtension(const char* path, String& extension) {
  const char* dot = ExtensionDot(path);
  extension = dot ? dot + 1 : "";
  return 0;
}

int RemoveFileExtension(const char* path, String& stem) {
  const char* dot = ExtensionDot(path);
  stem = dot ? String(path).Left(static_cast<int>(dot - path)) : String(path);
  return 0;
}

int IsAbsolutePath(const char* path) {
  return path[0] == '/' ? 1 : 0;
}

int MakeAbsolutePath(String& path) {
  if (IsAbsolutePath(path)) {
    return 0;
  }
  // Asked for its size first: folders may be deeper than MAX_PATH here.
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  String joined;
  if (needed == 0 || GetCurrentDirectoryA(needed, joined.GetBuffer(static_cast<int>(needed))) + 1 != needed) {
    return 1;
  }
  joined.ReleaseBuffer(-1);
  if (joined[joined.GetLength() - 1] != '/') {
    joined += '/';
  }
  joined += path;
  path = joined;
  return 1;
}

int IsValidFileName(const char* name) {
  return std::strpbrk(name, "\"*/:<>?\\|") ? 0 : 1;
}
