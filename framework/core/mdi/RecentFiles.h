// The frame's list of recently opened files: most recent first, no two
// entries with the same text, kept in the registry under
// "Software\Harrowmere\<application>\MRU\Files" and shown in the File menu
// as numbered items.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "platform/types.h"

constexpr UINT kRecentFileFirstId = 57616;
// The menu has room for this many items (57616 to 57631).
constexpr uint32_t kRecentFileIdCount = 16;
constexpr Status kStatusNoRecentFile = 0x20001;

class RecentFiles {
 public:
  // maxFiles is the kernel setting "MaxFiles", kept to 1..16 so the menu ids
  // never reach past 57631 into the frame's own commands.
  explicit RecentFiles(uint32_t maxFiles);

  // A key that cannot be opened, a missing or damaged "Count" and damaged
  // entries give a shorter list and no message.
  void Load(const char* applicationKey);
  void Save(const char* applicationKey) const;
  // A listed path moves to the top; a new one is inserted there, dropping
  // the oldest entry of a full list. Answers 0.
  Status Add(const char* path);
  // Empties out, then copies entry n; 0x20001 when n is not below the count.
  Status Get(uint32_t n, String& out) const;
  uint32_t GetCount() const { return static_cast<uint32_t>(m_files.size()); }
  uint32_t GetMaxFiles() const { return m_maxFiles; }
  // Replaces the recent-file items of this menu (not of its submenus) when
  // it holds the placeholder item 57616.
  void BuildMenu(HMENU menu) const;

 private:
  std::vector<String> m_files;
  uint32_t m_maxFiles;
};
