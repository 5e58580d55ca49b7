// What the file dialogs show of a folder: its subfolders and the files that
// match the chosen patterns, hidden names left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;   // the bytes on disk
  std::string shown;  // the name as UTF-8, with replacement marks for bad bytes
  bool folder = false;
};

// Folders first, each group sorted ignoring case. False with errno's value
// in `error` when the folder cannot be read.
bool ListFolder(const std::string& folder, std::string_view patterns, std::vector<FolderEntry>* entries, int* error);

// Patterns separated by ';', matched ignoring case, so PIC.BMP matches *.bmp.
bool MatchesPatterns(std::string_view patterns, std::string_view name);

std::string ShownName(std::string_view name);
std::string JoinPath(const std::string& folder, const std::string& name);
// An absolute path with "." and ".." taken out and repeated '/' joined.
std::string NormalPath(const std::string& path);
// "/" stays "/"; the parent of "/a" is "/".
std::string ParentFolder(const std::string& folder);
// The folders from "/" down to `folder`, for the look-in list.
std::vector<std::string> FolderChain(const std::string& folder);

}  // namespace platform
