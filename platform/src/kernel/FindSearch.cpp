/*
 * Gathers the matches of a pattern and hands them out in order. Start splits the pattern at its
 * last slash and either looks up one plain name or scans the folder, storing each entry that
 * FillEntry can describe. Next then walks the stored list, so later changes in the folder do not
 * show.
 */
#include "kernel/FindSearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "kernel/ErrnoMapping.h"
#include "kernel/FileAttributes.h"
#include "kernel/FileTimes.h"
#include "kernel/WildcardMatch.h"

namespace platform {

namespace {
bool FillEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* data) {
  // cFileName holds MAX_PATH characters with the terminator, so a name of 259 fits and one of 260
  // is left out.
  if (name.size() >= MAX_PATH) return false;
  std::string path = folder + "/" + name;
  struct stat info {};
  // A dangling link is still an entry of the folder.
  if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return false;
  *data = WIN32_FIND_DATAA{};
  data->dwFileAttributes = FileAttributesOf(info, name);
  // The status-change time stands in for the creation time.
  data->ftCreationTime = FileTimeFromUnix(info.st_ctim);
  data->ftLastAccessTime = FileTimeFromUnix(info.st_atim);
  data->ftLastWriteTime = FileTimeFromUnix(info.st_mtim);
  // A 5 GiB file splits into high 1 and low 1073741824; folders report 0.
  uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}
}  // namespace

bool FindSearch::Start(const std::string& pattern) {
  size_t slash = pattern.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (!HasWildcards(namePattern)) {
    WIN32_FIND_DATAA data;
    if (FillEntry(folder, namePattern, &data)) {
      matches_.push_back(data);
      return true;
    }
    SetLastErrorForPath(pattern.c_str());
    return false;
  }
  // The deleter closes the folder on each way out.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  while (const dirent* entry = readdir(dir.get())) {
    if (!WildcardMatch(namePattern, entry->d_name)) continue;
    WIN32_FIND_DATAA data;
    // An entry that disappears before its status is read is skipped, so the list can end up empty
    // despite a matching name.
    if (FillEntry(folder, entry->d_name, &data)) matches_.push_back(data);
  }
  if (matches_.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

bool FindSearch::Next(WIN32_FIND_DATAA* data) {
  if (next_ >= matches_.size()) return false;
  *data = matches_[next_++];
  return true;
}

}  // namespace platform
