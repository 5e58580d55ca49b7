/*
 * Checks a preset store against real files in the folder of the running program. Presets go in by
 * group, Close writes them, and a second store or a ChunkFile reads them back, so both the entries
 * and the raw record bytes can be compared. Damaged, truncated and read-only files and a save that
 * fails partway show what becomes of the old data. The fixture uses one file name per process and
 * removes that file and its ".bad" copy before and after a test.
 */
#include "framework/core/presets/PresetStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/io/ChunkFile.h"
#include "framework/core/presets/PresetRecord.h"
#include "framework/core/presets/UserFiles.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/kernel.h"

namespace fs = std::filesystem;

namespace {

struct Preset {
  std::string name;
  std::string data;
  uint32_t group;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

PresetStoreEntry* MakeEntry(const Preset& preset) {
  auto* entry = new PresetStoreEntry;
  // The name ends at its first zero byte, while the data goes in with its size and may hold zeros.
  entry->name = preset.name.c_str();
  entry->groupId = preset.group;
  EXPECT_TRUE(entry->SetData(preset.data.data(), static_cast<uint32_t>(preset.data.size())));
  return entry;
}

// SetGroup takes the whole content of a group, so the present entries are fetched first and the
// new one is appended to them. A failed ASSERT leaves only this helper, not the test that called
// it.
void AddPresets(PresetStore& store, const std::vector<Preset>& presets) {
  for (const Preset& preset : presets) {
    PresetEntryArray group;
    store.GetGroup(preset.group, group);
    group.Add(MakeEntry(preset));
    ASSERT_EQ(store.SetGroup(preset.group, group), 0u);
  }
}

// Every entry of every group, in store order within each group.
std::vector<Preset> Contents(const PresetStore& store, const std::vector<uint32_t>& groups) {
  std::vector<Preset> found;
  for (uint32_t group : groups) {
    PresetEntryArray entries;
    EXPECT_EQ(store.GetGroup(group, entries), 0u);
    for (int32_t i = 0; i < entries.GetCount(); ++i) {
      const PresetStoreEntry* entry = entries.GetAt(i);
      found.push_back({entry->name.c_str(), std::string(static_cast<const char*>(entry->data), entry->dataSize),
                       entry->groupId});
    }
  }
  return found;
}

bool operator==(const Preset& a, const Preset& b) { return a.name == b.name && a.data == b.data && a.group == b.group; }

// The size fields are taken as given and not computed from name and data, so a test can build a
// record whose header disagrees with its bytes. A name of 3 units and 2 bytes of data give 20 + 6
// + 2 = 28 bytes.
std::vector<uint8_t> Record(uint32_t headerSize, uint32_t version, uint32_t reserved, uint32_t nameBytes,
                            uint32_t dataBytes, const std::u16string& name, const std::string& data) {
  PresetRecordHeader header{headerSize, version, reserved, nameBytes, dataBytes};
  // Sized once: GCC 12 at -O3 misreads the growth of inserts after a memcpy as out of bounds.
  std::vector<uint8_t> bytes(sizeof header + name.size() * 2 + data.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, name.data(), name.size() * 2);
  std::memcpy(bytes.data() + sizeof header + name.size() * 2, data.data(), data.size());
  return bytes;
}

class PresetStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    String folder;
    ASSERT_EQ(GetModuleDirectory(folder), 0u);
    // The process id keeps test programs that run at the same time apart. The folder already ends
    // in a separator, so the name is appended directly.
    name_ = "PresetStoreTest-" + std::to_string(getpid()) + ".cps";
    path_ = std::string(folder.c_str()) + name_;
    // A process that ended early may have left files under the same id.
    RemoveFiles();
  }
  void TearDown() override { RemoveFiles(); }

  void RemoveFiles() {
    // ReadOnlyFileIsNeverReplaced ends with the attribute set, so it is cleared before the
    // removal.
    if (fs::exists(path_)) SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(path_);
    fs::remove(path_ + ".bad");
  }
  // Files beside the store's other than its own and the aside copy.
  int Strays() const {
    int strays = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
      std::string file = entry.path().filename().string();
      // The length is tested before substr: for a name such as "cps", size() - 4 would wrap around
      // and substr would throw.
      if (file.rfind("cps", 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".TMP") ++strays;
    }
    return strays;
  }

  // The status of Open is not checked, since the file need not exist yet. Close does the writing
  // and is checked.
  void SaveNew(const std::vector<Preset>& presets) {
    PresetStore store;
    store.Open(name_.c_str(), nullptr);
    AddPresets(store, presets);
    ASSERT_EQ(store.Close(), 0u);
  }

  TestAppServices services_;
  std::string name_;
  std::string path_;
};

TEST_F(PresetStoreFile, RecordLayout) {
  SaveNew({{"Soft", "12345678", 3}});
  ChunkFile file;
  ASSERT_EQ(file.Open(path_.c_str()), 0);
  ASSERT_EQ(file.GetRecordCount(), 1);
  int64_t size = 0;
  // The group number selects the record in the chunk file, here 3, with index 0 for the first one.
  ASSERT_EQ(file.GetRecordSize(3, 0, &size), 0);
  // 20 header bytes, 10 for four letters and a terminator in UTF-16, and 8 of data.
  ASSERT_EQ(size, 38);
  std::vector<uint8_t> bytes(38);
  ASSERT_EQ(file.ReadRecord(3, 0, bytes.data(), 38), 0);
  EXPECT_EQ(bytes, Record(20, 1, 0, 10, 8, std::u16string(u"Soft") + u'\0', "12345678"));
}

TEST_F(PresetStoreFile, GroupsAndNamesSurviveSaveAndLoad) {
  // One name used in two groups, a name outside ASCII, empty data, and data that starts with a
  // zero byte. The explicit length 3 keeps that literal from ending at its first zero.
  const std::vector<Preset> presets = {
      {"Same", "a", 1}, {"Same", "bb", 2}, {"Grün €", "", 1}, {"x", std::string("\0\1\2", 3), 2}};
  SaveNew(presets);
  PresetStore store;
  String resolved;
  EXPECT_EQ(store.Open(name_.c_str(), &resolved), 0u);
  EXPECT_EQ(std::string(resolved), path_);
  // Contents walks group 1 and then group 2, so presets 0 and 2 come before 1 and 3.
  EXPECT_EQ(Contents(store, {1, 2}),
            (std::vector<Preset>{presets[0], presets[2], presets[1], presets[3]}));

  PresetEntryArray none;
  EXPECT_EQ(store.GetGroup(7, none), 0u);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(store.SetGroup(1, none), 0u) << "an empty array deletes the group";
  EXPECT_EQ(Contents(store, {1, 2}), (std::vector<Preset>{presets[1], presets[3]}));
  EXPECT_EQ(store.Close(), 0u);
  EXPECT_TRUE(store.GetPath().IsEmpty());
  EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(PresetStoreFile, RecordsFailingAChecksAreSkipped) {
  const std::u16string name = std::u16string(u"Ok") + u'\0';
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    bool kept;
  };
  // The sound record is 28 bytes long, and most bad ones break one rule only. Name sizes 0 and 5
  // are paired with data sizes 8 and 3, so the sum is still 28 and only the name size is wrong.
  // With 1 data byte the sum is 27. With 0xFFFFFFF0 it would wrap to 10 in 32 bits. The last
  // record is 20 + 4 + 2 = 26 bytes and is kept, as the terminator is optional on reading.
  const std::vector<Case> cases = {
      {"sound", Record(20, 1, 0, 6, 2, name, "dd"), true},
      {"version 2", Record(20, 2, 0, 6, 2, name, "dd"), false},
      {"header size 24", Record(24, 1, 0, 6, 2, name, "dd"), false},
      {"third word set", Record(20, 1, 9, 6, 2, name, "dd"), false},
      {"no name bytes", Record(20, 1, 0, 0, 8, name, "dd"), false},
      {"odd name bytes", Record(20, 1, 0, 5, 3, name, "dd"), false},
      {"size not the sum", Record(20, 1, 0, 6, 1, name, "dd"), false},
      {"data bytes past the record", Record(20, 1, 0, 6, 0xFFFFFFF0u, name, "dd"), false},
      {"shorter than a header", std::vector<uint8_t>(12, 0), false},
      {"name without its terminator", Record(20, 1, 0, 4, 2, u"Ok", "dd"), true},
  };
  {
    ChunkFile file;
    ASSERT_EQ(file.Create(path_.c_str()), 0);
    for (const Case& c : cases) ASSERT_EQ(file.WriteRecord(5, c.record.data(), c.record.size()), 0) << c.what;
    ASSERT_EQ(file.Close(), 0);
  }
  PresetStore store;
  // A record that fails a check is left out without making Open fail.
  EXPECT_EQ(store.Open(name_.c_str(), nullptr), 0u);
  std::vector<Preset> found = Contents(store, {5});
  ASSERT_EQ(found.size(), 2u);
  for (const Preset& preset : found) EXPECT_EQ(preset, (Preset{"Ok", "dd", 5}));
  store.Close();
}

TEST_F(PresetStoreFile, TruncatedFileLosesOnlyWhatIsDamaged) {
  const std::vector<Preset> presets = {{"One", "first", 1}, {"Two", "second", 2}, {"Three", "third", 1}};
  SaveNew(presets);
  const std::string whole = ReadAll(path_);
  // Cuts the file at each length from 0 to one byte short of whole. A cut may lose presets, but
  // one that is still loaded must equal a saved one, and a failed Open must leave the store empty.
  for (size_t length = 0; length < whole.size(); ++length) {
    WriteAll(path_, whole.substr(0, length));
    PresetStore store;
    Status status = store.Open(name_.c_str(), nullptr);
    for (const Preset& preset : Contents(store, {1, 2})) {
      EXPECT_TRUE(preset == presets[0] || preset == presets[1] || preset == presets[2]) << length;
    }
    if (status != 0) {
      EXPECT_EQ(store.GetCount(), 0) << length;
    }
    // Forget the path, so the destructor saves nothing over the next case.
    PresetEntryArray none;
    store.SetGroup(1, none);
    store.SetGroup(2, none);
    ASSERT_EQ(store.Close(), 0u) << length;
    if (status != 0) {
      // The ".bad" copy of an earlier cut is still there, so a later failure has to replace it.
      EXPECT_EQ(ReadAll(path_ + ".bad"), whole.substr(0, length)) << "kept aside at " << length;
    }
  }
}

TEST_F(PresetStoreFile, DamagedFileIsKeptAsideBeforeSaving) {
  WriteAll(path_, "not a chunk file at all");
  PresetStore store;
  EXPECT_NE(store.Open(name_.c_str(), nullptr), 0u);
  // The store stays usable after a failed Open and still knows its path: Close moves the damaged
  // bytes aside and writes the new preset in their place.
  AddPresets(store, {{"New", "n", 4}});
  EXPECT_EQ(store.Close(), 0u);
  EXPECT_EQ(ReadAll(path_ + ".bad"), "not a chunk file at all");
  PresetStore again;
  EXPECT_EQ(again.Open(name_.c_str(), nullptr), 0u);
  EXPECT_EQ(Contents(again, {4}), (std::vector<Preset>{{"New", "n", 4}}));
  again.Close();
}

TEST_F(PresetStoreFile, ReadOnlyFileIsNeverReplaced) {
  SaveNew({{"Kept", "k", 1}});
  const std::string before = ReadAll(path_);
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
  PresetStore store;
  EXPECT_EQ(store.Open(name_.c_str(), nullptr), 0u);
  AddPresets(store, {{"Lost", "l", 1}});
  // Save and Close both report the failure, and neither touches the file nor leaves a temporary
  // one behind.
  EXPECT_EQ(store.Save(), kStatusFailed);
  EXPECT_EQ(store.Close(), kStatusFailed);
  EXPECT_EQ(ReadAll(path_), before);
  EXPECT_EQ(Strays(), 0);
}

TEST_F(PresetStoreFile, SaveFailingHalfWayKeepsTheOldFile) {
  SaveNew({{"Old", "old data", 1}});
  const std::string before = ReadAll(path_);
  const mode_t mode = 0640;
  chmod(path_.c_str(), mode);
  // Permission bits stop nothing for root: a file-size limit makes the writes fail.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write returns an error that the store can report.
    signal(SIGXFSZ, SIG_IGN);
    PresetStore store;
    // _exit skips destructors and exit handlers, so the child does not run the fixture's cleanup
    // on the shared file. Code 10 means that Open failed, 11 that Close did not report a failure.
    if (store.Open(name_.c_str(), nullptr) != 0) _exit(10);
    AddPresets(store, {{"Big", std::string(256 * 1024, 'b'), 1}, {"More", "m", 2}});
    // Set after loading. The 256 KiB preset passes the 64 KiB limit, so the save breaks off in the
    // middle.
    rlimit limit{static_cast<rlim_t>(64 * 1024), static_cast<rlim_t>(64 * 1024)};
    setrlimit(RLIMIT_FSIZE, &limit);
    Status status = store.Close();
    _exit(status == kStatusFailed ? 0 : 11);
  }
  int result = 0;
  ASSERT_EQ(waitpid(child, &result, 0), child);
  ASSERT_TRUE(WIFEXITED(result));
  EXPECT_EQ(WEXITSTATUS(result), 0);
  EXPECT_EQ(ReadAll(path_), before);
  EXPECT_EQ(Strays(), 0) << "the temporary file is removed";

  PresetStore store;
  EXPECT_EQ(store.Open(name_.c_str(), nullptr), 0u);
  AddPresets(store, {{"Next", "n", 2}});
  EXPECT_EQ(store.Close(), 0u);
  // The save replaces the file by way of a temporary one, so the bits 0640 survive only if they
  // are carried over.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, static_cast<fs::perms>(mode))
      << "a replaced file keeps its permission bits";
}

}  // namespace
