/*
 * Checks the functions that split a path, make it absolute or judge a file name. One table drives
 * all the splitting functions, so each row shows how directory, name, extension and stem of the
 * same path fit together.
 */
#include "framework/core/io/FilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

TEST(FilePathTest, PartsOfPaths) {
  struct Case {
    const char* path;
    int directoryResult;
    const char* directory;
    const char* name;
    const char* extension;
    const char* stem;
  };
  // The last dot after the last slash starts the extension: "name.tar.gz" gives "gz", the dot in
  // "/home/u/.config" does not count, and ".hidden" is all extension, which leaves the stem "/x/".
  const Case cases[] = {
      {"/a/b/c.txt", 0, "/a/b/", "c.txt", "txt", "/a/b/c"},
      {"/", 0, "/", "", "", "/"},
      {"name", 0x30002, "", "", "", "name"},
      {"name.tar.gz", 0x30002, "", "", "gz", "name.tar"},
      {"/home/u/.config/corvane/Corv", 0, "/home/u/.config/corvane/", "Corv", "", "/home/u/.config/corvane/Corv"},
      {"/x/.hidden", 0, "/x/", ".hidden", "hidden", "/x/"},
      {"/x/trailing.", 0, "/x/", "trailing.", "", "/x/trailing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    String directory("untouched");
    String name("untouched");
    String extension;
    String stem;
    EXPECT_EQ(GetDirectoryPart(c.path, directory), c.directoryResult);
    EXPECT_EQ(GetFileNamePart(c.path, name), c.directoryResult);
    // A path without a slash makes both calls return 0x30002, and their outputs are then not
    // compared.
    if (c.directoryResult == 0) {
      EXPECT_STREQ(directory.c_str(), c.directory);
      EXPECT_STREQ(name.c_str(), c.name);
    }
    EXPECT_EQ(GetFileExtension(c.path, extension), 0);
    EXPECT_STREQ(extension.c_str(), c.extension);
    EXPECT_EQ(RemoveFileExtension(c.path, stem), 0);
    EXPECT_STREQ(stem.c_str(), c.stem);
  }
}

TEST(FilePathTest, AbsolutePaths) {
  EXPECT_EQ(IsAbsolutePath("/tmp/x"), 1);
  EXPECT_EQ(IsAbsolutePath("tmp/x"), 0);
  EXPECT_EQ(IsAbsolutePath(""), 0);
  String absolute("/tmp/x");
  // 0 means the path was already absolute and stays as it is; 1 means the current folder was put
  // in front.
  EXPECT_EQ(MakeAbsolutePath(absolute), 0);
  EXPECT_STREQ(absolute.c_str(), "/tmp/x");
  String relative("sub/file.txt");
  EXPECT_EQ(MakeAbsolutePath(relative), 1);
  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof(folder)), nullptr);
  EXPECT_EQ(std::string(relative.c_str()), std::string(folder) + "/sub/file.txt");
}

TEST(FilePathTest, ValidFileNames) {
  EXPECT_EQ(IsValidFileName(""), 1);
  EXPECT_EQ(IsValidFileName("a name. with dots.txt"), 1);
  for (const char* bad : {"a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b"}) {
    EXPECT_EQ(IsValidFileName(bad), 0) << bad;
  }
}

}  // namespace
