/*
 * Derives attribute bits from the mode and the last part of the name.
 */
#include "kernel/FileAttributes.h"

#include "platform/kernel.h"

namespace platform {

DWORD FileAttributesOf(const struct stat& info, std::string_view name) {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  size_t slash = name.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // "/home/.profile" is hidden; "." and ".." are not.
  if (last.size() > 1 && last[0] == '.' && last != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is returned alone, never combined with other bits.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

}  // namespace platform
