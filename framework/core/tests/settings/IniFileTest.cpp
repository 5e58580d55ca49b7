/*
 * Checks how one section of a key file is read into a list of names and values. Each case writes a
 * file into a temporary folder, reads the section "KeyboardLayout" and compares the status and the
 * list. The second test covers missing, empty and oversized files and a list that is not empty
 * beforehand.
 */
#include "framework/core/settings/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-ini-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/Corv.key";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps line ends and sizes exact; the stream closes before the file is read.
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

  // Copies the list into plain strings, so that cases compare by value and in list order.
  static Entries Listed(const IniEntryList& list) {
    Entries entries;
    for (int32_t i = 0; i < list.GetCount(); ++i) entries.emplace_back(list.GetAt(i)->name.c_str(), list.GetAt(i)->value.c_str());
    return entries;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(IniFileTest, ReadsEntriesOfTheSection) {
  struct Case {
    const char* what;
    const char* text;
    int status;
    Entries entries;
  };
  // The name is what stands between "<" and ">", so "x<B>y" gives "B", while ">A<" and "<C" give
  // nothing. In "<=>=ZoomIn()" the first equals sign belongs to the name, and the one after ">"
  // separates the value. A blank name ends the reading with an error: "A" stays in the list and
  // "B" is not reached.
  const Case cases[] = {
      {"names in angle brackets, in key order",
       "[Other]\n<X>=no\n[KeyboardLayout]\n<Ctrl-F5>=Open()\n<F1> =   Help(intro)\n",
       0,
       {{"Ctrl-F5", "Open()"}, {"F1", "Help(intro)"}}},
      {"keys without both brackets are skipped",
       "[KeyboardLayout]\nplain=1\n>A<=2\nx<B>y=3\n<C=4\n",
       0,
       {{"B", "3"}}},
      {"blanks inside the brackets are dropped", "[KeyboardLayout]\n<  Shift-A  >=Cut()\n", 0, {{"Shift-A", "Cut()"}}},
      {"an equals sign as the key name", "[KeyboardLayout]\n<=>=ZoomIn()\n<->=ZoomOut()\n", 0,
       {{"=", "ZoomIn()"}, {"-", "ZoomOut()"}}},
      {"blank name stops the reading, earlier entries stay",
       "[KeyboardLayout]\n<A>=1\n<   >=2\n<B>=3\n",
       0x30001,
       {{"A", "1"}}},
      {"section absent", "[Other]\n<A>=1\n", 0, {}},
  };
  for (const Case& c : cases) {
    Write(c.text);
    IniEntryList list;
    EXPECT_EQ(IniFile(path_.c_str()).ReadSection("KeyboardLayout", list), c.status) << c.what;
    EXPECT_EQ(Listed(list), c.entries) << c.what;
  }
}

TEST_F(IniFileTest, RefusesMissingEmptyAndOversizedFilesAndEmptiesTheList) {
  struct Case {
    const char* what;
    bool exists;
    size_t size;
    int status;
  };
  // The limit is inclusive: 1048576 bytes are read, and one more is refused.
  const Case cases[] = {
      {"missing", false, 0, 0x670002},
      {"empty", true, 0, 0x670002},
      {"at the limit", true, 1048576, 0},
      {"one byte over", true, 1048577, 0x660002},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path_);
    if (c.exists) {
      std::string text = "[KeyboardLayout]\n<A>=1\n";
      // Pads the text with blanks to the wanted size, which adds no entry, or cuts it to nothing
      // for size 0.
      text.resize(c.size, ' ');
      Write(text.substr(0, c.size));
    }
    IniEntryList list;
    // This entry must be gone after the call, also when the file is refused.
    list.Add(new IniEntry("old", "entry"));
    EXPECT_EQ(IniFile(path_.c_str()).ReadSection("KeyboardLayout", list), c.status) << c.what;
    const Entries expected = c.status == 0 ? Entries{{"A", "1"}} : Entries{};
    EXPECT_EQ(Listed(list), expected) << c.what;
  }
}

}  // namespace
