// The help file: a manifest of the index page, topic pages and popup texts.
#pragma once

#include <map>
#include <string>

#include "platform/types.h"

struct HelpManifest {
  std::string folder;  // where the pages are named from
  std::string index;
  std::map<DWORD, std::string> topics;
  std::map<DWORD, std::string> popups;

  // False for a missing file, a line of no known form, or no index.
  static bool Read(const std::string& path, HelpManifest* manifest);
  // The file:// URL of a page.
  std::string Url(const std::string& page) const;
};
