/*
 * Drives a plug-in catalogue through its life: loading from a list in the registry, lookups,
 * parameter edits, shutdown and loading again. A test registers and lists the test classes through
 * fixture helpers, then checks the catalogue's answers against counters the plug-ins keep, taken
 * relative to baseline_. An entry is one class in one category, so the effect class gives two
 * entries and the tool class three, which is where the recurring 5 comes from. Start and end
 * values travel between entries, registry blobs and in-memory records. The second fixture keeps a
 * loaded catalogue and checks where current values come from: stored ones, a page, or the
 * document's file parameters.
 */
#include "pluginhost/catalog/PluginCatalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/base/Memory.h"
#include "framework/core/base/RefPtr.h"
#include "platform/window.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"

namespace {

// A well-formed class id that is listed or looked up but not registered, so a failure with it
// cannot be blamed on the text of the id.
constexpr CLSID CLSID_Unregistered = {0x5D2C7AFF, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};

// The path is relative to HKEY_CURRENT_USER. Category key and class id both go into it, so one
// class has separate presets under "PathParams" and "EffectParams".
std::string PresetKey(const char* categoryKey, REFCLSID clsid) {
  return std::string("Software\\Harrowmere\\Corvane\\") + categoryKey + "\\" + GuidText(clsid);
}

// The size has to be asked for first, because WriteBlob fills a buffer the caller has already
// sized.
std::vector<uint8_t> Blob(const ParameterSet& set) {
  uint32_t size = 0;
  set.BlobSize(&size);
  std::vector<uint8_t> blob(size);
  set.WriteBlob(blob.data(), size);
  return blob;
}

// One class appears once for each category it serves, and each appearance has its own instance: 2
// for the effect and 3 for the tool. The 1 given to the constructor is the flag the plug-ins must
// have recorded last.
TEST_F(PluginCatalogTest, KeepsOneInitialisedInstancePerCategory) {
  RegisterClasses();
  ListBoth();
  PluginCatalog catalog(1);
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  ExpectBothClasses(catalog);
  EXPECT_EQ(LiveInstances(), 5);
  EXPECT_EQ(State().initialised - baseline_.initialised, 5);
  EXPECT_EQ(State().lastEraseFlag, 1u);
}

TEST_F(PluginCatalogTest, SkipsEntriesItCannotReadAndReadsOn) {
  RegisterClasses();
  // Listed, and named, ahead of the good ones: a load that stopped at one would miss them.
  ListPlugin("A.Malformed", "not a class identifier");
  // This id parses, unlike the one before it, so the entry gets as far as creating the class and
  // fails there.
  ListPlugin("B.NotRegistered", GuidText(CLSID_Unregistered));
  ListPlugin("C.CapsFail", GuidText(CLSID_TestNoCaps));
  // This entry and the next name a good class. What rules them out is length: a name of 64 letters
  // here, and 300 blanks after the id in the next one.
  ListPlugin(std::string(64, 'N'), GuidText(CLSID_TestEffect));
  ListPlugin("E.LongData", GuidText(CLSID_TestEffect) + std::string(300, ' '));
  const uint32_t number = 7;
  // The list holds text values; a number under a valid name has to be passed over without ending
  // the load.
  SetValue(HKEY_LOCAL_MACHINE, PluginCatalog::kPluginListKey, "F.Number", REG_DWORD, &number, sizeof number);
  ListBoth();
  // A class listed twice keeps the entries of its first listing.
  ListPlugin("Z.Duplicate", GuidText(CLSID_TestTool));
  PluginCatalog catalog;
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  ExpectBothClasses(catalog);
  // Still 5: neither the class whose caps call fails nor the second listing of the tool may leave
  // an instance alive.
  EXPECT_EQ(LiveInstances(), 5);
}

// Nothing is listed here, so the list key cannot be read. That is an error, unlike a list with bad
// entries, which loads with kStatusOk.
TEST_F(PluginCatalogTest, MissingListFailsAndLeavesTheCatalogueEmpty) {
  PluginCatalog catalog;
  EXPECT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusFailed);
  EXPECT_EQ(catalog.count(), 0);
}

// The second load must terminate the first five instances before or while it makes five new ones.
// Without that, 10 would be alive and the terminated count would stay at 0.
TEST_F(PluginCatalogTest, LoadingAgainStartsFromAnEmptyCatalogue) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  ExpectBothClasses(catalog);
  EXPECT_EQ(LiveInstances(), 5);
  EXPECT_EQ(State().terminated - baseline_.terminated, 5);
}

TEST_F(PluginCatalogTest, ShutdownTerminatesReleasesAndSavesEveryEntry) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  // Shutdown is called explicitly because the checks below need its effects while the catalogue
  // object still exists.
  catalog.Shutdown();
  EXPECT_EQ(catalog.count(), 0);
  EXPECT_EQ(LiveInstances(), 0);
  EXPECT_EQ(State().terminated - baseline_.terminated, 5);

  HKEY key;
  // The tool's start values were not touched, so this also shows that an empty set is written out
  // and not skipped.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, PresetKey("PathParams", CLSID_TestTool).c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD size = 0;
  DWORD bytes = sizeof size;
  EXPECT_EQ(RegQueryValueExA(key, "StartParamsSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&size), &bytes),
            ERROR_SUCCESS);
  // An empty set still takes 4 bytes in the registry, all of them zero as checked below.
  EXPECT_EQ(size, 4u);
  // Filled with ones so that a query that wrote nothing could not pass for four zero bytes.
  uint8_t blob[8] = {1, 1, 1, 1};
  DWORD type = 0;
  // The query takes the buffer size in this variable and returns the bytes used, so it must be set
  // back to 8 after the first call left it at 4.
  bytes = sizeof blob;
  EXPECT_EQ(RegQueryValueExA(key, "StartParams", nullptr, &type, blob, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(bytes, 4u);
  // The OR of the four bytes is zero only when each of them is.
  EXPECT_EQ(blob[0] | blob[1] | blob[2] | blob[3], 0);
  RegCloseKey(key);
}

TEST_F(PluginCatalogTest, PresetsRoundTripPerClassAndCategory) {
  RegisterClasses();
  ListBoth();
  {
    // The inner scope ends the first catalogue before the second one loads, so the values checked
    // later can have come only through the registry.
    PluginCatalog catalog;
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    int32_t effect = -1;
    // The class also has an entry in 0x8000. Its values stay untouched here, and the check further
    // down that they are still empty shows that presets are kept by category and not just by
    // class.
    ASSERT_EQ(catalog.FindByClsid(&effect, CLSID_TestEffect, 0x20000), kStatusOk);
    SetInts(catalog.entry(effect)->StartParams, {3, 4});
    SetInts(catalog.entry(effect)->EndParams, {30, 40});
    int32_t tool = -1;
    ASSERT_EQ(catalog.FindByClsid(&tool, CLSID_TestTool, 0x100), kStatusOk);
    // A count the plug-in does not have is dropped on the next load.
    SetInts(catalog.entry(tool)->StartParams, {1, 2, 3});
    // The edits above change the entries in memory; shutting down is what writes them to the
    // registry.
    catalog.Shutdown();
  }
  PluginCatalog catalog;
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  int32_t index = -1;
  ASSERT_EQ(catalog.FindByClsid(&index, CLSID_TestEffect, 0x20000), kStatusOk);
  const PluginEntry& effect = *catalog.entry(index);
  ASSERT_EQ(effect.StartParams.count(), 2);
  EXPECT_EQ(effect.StartParams.values()[1].i.value, 4);
  ASSERT_EQ(effect.EndParams.count(), 2);
  EXPECT_EQ(effect.EndParams.values()[0].i.value, 30);
  ASSERT_EQ(catalog.FindByClsid(&index, CLSID_TestEffect, 0x8000), kStatusOk);
  EXPECT_TRUE(catalog.entry(index)->StartParams.empty());
  ASSERT_EQ(catalog.FindByClsid(&index, CLSID_TestTool, 0x100), kStatusOk);
  EXPECT_TRUE(catalog.entry(index)->StartParams.empty());
}

// Damages the stored start values in one way at a time and leaves the end values good, so a bad
// value must be dropped alone, without failing the load or taking its neighbour with it.
TEST_F(PluginCatalogTest, PresetsThatDoNotFitAreIgnored) {
  RegisterClasses();
  ListPlugin("PAVIX.TestEffectCF", GuidText(CLSID_TestEffect));
  ParameterSet good;
  SetInts(good, {5, 6});
  const std::vector<uint8_t> blob = Blob(good);
  const DWORD goodSize = static_cast<DWORD>(blob.size());
  std::vector<uint8_t> damaged = blob;
  // Only the leading byte changes. Size and type still agree, so nothing but reading the content
  // can reject this blob.
  damaged[0] = 9;
  struct Case {
    const char* what;
    DWORD storedSize;
    DWORD type;
    std::vector<uint8_t> value;
  };
  // The stored size, the value's type and the value's bytes vary independently. In the first three
  // cases the blob itself is good and only the size beside it is wrong: far too large, 2, or 8
  // more than the value holds.
  const Case cases[] = {
      {"huge size", 0xFFFFFFFF, REG_BINARY, blob},
      {"size below the value's", 2, REG_BINARY, blob},
      {"size above the value's", goodSize + 8, REG_BINARY, blob},
      {"text value", goodSize, REG_SZ, blob},
      {"damaged content", goodSize, REG_BINARY, damaged},
  };
  const std::string key = PresetKey("EffectParams", CLSID_TestEffect);
  for (const Case& c : cases) {
    // All four values under this key are written again in each round, so nothing from the previous
    // case carries over.
    SetValue(HKEY_CURRENT_USER, key, "StartParamsSize", REG_DWORD, &c.storedSize, sizeof c.storedSize);
    SetValue(HKEY_CURRENT_USER, key, "StartParams", c.type, c.value.data(), static_cast<DWORD>(c.value.size()));
    SetValue(HKEY_CURRENT_USER, key, "EndParamsSize", REG_DWORD, &goodSize, sizeof goodSize);
    SetValue(HKEY_CURRENT_USER, key, "EndParams", REG_BINARY, blob.data(), goodSize);
    PluginCatalog catalog;
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk) << c.what;
    // The effect alone gives two entries. This is asserted before entry(0) is used, since that
    // needs at least one.
    ASSERT_EQ(catalog.count(), 2) << c.what;
    EXPECT_TRUE(catalog.entry(0)->StartParams.empty()) << c.what;
    ASSERT_EQ(catalog.entry(0)->EndParams.count(), 2) << c.what;
    // The second of {5, 6}: the end values were read although the start values beside them were
    // refused.
    EXPECT_EQ(catalog.entry(0)->EndParams.values()[1].i.value, 6) << c.what;
  }
}

// Follows the host information through three moments: the load, the resend once a main window
// exists, and a fresh instance made later. The catalogue is built with flag 1, yet only the resend
// may pass it on in HostInfo.
TEST_F(PluginCatalogTest, HostInfoCarriesTheEraseFlagOnlyOnTheResend) {
  RegisterClasses();
  ListPlugin("PAVIX.TestToolCF", GuidText(CLSID_TestTool));
  PluginCatalog catalog(1);
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  // Each kept instance knows its role from the start, before any main window.
  EXPECT_EQ(State().hostInfoCount - baseline_.hostInfoCount, 3);
  HostInfo info = State().lastHostInfo;
  EXPECT_EQ(info.mainWindow, HWND{});
  EXPECT_EQ(info.eraseFlag, 0u);
  // The last information sent belongs to the last of the tool's three entries, which are ordered
  // 0x100, 0x200, 0x400.
  EXPECT_EQ(info.category, 0x400u);
  const HWND mainWindow{0x1234u};
  ASSERT_EQ(catalog.ResendHostInfo(mainWindow), kStatusOk);
  // Three from the load and three more from the resend, one for each kept instance.
  EXPECT_EQ(State().hostInfoCount - baseline_.hostInfoCount, 6);
  info = State().lastHostInfo;
  EXPECT_EQ(info.mainWindow, mainWindow);
  EXPECT_EQ(info.eraseFlag, 1u);
  EXPECT_EQ(info.category, 0x400u);
  EXPECT_EQ(info.build, 536u);

  IPluginSettings* settings = nullptr;
  // Entry 1 is the tool in category 0x200. The new instance must be told that role and the window
  // given in the resend, but with the erase flag back at 0.
  ASSERT_EQ(catalog.CreateInstance(1, IID_IPluginSettings, reinterpret_cast<void**>(&settings)), S_OK);
  ASSERT_NE(settings, nullptr);
  info = State().lastHostInfo;
  EXPECT_EQ(info.mainWindow, mainWindow);
  EXPECT_EQ(info.eraseFlag, 0u);
  EXPECT_EQ(info.category, 0x200u);
  // Three kept instances and the one just made, which belongs to the caller and goes away with the
  // Release below.
  EXPECT_EQ(LiveInstances(), 4);
  settings->Release();
  void* none = nullptr;
  // When the interface is refused, the output must be null and the count back at the three kept
  // instances, so nothing made for the request lingers.
  EXPECT_EQ(catalog.CreateInstance(1, IID_ITool, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(LiveInstances(), 3);
}

// With only the tool listed the indices are fixed: 0 is 0x100, 1 is 0x200 and 2 is 0x400. Outputs
// start at 9 so that a call that leaves them alone shows up.
TEST_F(PluginCatalogTest, LookupsByNameMaskAndOrdinal) {
  RegisterClasses();
  ListPlugin("PAVIX.TestToolCF", GuidText(CLSID_TestTool));
  PluginCatalog catalog;
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  int32_t index = 9;
  // The name is given in lower case on purpose: the match ignores case, and the mask picks the
  // entry among the three that share the name.
  EXPECT_EQ(catalog.FindByName(&index, "pavix.testtoolcf", 0x200), kStatusOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(catalog.FindByName(&index, "PAVIX.TestToolCF", 0x8000), kStatusFailed);
  EXPECT_EQ(index, -1);
  // The count starts at zero, so 1 asks for the second entry the mask admits.
  EXPECT_EQ(catalog.NthIndex(1, &index, kCategoryToolRoles), kStatusOk);
  EXPECT_EQ(index, 1);
  int32_t ordinal = 9;
  // Entry 2 is not in the mask: the ordinal of the last one before it that is.
  EXPECT_EQ(catalog.OrdinalOf(2, &ordinal, 0x100 | 0x200), kStatusOk);
  EXPECT_EQ(ordinal, 1);
  // Entry 0 is not in this mask and has nothing before it that is, so there is no ordinal to fall
  // back on.
  EXPECT_EQ(catalog.OrdinalOf(0, &ordinal, 0x400), kStatusFailed);
  EXPECT_EQ(catalog.FindByClsidString("{not a class}", ~0u, &index), kStatusFailed);
  // Text that is no class id gives -2, while a valid id that is not listed gives -1 below.
  // IndexOfClsid, in contrast, answers -2 for an id that is not listed.
  EXPECT_EQ(index, -2);
  EXPECT_EQ(catalog.FindByClsidString(GuidText(CLSID_Unregistered).c_str(), ~0u, &index), kStatusFailed);
  EXPECT_EQ(index, -1);
  String text;
  ASSERT_EQ(catalog.ClsidString(2, text), kStatusOk);
  EXPECT_EQ(std::string(text.c_str()), GuidText(CLSID_TestTool));
  ASSERT_EQ(catalog.DisplayName(text, "PAVIX.TestToolCF"), kStatusOk);
  EXPECT_EQ(std::string(text.c_str()), "Draw");
  EXPECT_EQ(catalog.IndexOfInstance(catalog.entry(2)->instance), 2);
  EXPECT_EQ(catalog.IndexOfClsid(CLSID_Unregistered), -2);

  // The cursor is both input and output: -1 starts the walk, each success leaves the entry's index
  // in it, and the end sets it to -1 again. The instance comes with a reference the caller must
  // release.
  int32_t cursor = -1;
  IPlugin* instance = nullptr;
  std::vector<int32_t> walked;
  while (catalog.Next(&cursor, 0x100 | 0x400, 0x1, &instance) == kStatusOk) {
    walked.push_back(cursor);
    instance->Release();
  }
  EXPECT_EQ(walked, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(cursor, -1);
  // Entry 1 does carry 0x200, so the 0 is due to the second mask, which no entry in that category
  // meets.
  EXPECT_EQ(catalog.AnyMatch(0x200, 0x2), 0);
}

// A command is the start of a range plus the position in it: 9000 is the first tool, while 9001
// asks for a second one that does not exist. A failed lookup still fills the text, with "Tool".
TEST_F(PluginCatalogTest, CommandsNameTheNthEntryOfTheirRange) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  struct Case {
    uint32_t command;
    Status status;
    const char* text;
  };
  const Case cases[] = {
      {9000, kStatusOk, "Draw"},          {10000, kStatusOk, "Select"}, {11000, kStatusOk, ""},
      {16000, kStatusOk, "Test Effect"},  {16200, kStatusOk, "Test Effect"},
      {9001, kStatusFailed, "Tool"},      {16400, kStatusFailed, "Tool"}, {16800, kStatusFailed, "Tool"},
      {8999, kStatusFailed, "Tool"},
  };
  for (const Case& c : cases) {
    String text;
    EXPECT_EQ(catalog.CommandText(text, c.command), c.status) << c.command;
    EXPECT_EQ(std::string(text.c_str()), c.text) << c.command;
  }
}

// The shortcut table of the program, as far as the command texts read it.
class ShortcutTable : public ShortcutTexts {
 public:
  // The first pair with the command wins. When none matches, the text is left as it was and the
  // status alone tells the caller.
  Status GetShortcutText(uint32_t commandId, String& text) const override {
    for (const auto& [command, key] : keys) {
      if (command == commandId) {
        text = key;
        return kStatusOk;
      }
    }
    return kStatusFailed;
  }
  // Public so that a test can change the bindings after the catalogue has been given the table.
  std::vector<std::pair<uint32_t, const char*>> keys;
};

TEST_F(PluginCatalogTest, ToolAndSelectionCommandsShowTheirShortcutKey) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  ShortcutTable table;
  table.keys = {{9000, "Shift-D"}, {10000, "Ctrl-Alt-S"}, {11000, "P"}, {16000, "E"}};
  // The catalogue gets a pointer and not a copy, so later changes to the table are seen by it.
  catalog.SetShortcutTexts(&table);
  // All four commands have a key in the table. 11000 has no text to put one after, and 16000 is an
  // effect, which is shown without its key.
  const std::pair<uint32_t, const char*> cases[] = {
      {9000, "Draw (Shift-D)"}, {10000, "Select (Ctrl-Alt-S)"}, {11000, ""}, {16000, "Test Effect"}};
  for (const auto& [command, expected] : cases) {
    String text;
    EXPECT_EQ(catalog.CommandText(text, command), kStatusOk) << command;
    EXPECT_EQ(std::string(text.c_str()), expected) << command;
  }
  // Emptying the table must take the key out of the text at the next call, without
  // SetShortcutTexts being called again.
  table.keys.clear();
  String unbound;
  EXPECT_EQ(catalog.CommandText(unbound, 9000), kStatusOk);
  EXPECT_EQ(std::string(unbound.c_str()), "Draw");
}

// The walk and the lookups treat category 0 in opposite ways. Next and AnyMatch let the entry
// through for a category it does not have, but FindByName and NthIndex miss it even with ~0u, as 0
// shares no bit with any mask.
TEST_F(PluginCatalogTest, EntryWithoutCategoryIsWalkedButNeverLookedUp) {
  RegisterClasses();
  ListPlugin("PAVIX.TestNoCategoryCF", GuidText(CLSID_TestNoCategory));
  PluginCatalog catalog;
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  ASSERT_EQ(catalog.count(), 1);
  EXPECT_EQ(catalog.entry(0)->category, 0u);
  int32_t cursor = -1;
  IPlugin* instance = nullptr;
  ASSERT_EQ(catalog.Next(&cursor, 0x8000, 0x2, &instance), kStatusOk);
  instance->Release();
  EXPECT_EQ(catalog.AnyMatch(0x100, 0x1), 1);
  int32_t index = 0;
  EXPECT_EQ(catalog.FindByName(&index, "PAVIX.TestNoCategoryCF", ~0u), kStatusFailed);
  EXPECT_EQ(catalog.NthIndex(0, &index, ~0u), kStatusFailed);
}

// Notes which entry a restore found and answers with a fixed status, so a test can refuse or allow
// the values. found stays -1 when the restore did not get as far as asking.
class RecordingSink : public PluginFoundSink {
 public:
  explicit RecordingSink(Status answer) : answer_(answer) {}
  Status OnPluginFound(int32_t index) override {
    found = index;
    return answer_;
  }
  int32_t found = -1;

 private:
  Status answer_;
};

// Takes a record of the effect's values, changes the live ones, and then restores first through a
// sink that refuses and then through one that accepts.
TEST_F(PluginCatalogTest, PanelPresetRecordsRestoreIntoTheNamedPlugin) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  int32_t effect = -1;
  ASSERT_EQ(catalog.FindByClsid(&effect, CLSID_TestEffect, 0x8000), kStatusOk);
  void* record = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(catalog.SnapshotParams(&record, &size, effect, 0x8000), kStatusOk);
  // name field (2 * 18 + 2), mask, count, an inline integer, the text "abc"
  EXPECT_EQ(size, 4u + 38u + 4u + 4u + (4u + 32u) + (4u + 4u + 8u));

  int32_t count = 0;
  // These are the kept instance's own values, so writing to them changes the plug-in, and what a
  // restore does can be read back through the same pointer.
  ParamValue* kept = KeptValues(catalog, effect, &count);
  ASSERT_EQ(count, 2);
  kept[0].i.value = 9;
  kept[1].SetWideString(u"z", 4);

  RecordingSink refusing(kStatusFailed);
  uint32_t mask = 0;
  int32_t index = -1;
  // The sink is asked after the plug-in has been found and before any value is written: it learns
  // the index, and the 9 set above survives its refusal.
  EXPECT_EQ(catalog.RestoreParams(record, size, &mask, &index, &refusing), kStatusFailed);
  EXPECT_EQ(refusing.found, effect);
  EXPECT_EQ(kept[0].i.value, 9);

  RecordingSink sink(kStatusOk);
  ASSERT_EQ(catalog.RestoreParams(record, size, &mask, &index, &sink), kStatusOk);
  EXPECT_EQ(mask, 0x8000u);
  EXPECT_EQ(index, effect);
  EXPECT_EQ(kept[0].i.value, 50);
  EXPECT_EQ(kept[0].i.maximum, 100);
  EXPECT_EQ(std::u16string(kept[1].str.text), u"abc");

  // The cuts fall at nothing at all, inside the leading 4 bytes, inside the name field, which
  // spans bytes 4 to 41, and one byte short of the end. Each must be noticed, with no sink given.
  for (uint32_t cut : {0u, 3u, 20u, size - 1}) {
    EXPECT_EQ(catalog.RestoreParams(record, cut, &mask, &index, nullptr), kStatusFailed) << cut;
  }
  // The snapshot allocates the record, and the caller has to free it.
  MemFree(record);
}

TEST_F(PluginCatalogTest, RestoringAPluginThatIsNotInstalledChangesNothing) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  int32_t tool = -1;
  ASSERT_EQ(catalog.FindByClsid(&tool, CLSID_TestTool, 0x100), kStatusOk);
  void* record = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(catalog.SnapshotParams(&record, &size, tool, 0x100), kStatusOk);
  // Renamed in place: same length, another plug-in.
  std::memcpy(static_cast<uint8_t*>(record) + 4, "PAVIX.GoneTool", 14);
  RecordingSink sink(kStatusOk);
  uint32_t mask = 0;
  int32_t index = 0;
  EXPECT_EQ(catalog.RestoreParams(record, size, &mask, &index, &sink), kStatusFailed);
  // With no plug-in found there is nothing to ask about, so the sink must not be called.
  EXPECT_EQ(sink.found, -1);
  EXPECT_EQ(index, -1);
  MemFree(record);
}

// Sets are matched to entries by position alone, so the list has one set for each of the five
// entries, empty ones included.
TEST_F(PluginCatalogTest, StartValuesCopyOutAndBackInEntryOrder) {
  PluginCatalog catalog;
  ASSERT_NO_FATAL_FAILURE(LoadBoth(catalog));
  SetInts(catalog.entry(1)->StartParams, {1});
  std::vector<ParameterSet> sets;
  ASSERT_EQ(catalog.CopyAllStartParams(sets), kStatusOk);
  ASSERT_EQ(sets.size(), 5u);
  EXPECT_TRUE(sets[0].empty());
  ASSERT_EQ(sets[1].count(), 1);
  // Different addresses prove a real copy; otherwise clearing sets[1] below would already change
  // the entry before anything is stored.
  EXPECT_NE(sets[1].values(), catalog.entry(1)->StartParams.values());
  SetInts(sets[3], {8, 9});
  // An empty set must overwrite the values of entry 1 and not be taken for "leave unchanged".
  sets[1].Clear();
  ASSERT_EQ(catalog.StoreAllStartParams(sets), kStatusOk);
  EXPECT_TRUE(catalog.entry(1)->StartParams.empty());
  ASSERT_EQ(catalog.entry(3)->StartParams.count(), 2);
  EXPECT_EQ(catalog.entry(3)->StartParams.values()[1].i.value, 9);
}

TEST_F(PluginCatalogTest, FileFiltersAnswerTheirCompanionAndExtension) {
  RegisterClasses();
  ListPlugin("PAVIX.TestToolCF", GuidText(CLSID_TestTool));
  ListPlugin("PAVIX.TestExportCF", GuidText(CLSID_TestExport));
  PluginCatalog catalog;
  ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  int32_t exporter = -1;
  ASSERT_EQ(catalog.FindByClsid(&exporter, CLSID_TestExport, kCategoryExport), kStatusOk);
  int32_t tool = -1;
  ASSERT_EQ(catalog.FindByClsid(&tool, CLSID_TestTool, kCategoryTool), kStatusOk);
  // The exporter is its own companion. The tool has none, which is reported as -2.
  EXPECT_EQ(catalog.CompanionIndex(exporter), exporter);
  EXPECT_EQ(catalog.CompanionIndex(tool), -2);
  String extension;
  ASSERT_EQ(catalog.ExportExtension(exporter, extension), kStatusOk);
  EXPECT_EQ(std::string(extension.c_str()), "tst");
  // The string still holds "tst" from the call before, so this also checks that a failure empties
  // it.
  EXPECT_EQ(catalog.ExportExtension(tool, extension), kStatusFailed);
  EXPECT_TRUE(extension.IsEmpty());
}

// Neither RegisterClasses nor a listing helper runs first, so both classes can be found only if
// the fallback loads the server and has it register them.
TEST_F(PluginCatalogTest, RegistrationFallbackLoadsTheServerByName) {
  PluginCatalog catalog;
  ASSERT_EQ(catalog.LoadRegistering(PluginCatalog::kPluginListKey, ServerPath().c_str()), kStatusOk);
  ExpectBothClasses(catalog);
}

TEST_F(PluginCatalogTest, RegistrationFallbackFailsWithoutTheServer) {
  PluginCatalog catalog;
  EXPECT_EQ(catalog.LoadRegistering(PluginCatalog::kPluginListKey, "NoSuchServer.dll"), kStatusFailed);
  EXPECT_EQ(catalog.count(), 0);
}

// Keeps a catalogue with an effect, a plug-in without category and an exporter loaded for each
// test. The main window is left to the tests, because one of them depends on there being none.
class PluginDefaultsTest : public PluginCatalogTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base's SetUp only returns from that function; the macro stops this
    // one as well.
    ASSERT_NO_FATAL_FAILURE(PluginCatalogTest::SetUp());
    RegisterClasses();
    ListPlugin("PAVIX.TestEffectCF", GuidText(CLSID_TestEffect));
    ListPlugin("PAVIX.TestNoCategoryCF", GuidText(CLSID_TestNoCategory));
    ListPlugin("PAVIX.TestExportCF", GuidText(CLSID_TestExport));
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
    effect_ = catalog_.IndexOfClsid(CLSID_TestEffect);
    exporter_ = catalog_.IndexOfClsid(CLSID_TestExport);
    // IndexOfClsid gives a negative index for a class that is not listed, and the tests pass these
    // indices on unchecked.
    ASSERT_GE(effect_, 0);
    ASSERT_GE(exporter_, 0);
  }
  void TearDown() override {
    // Shutting down saves presets and terminates the kept instances, so it comes first, while the
    // window they were told about and the base fixture are still there.
    catalog_.Shutdown();
    if (mainWindow_) DestroyWindow(mainWindow_);
    PluginCatalogTest::TearDown();
  }
  // Creating the window is not enough: the resend is what tells the catalogue and its plug-ins
  // about it. The assertion leaves only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void MakeMainWindow() {
    mainWindow_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, HWND{}, HMENU{},
                                  HINSTANCE{}, nullptr);
    ASSERT_TRUE(mainWindow_);
    catalog_.ResendHostInfo(mainWindow_);
  }

  PluginCatalog catalog_;
  HWND mainWindow_{};
  int32_t effect_ = -1;
  int32_t exporter_ = -1;
};

TEST_F(PluginDefaultsTest, DefaultsComeFromAPageInAHiddenOwnedWindow) {
  ASSERT_NO_FATAL_FAILURE(MakeMainWindow());
  ParameterSet values;
  ASSERT_EQ(catalog_.CurrentParams(effect_, nullptr, values), kStatusOk);
  ASSERT_EQ(values.count(), kTestEffectParamCount);
  EXPECT_EQ(values.values()[0].i.value, kTestDefaultValue);
  EXPECT_EQ(std::u16string(values.values()[1].str.text), u"abc");

  // One copy of the counters is taken after the call, so all the checks below look at the same
  // moment.
  const TestPluginState state = State();
  EXPECT_EQ(state.pagesCreated - baseline_.pagesCreated, 1);
  EXPECT_EQ(state.pagesDestroyed - baseline_.pagesDestroyed, 1);
  // Both bits are masked and only WS_POPUP may remain, so the page's parent was a popup and was
  // not visible.
  EXPECT_EQ(state.pageParentStyle & (WS_POPUP | WS_VISIBLE), WS_POPUP);
  EXPECT_EQ(state.pageParentOwner, mainWindow_);
  // The parent window must be gone by the time the values are returned, not just hidden.
  EXPECT_FALSE(IsWindow(state.pageParent));
  EXPECT_EQ(state.optionsShown, baseline_.optionsShown);
}

// Stored start values are returned as a copy of their own, and no page is created to get them.
TEST_F(PluginDefaultsTest, StoredStartValuesWinOverTheDefaults) {
  SetInts(catalog_.entry(effect_)->StartParams, {7, 8});
  ParameterSet values;
  ASSERT_EQ(catalog_.CurrentParams(effect_, nullptr, values), kStatusOk);
  ASSERT_EQ(values.count(), 2);
  EXPECT_NE(values.values(), catalog_.entry(effect_)->StartParams.values());
  EXPECT_EQ(values.values()[1].i.value, 8);
  EXPECT_EQ(State().pagesCreated, baseline_.pagesCreated);
}

TEST_F(PluginDefaultsTest, AnExportWritersDefaultsIncludeItsOptionsPage) {
  ASSERT_NO_FATAL_FAILURE(MakeMainWindow());
  ParameterSet values;
  ASSERT_EQ(catalog_.CurrentParams(exporter_, nullptr, values), kStatusOk);
  ASSERT_EQ(values.count(), 1);
  EXPECT_EQ(values.values()[0].i.value, kTestOptionsValue);
  const TestPluginState state = State();
  EXPECT_EQ(state.optionsShown - baseline_.optionsShown, 1);
  EXPECT_EQ(state.optionsHidden - baseline_.optionsHidden, 1);
  EXPECT_EQ(state.optionsKinds, uint32_t{kDocKindAll});
  int32_t count = 0;
  // The options page changed the values handed back, but the instance the catalogue keeps must
  // still hold its default.
  EXPECT_EQ(KeptValues(catalog_, exporter_, &count)[0].i.value, kTestDefaultValue);
}

TEST_F(PluginDefaultsTest, PagesThatFailGiveNoValuesAndLeaveNothingOpen) {
  ParameterSet values;
  // A value put in beforehand shows that a failed call leaves the caller's set alone: its count is
  // still 1 afterwards.
  SetInts(values, {1});
  // Without a main window the options page has no parent.
  EXPECT_EQ(catalog_.CurrentParams(exporter_, nullptr, values), kStatusFailed);
  EXPECT_EQ(values.count(), 1);
  EXPECT_EQ(catalog_.CurrentParams(catalog_.IndexOfClsid(CLSID_TestNoCategory), nullptr, values), kStatusFailed);
  // The count is one past the last valid index.
  EXPECT_EQ(catalog_.CurrentParams(catalog_.count(), nullptr, values), kStatusFailed);
  const TestPluginState state = State();
  // Across the three failing calls one page was created, and it must have been destroyed again
  // although no values came of it.
  EXPECT_EQ(state.pagesCreated - baseline_.pagesCreated, 1);
  EXPECT_EQ(state.pagesDestroyed - baseline_.pagesDestroyed, 1);
  EXPECT_EQ(state.optionsHidden, baseline_.optionsHidden);
  EXPECT_FALSE(IsWindow(state.pageParent));
}

// The file's parameters replace the stored start value only if translation is on, the document was
// read by the exporter's companion, and the filter accepts them. Each later case breaks one of
// these, so the result goes back from 7 to 3.
TEST_F(PluginDefaultsTest, SaveOptionsTranslateTheFileParametersOfTheCompanionOnly) {
  // What a stored start value of the exporter gives when nothing is translated.
  SetInts(catalog_.entry(exporter_)->StartParams, {3});
  struct Case {
    const char* what;
    int32_t importPlugin;  // -1: the exporter, its own companion
    std::vector<int32_t> fileParams;
    bool translate;
    int32_t expected;
  };
  const Case cases[] = {
      {"companion's file", -1, {7}, true, 7},
      {"translation switched off", -1, {7}, false, 3},
      {"not read through a plug-in", DocDataBase::kNoPlugin, {7}, true, 3},
      {"read by another plug-in", 0, {7}, true, 3},
      {"parameters the filter refuses", -1, {7, 8}, true, 3},
  };
  for (const Case& c : cases) {
    RefPtr<DocDataBase> content(new DocDataBase());
    // kNoPlugin is tested first, which leaves the document without a source plug-in; it must
    // therefore differ from the -1 that stands for the exporter. A case value of 0 selects the
    // effect and is not itself used as an index.
    if (c.importPlugin != DocDataBase::kNoPlugin) content->SetSourcePlugin(c.importPlugin < 0 ? exporter_ : effect_);
    ParamValue* values = ParamValue::NewArray(c.fileParams.size());
    for (size_t n = 0; n < c.fileParams.size(); ++n) {
      values[n].SetType(kParamInt);
      values[n].i = {c.fileParams[n], 0, 100};
    }
    ASSERT_EQ(content->FileParams().Assign(values, static_cast<int32_t>(c.fileParams.size())), kStatusOk);
    // The array can go at once, because the document's set is expected to hold its own copy after
    // Assign.
    ParamValue::DestroyArray(values);

    ParameterSet options;
    // Two values that no case expects: if they were left in place or added to, the count of 1 or
    // the value would give it away.
    SetInts(options, {99, 99});
    ASSERT_EQ(catalog_.LoadSaveOptions(*content, exporter_, c.translate, nullptr, options), kStatusOk) << c.what;
    ASSERT_EQ(options.count(), 1) << c.what;
    EXPECT_EQ(options.values()[0].i.value, c.expected) << c.what;
  }
  // The kept instance never sees the file's values.
  int32_t count = 0;
  EXPECT_EQ(KeptValues(catalog_, exporter_, &count)[0].i.value, kTestDefaultValue);
}

}  // namespace
