/*
 * Parses the line-based help file into a HelpManifest and turns its page names into URLs. Each
 * line is a kind word followed by its fields, and one malformed line fails the whole read. Blank
 * lines are skipped.
 */
#include "HelpManifest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool ReadId(std::istringstream& words, DWORD* id) {
  std::string text;
  if (!(words >> text)) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix: "0x10" is 16, "010" is 8 and "10" is 10. Overlong
  // numbers come back as the largest 64-bit value and fail the range test below.
  unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || text.empty() || value > 0xFFFFFFFFu) return false;
  *id = static_cast<DWORD>(value);
  return true;
}

bool ReadRest(std::istringstream& words, std::string* rest) {
  std::getline(words >> std::ws, *rest);
  return !rest->empty();
}

// A quoted text with \" and \\ escapes, nothing after it.
bool Unquote(const std::string& quoted, std::string* text) {
  if (quoted.size() < 2 || quoted.front() != '"') return false;
  text->clear();
  for (size_t i = 1; i < quoted.size(); ++i) {
    char c = quoted[i];
    // An unescaped quote must be the last character, so even a trailing space rejects the line.
    if (c == '"') return i + 1 == quoted.size();
    if (c == '\\' && i + 1 < quoted.size()) c = quoted[++i];
    text->push_back(c);
  }
  return false;
}

}  // namespace

bool HelpManifest::Read(const std::string& path, HelpManifest* manifest) {
  std::ifstream in(path);
  if (!in) return false;
  *manifest = HelpManifest{};
  // Made absolute here, since a file URL can't depend on the working directory.
  manifest->folder = std::filesystem::absolute(path).parent_path().string();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    DWORD id = 0;
    std::string rest;
    std::string text;
    if (kind == "index" && ReadRest(words, &rest)) {
      manifest->index = rest;
    } else if (kind == "topic" && ReadId(words, &id) && ReadRest(words, &rest)) {
      // A repeated id keeps the last line's page.
      manifest->topics[id] = rest;
    } else if (kind == "popup" && ReadId(words, &id) && ReadRest(words, &rest) && Unquote(rest, &text)) {
      manifest->popups[id] = text;
    } else {
      return false;
    }
  }
  return !manifest->index.empty();
}

std::string HelpManifest::Url(const std::string& page) const {
  // The page must not be empty, which Read ensures for the index and topics.
  std::string path = page.front() == '/' ? page : folder + "/" + page;
  std::string url = "file://";
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url.push_back(c);
    } else {
      // Works byte by byte: a space, 0x20, becomes "%20".
      url += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return url;
}
