/*
 * Turns a dialog's choice into the caller's buffers, and name lists into the text of the name
 * field and back. WriteChosenNames builds the whole block before it copies, so a choice that does
 * not fit leaves only a size behind. SplitTypedNames reads the quoted form that QuotedNames
 * writes.
 */
#include "commdlg/ChosenNames.h"

#include <algorithm>
#include <cstring>

#include "commdlg/FolderListing.h"

namespace platform {
namespace {

size_t NameStart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

DWORD TooSmall(OPENFILENAMEA* ofn, size_t needed) {
  if (ofn->lpstrFile != nullptr && ofn->nMaxFile >= 2) {
    // The slot is a WORD, so a larger need is reported as 65535.
    auto size = static_cast<WORD>(std::min<size_t>(needed, 0xFFFF));
    std::memcpy(ofn->lpstrFile, &size, sizeof size);
  }
  return FNERR_BUFFERTOOSMALL;
}

}  // namespace

DWORD WriteChosenNames(OPENFILENAMEA* ofn, const std::string& folder, const std::vector<std::string>& names) {
  std::string block;
  std::string title;
  if (names.size() == 1) {
    block = JoinPath(folder, names.front());
    size_t start = NameStart(block);
    title = block.substr(start);
    size_t dot = title.find_last_of('.');
    if (block.size() + 1 > ofn->nMaxFile) return TooSmall(ofn, block.size() + 1);
    ofn->nFileOffset = static_cast<WORD>(start);
    // For /a/b.txt start is 3 and dot is 1, which gives 5, the first t; without a dot the offset
    // is that of the closing zero.
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos ? block.size() : start + dot + 1);
    block.push_back('\0');
  } else {
    block = folder;
    block.push_back('\0');
    for (const std::string& name : names) {
      block += name;
      block.push_back('\0');
    }
    block.push_back('\0');
    if (block.size() > ofn->nMaxFile) return TooSmall(ofn, block.size());
    ofn->nFileOffset = static_cast<WORD>(folder.size() + 1);
    ofn->nFileExtension = 0;
  }
  std::memcpy(ofn->lpstrFile, block.data(), block.size());
  // The title stays empty for several names, so the buffer then gets just a zero.
  if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
    size_t copied = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, title.data(), copied);
    ofn->lpstrFileTitle[copied] = '\0';
  }
  return 0;
}

std::vector<std::string> SplitTypedNames(const std::string& text) {
  if (text.find('"') == std::string::npos) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return {text.substr(first, text.find_last_not_of(' ') - first + 1)};
  }
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string::npos) {
    size_t end = text.find('"', at + 1);
    // A quote left open runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
    if (at >= text.size()) break;
  }
  return names;
}

std::string QuotedNames(const std::vector<std::string>& names) {
  if (names.size() == 1) return names.front();
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text.push_back(' ');
    text += "\"" + name + "\"";
  }
  return text;
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  if (extension.empty() || name.empty()) return name;
  // Only the last part of the path counts: /v1.2/readme still gets its extension.
  if (name.substr(NameStart(name)).find('.') != std::string::npos) return name;
  return name + "." + extension;
}

}  // namespace platform
