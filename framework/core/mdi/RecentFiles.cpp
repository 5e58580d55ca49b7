/*
 * Keeps a list of file paths, newest first, and carries it between the settings key, memory and a
 * menu. Load replaces the list from the key and Save writes it back, while Add changes memory
 * alone. The menu doesn't follow by itself: BuildMenu must run again after the list changes.
 */
#include "framework/core/mdi/RecentFiles.h"

#include <algorithm>
#include <cstring>

#include "framework/core/settings/SettingsKey.h"
#include "platform/menus.h"

namespace {

constexpr uint32_t kMostRead = 9;
constexpr UINT kNoRecentFilesText = 28235;
// The recent-file items stand above the menu's last two items.
constexpr int kItemsBelow = 2;

String KeyPath(const char* applicationKey) {
  String path;
  path.Format("%s%s\\%s\\%s", kSettingsRoot, applicationKey, "MRU", "Files");
  return path;
}

String ValueName(uint32_t n) {
  String name;
  name.Format("File%d", static_cast<int>(n));
  return name;
}

bool HasItem(HMENU menu, UINT id) {
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    if (GetMenuItemID(menu, position) == id) return true;
  }
  return false;
}

bool IsRecentFileId(UINT id) { return id >= kRecentFileFirstId && id < kRecentFileFirstId + kRecentFileIdCount; }

UINT InsertPosition(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  return static_cast<UINT>(std::max(0, count - kItemsBelow));
}

}  // namespace

// At least 1, because Add drops the last entry of a full list and a limit of 0 would make it do so
// on an empty one. The upper bound keeps every entry within the menu id range.
RecentFiles::RecentFiles(uint32_t maxFiles) : m_maxFiles(std::clamp<uint32_t>(maxFiles, 1, kRecentFileIdCount)) {}

void RecentFiles::Load(const char* applicationKey) {
  m_files.clear();
  SettingsKey key(KeyPath(applicationKey));
  uint32_t count = 0;
  if (!key.Read("Count", count)) count = 0;
  count = std::min(count, kMostRead);
  for (uint32_t n = 0; n < count && n < m_maxFiles; ++n) {
    String path;
    // Unreadable or empty values are skipped and the list closes up: if File1 of three is empty,
    // File2 becomes entry 1.
    if (key.ReadTerminated(ValueName(n), path) && !path.IsEmpty()) m_files.push_back(path);
  }
}

void RecentFiles::Save(const char* applicationKey) const {
  SettingsKey key(KeyPath(applicationKey));
  key.Write("Count", GetCount());
  for (uint32_t n = 0; n < GetCount(); ++n) key.Write(ValueName(n), m_files[n]);
}

Status RecentFiles::Add(const char* path) {
  // The comparison is case-sensitive, so two spellings of one path make two entries.
  auto listed = std::find_if(m_files.begin(), m_files.end(),
                             [path](const String& entry) { return std::strcmp(entry.c_str(), path) == 0; });
  if (listed != m_files.end()) {
    // Moves the entry to the front and keeps the others in order: a, b, c with c reopened becomes
    // c, a, b.
    std::rotate(m_files.begin(), listed, listed + 1);
    return 0;
  }
  if (GetCount() >= m_maxFiles) m_files.pop_back();
  m_files.insert(m_files.begin(), String(path));
  return 0;
}

Status RecentFiles::Get(uint32_t n, String& out) const {
  out.Empty();
  if (n >= GetCount()) return kStatusNoRecentFile;
  out = m_files[n];
  return 0;
}

void RecentFiles::BuildMenu(HMENU menu) const {
  if (!HasItem(menu, kRecentFileFirstId)) return;
  bool removed = false;
  // Goes backwards so that a removal doesn't shift positions still to be visited.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    if (IsRecentFileId(GetMenuItemID(menu, position))) {
      RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
      removed = true;
    }
  }
  if (!removed) return;
  if (m_files.empty()) {
    String text;
    text.LoadString(kNoRecentFilesText);
    InsertMenuA(menu, InsertPosition(menu), MF_BYPOSITION | MF_STRING | MF_GRAYED, kRecentFileFirstId, text);
    return;
  }
  for (uint32_t n = 0; n < GetCount(); ++n) {
    String text;
    text.Format("&%d %s", static_cast<int>(n + 1), m_files[n]);
    // The position is recomputed each time: with 10 items the first goes in at 8, the next at 9,
    // which keeps list order.
    InsertMenuA(menu, InsertPosition(menu), MF_BYPOSITION | MF_STRING, kRecentFileFirstId + n, text);
  }
}
