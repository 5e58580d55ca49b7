/*
 * Checks the list of recently used paths: loading it from registry values, capping and ordering it
 * in memory, writing it back and showing it in a menu. The loading cases write raw values under
 * HKEY_CURRENT_USER, with a TemporaryRegistry constructed beforehand, and then compare what Load
 * leaves in the object. Entries and Items turn a list and a menu into plain vectors, so one
 * comparison covers both content and order.
 */
#include "framework/core/mdi/RecentFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "platform/menus.h"
#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"

namespace {

constexpr char kApp[] = "CorvTest";
constexpr char kKey[] = "Software\\Harrowmere\\CorvTest\\MRU\\Files";

// A failed ASSERT returns from this helper only, so the failure is recorded but the calling test
// goes on. Type and bytes are passed through unchecked, which lets a case store a value that
// contradicts its type.
void Store(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}
// The size includes the terminating zero. The unterminated case has to call Store directly to
// leave it out.
void StoreText(const char* name, const std::string& text) {
  Store(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
void StoreCount(DWORD count) { Store("Count", REG_DWORD, &count, sizeof count); }

std::vector<std::string> Entries(const RecentFiles& files) {
  std::vector<std::string> entries;
  for (uint32_t n = 0; n < files.GetCount(); ++n) {
    String path;
    EXPECT_EQ(files.Get(n, path), 0u);
    entries.emplace_back(path.c_str());
  }
  return entries;
}

using Paths = std::vector<std::string>;

TEST(RecentFilesTest, LoadTakesOnlyWellFormedEntriesUpToTheLimits) {
  // 259 characters and the terminating zero make 260 bytes. File2 in the table, a slash plus 259
  // letters, is one character longer and gets skipped.
  const std::string longest(259, 'p');
  struct Case {
    const char* what;
    uint32_t maxFiles;
    void (*store)();
    Paths expected;
  };
  const Case cases[] = {
      {"count 12 reads nine, MaxFiles 4 keeps four", 4,
       [] {
         StoreCount(12);
         for (int n = 0; n < 12; ++n) StoreText(("File" + std::to_string(n)).c_str(), "/f" + std::to_string(n));
       },
       {"/f0", "/f1", "/f2", "/f3"}},
      {"count 12 with MaxFiles 16 reads nine", 16,
       [] {
         // The list has room for 16 here, so the nine expected paths show the limit on reading,
         // not that of the list: File9 to File11 are ignored.
         StoreCount(12);
         for (int n = 0; n < 12; ++n) StoreText(("File" + std::to_string(n)).c_str(), "/f" + std::to_string(n));
       },
       {"/f0", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8"}},
      {"an empty entry between two is skipped", 4,
       [] {
         StoreCount(3);
         StoreText("File0", "/a");
         StoreText("File1", "");
         StoreText("File2", "/c");
       },
       {"/a", "/c"}},
      {"count of the wrong type reads as none", 4,
       [] {
         // The two bytes are the digit and its zero, a well-formed string, so the type alone makes
         // the count unusable.
         Store("Count", REG_SZ, "2", 2);
         StoreText("File0", "/a");
       },
       {}},
      {"entries of the wrong type, too long or unterminated are skipped", 9,
       [] {
         StoreCount(5);
         StoreText("File0", "/a");
         // Three bytes include the zero, so only the type is wrong here. File3 is the reverse: the
         // right type, but its two bytes end before the zero.
         Store("File1", REG_BINARY, "/b", 3);
         StoreText("File2", "/" + std::string(259, 'q'));
         Store("File3", REG_SZ, "/d", 2);
         StoreText("File4", "/e");
       },
       {"/a", "/e"}},
      {"MaxFiles 0 keeps one", 0,
       [] {
         StoreCount(2);
         StoreText("File0", "/a");
         StoreText("File1", "/b");
       },
       {"/a"}},
      {"no key at all", 4, [] {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Constructed anew for each case, so that values stored by one are not there for the next. The
    // last case stores nothing and expects an empty list, so it depends on this.
    TemporaryRegistry registry;
    c.store();
    RecentFiles files(c.maxFiles);
    files.Load(kApp);
    EXPECT_EQ(Entries(files), c.expected);
  }
  TemporaryRegistry registry;
  // The text is a local string, which the captureless lambdas of the table could not reach, so
  // this case stands on its own.
  StoreCount(1);
  StoreText("File0", longest);
  RecentFiles files(4);
  files.Load(kApp);
  EXPECT_EQ(Entries(files), Paths{longest}) << "259 characters still fit";
}

TEST(RecentFilesTest, MaxFilesIsKeptWithinTheMenuIds) {
  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (auto [given, kept] : {std::pair{0u, 1u}, {1u, 1u}, {16u, 16u}, {17u, 16u}, {40u, 16u}}) {
    EXPECT_EQ(RecentFiles(given).GetMaxFiles(), kept) << given;
  }
}

TEST(RecentFilesTest, AddMovesAListedPathUpAndDropsTheOldestOfAFullList) {
  RecentFiles files(3);
  // Each path goes to the front, so adding c, b, a gives a list that reads a, b, c.
  for (const char* path : {"/c", "/b", "/a"}) EXPECT_EQ(files.Add(path), 0u);
  EXPECT_EQ(Entries(files), (Paths{"/a", "/b", "/c"}));
  files.Add("/c");
  EXPECT_EQ(Entries(files), (Paths{"/c", "/a", "/b"})) << "moved up, the others keep their order";
  // Counted as new, /A would be a fourth entry in a list of three, so /b falls off the end.
  files.Add("/A");
  EXPECT_EQ(Entries(files), (Paths{"/A", "/c", "/a"})) << "letter case makes a new entry";
  String out("stale");
  // Index 3 is one past the last entry. The string is emptied as well, so its old content cannot
  // be mistaken for a path.
  EXPECT_EQ(files.Get(3, out), kStatusNoRecentFile);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(RecentFilesTest, SavedListReadsBackInTheNextRun) {
  TemporaryRegistry registry;
  {
    // This object is gone before the next one loads, so the paths can only have come through the
    // registry.
    RecentFiles files(4);
    files.Add("/pictures/two.crv");
    files.Add("/pictures/one.crv");
    files.Save(kApp);
  }
  RecentFiles next(4);
  next.Load(kApp);
  EXPECT_EQ(Entries(next), (Paths{"/pictures/one.crv", "/pictures/two.crv"}));
}

std::vector<std::pair<UINT, std::string>> Items(HMENU menu) {
  std::vector<std::pair<UINT, std::string>> items;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    // Zeroed for each item, so that a separator, which has no text, yields an empty string.
    char text[300] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    items.emplace_back(GetMenuItemID(menu, position), text);
  }
  return items;
}

HMENU FileMenu(bool withPlaceholder) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 57600, "&New");
  if (withPlaceholder) AppendMenuA(menu, MF_STRING, kRecentFileFirstId, "Recent File");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 57665, "E&xit");
  return menu;
}

TEST(RecentFilesTest, MenuShowsTheEntriesAboveTheLastTwoItems) {
  CommonStrings::Module().Load(GetModuleHandleA(nullptr));
  RecentFiles files(4);
  HMENU menu = FileMenu(true);
  // With nothing listed the placeholder stays as a greyed line, so the menu still has four items.
  files.BuildMenu(menu);
  auto items = Items(menu);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1], (std::pair<UINT, std::string>{kRecentFileFirstId, "No Recently Used Files"}));
  EXPECT_EQ(GetMenuState(menu, kRecentFileFirstId, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

  files.Add("/b.crv");
  files.Add("/a.crv");
  // The same menu is built a second time: two entries take the place of the one line, which makes
  // five items and moves Exit to index 4.
  files.BuildMenu(menu);
  items = Items(menu);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[1], (std::pair<UINT, std::string>{kRecentFileFirstId, "&1 /a.crv"}));
  EXPECT_EQ(items[2], (std::pair<UINT, std::string>{kRecentFileFirstId + 1, "&2 /b.crv"}));
  EXPECT_EQ(items[4].first, 57665u);
  EXPECT_EQ(GetMenuState(menu, kRecentFileFirstId, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyMenu(menu);

  HMENU without = FileMenu(false);
  files.BuildMenu(without);
  EXPECT_EQ(Items(without).size(), 3u) << "a menu without the placeholder is left alone";
  DestroyMenu(without);
}

}  // namespace
