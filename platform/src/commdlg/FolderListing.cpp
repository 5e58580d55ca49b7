/*
 * Reads a folder from disk into a sorted list and does the '/' path arithmetic around it. In
 * ListFolder each entry passes the hidden-name test, then IsFolder, then MatchesPatterns if it is
 * not a folder, and what is left is sorted at the end. ParentFolder and FolderChain work on the
 * string alone and expect no trailing '/', the form NormalPath returns.
 */
#include "commdlg/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "com/ComText.h"
#include "kernel/FullPath.h"
#include "kernel/WildcardMatch.h"

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsFolder(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  // Some file systems leave the type unknown, so those entries and links cost a stat; the rest are
  // settled by what readdir already told.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  // A link is a folder when what it leads to is one; a loop leads nowhere.
  struct stat info {};
  return stat(JoinPath(folder, entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MatchesPatterns(std::string_view patterns, std::string_view name) {
  std::string lowerName = Lower(name);
  size_t start = 0;
  // An empty list still takes one pass, finds no pattern and matches nothing. For "*.bmp;*.dib"
  // the passes start at 0 and 6, and the end at 11 puts `start` at 12, past the size.
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string_view one = patterns.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    if (!one.empty() && WildcardMatch(Lower(one), lowerName)) return true;
    start = end + 1;
  }
  return false;
}

bool ListFolder(const std::string& folder, std::string_view patterns, std::vector<FolderEntry>* entries, int* error) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) {
    *error = errno;
    return false;
  }
  // Cleared only once the folder is open, so a failed open leaves the caller's list as it was.
  entries->clear();
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name.front() == '.') continue;
    bool isFolder = IsFolder(folder, *entry);
    if (!isFolder && !MatchesPatterns(patterns, name)) continue;
    entries->push_back(FolderEntry{std::string(name), ShownName(name), isFolder});
  }
  // Sorted by keys made once, not at every comparison.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(entries->size());
  for (size_t i = 0; i < entries->size(); ++i) {
    // "0" puts folders before the "1" of files. The index breaks ties, so names equal but for case
    // keep the order they were read in.
    keys.emplace_back(std::string((*entries)[i].folder ? "0" : "1") + Lower((*entries)[i].shown), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries->size());
  for (const auto& key : keys) sorted.push_back(std::move((*entries)[key.second]));
  *entries = std::move(sorted);
  return true;
}

std::string ShownName(std::string_view name) { return Utf16ToUtf8(Utf8ToUtf16(name)); }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string NormalPath(const std::string& path) {
  std::string full = FullPath(path, "/");
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

std::string ParentFolder(const std::string& folder) {
  size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

std::vector<std::string> FolderChain(const std::string& folder) {
  std::vector<std::string> chain{"/"};
  // "/home/user" gives "/", then "/home" at slash 5, then the whole string when no slash is left.
  // Empty or "/" input gives just "/".
  for (size_t slash = folder.find('/', 1); !folder.empty() && folder != "/"; slash = folder.find('/', slash + 1)) {
    chain.push_back(folder.substr(0, slash));
    if (slash == std::string::npos) break;
  }
  return chain;
}

}  // namespace platform
