/*
 * Runs the platform's file calls against real files: opening, reading, seeking, moving, copying,
 * replacing, attributes, searches, paths and disk space. The Files fixture gives each test a
 * temporary folder of its own, and its helpers prepare and inspect files through the standard
 * library, so the calls under test do not vouch for themselves. Where a failure's cause matters,
 * GetLastError is read right after the call, before another platform call can change it. Wildcard
 * matching is also tested directly, without touching the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kernel/FileObject.h"
#include "kernel/KernelHandles.h"
#include "kernel/WildcardMatch.h"
#include "platform/kernel.h"

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_ is
    // set only once the folder exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // Removes read-only files as well, since unlinking depends on the permissions of the folder and
  // not on those of the file.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The unnamed stream closes at the end of the statement, so the text is written out before the
  // next call looks at the file. Writing to an existing name replaces its contents.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

// Crosses the five dispositions with an absent and a present file. Success and last error are
// independent here: opening a present file with CREATE_ALWAYS or OPEN_ALWAYS succeeds and still
// reports ERROR_ALREADY_EXISTS.
TEST_F(Files, CreationDispositions) {
  struct Case {
    const char* what;
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    // Null means that no file may exist afterwards; an empty string means that the file exists and
    // holds nothing.
    const char* contentAfter;
  };
  const Case cases[] = {
      {"create new, absent", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {"create new, present", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {"create always, absent", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"create always, present", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {"open existing, absent", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open existing, present", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {"open always, absent", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"open always, present", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate existing, absent", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"truncate existing, present", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path("f"));
    if (c.exists) Write("f", "old");
    // A marker value no case expects, so a successful open has to set ERROR_SUCCESS itself and
    // cannot pass by leaving the last error alone.
    SetLastError(12345);
    HANDLE file = CreateFileA(Path("f").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    // The handle is closed before the contents are read back, and after the last error has been
    // checked.
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(std::filesystem::exists(Path("f")), c.contentAfter != nullptr);
    if (c.contentAfter != nullptr) {
      EXPECT_EQ(Read("f"), c.contentAfter);
    }
  }
}

// Tells apart a missing parent folder, a folder opened as a file, an empty name and bad arguments.
// The value 9 is none of the five dispositions, and truncating needs write access, so asking for
// it with GENERIC_READ alone is a parameter error.
TEST_F(Files, OpenFailuresNameTheirCause) {
  Write("plain", "x");
  std::filesystem::create_directory(Path("sub"));
  struct Case {
    std::string path;
    DWORD access, disposition, error;
  };
  const Case cases[] = {
      {Path("missing/f"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {Path("missing/f"), GENERIC_WRITE, CREATE_NEW, ERROR_PATH_NOT_FOUND},
      {Path("sub"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {Path("plain"), GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
      {Path("plain"), GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The refused truncation must not have emptied the file before failing.
  EXPECT_EQ(Read("plain"), "x");
}

TEST_F(Files, ReadWriteAndAccessRights) {
  HANDLE file = CreateFileA(Path("f").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Looks at the object behind the handle to see that the share mode and the attributes given at
  // creation were recorded.
  auto object = platform::KernelHandles::FindAs<platform::FileObject>(file);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->ShareMode(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(object->Attributes(), FILE_ATTRIBUTE_TEMPORARY);
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  char buffer[32] = {};
  // The handle was opened with GENERIC_WRITE alone, so the read fails on the handle's rights,
  // whatever the file's own permissions allow.
  EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);

  file = CreateFileA(Path("f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(WriteFile(file, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(file));
  // The position carries over from read to read: the 11 bytes come back as 5, then 6, then 0.
  // Callers recognise the end by the zero count, not by a failure.
  EXPECT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "hello");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), " world");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr)) << "reading at the end succeeds";
  EXPECT_EQ(done, 0u);
  // The last argument only has to be non-null to be refused; the buffer's address serves for that.
  EXPECT_FALSE(ReadFile(file, buffer, 1, &done, buffer)) << "overlapped reads are not offered";
  CloseHandle(file);
  EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, SixtyFourBitSeeksAndSizes) {
  HANDLE file = CreateFileA(Path("big").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 5 GiB + 3: the end of a sparse file past every 32-bit offset.
  const LONGLONG far = (5ll << 30) + 3;
  // The offset is 0x140000003, so the high part is 1 and the low part 0x40000003. The high part
  // goes in and the new one comes back through the same variable.
  LONG high = static_cast<LONG>(far >> 32);
  EXPECT_EQ(SetFilePointer(file, static_cast<LONG>(far & 0xFFFFFFFF), &high, FILE_BEGIN), static_cast<DWORD>(far));
  EXPECT_EQ(high, 1);
  DWORD done = 0;
  // One byte written at offset far makes the file far + 1 bytes long, with a hole before it.
  ASSERT_TRUE(WriteFile(file, "z", 1, &done, nullptr));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), static_cast<DWORD>(far + 1));
  EXPECT_EQ(sizeHigh, 1u);
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, far + 1);

  LARGE_INTEGER back{};
  // One back from the end is offset far, where the "z" was written.
  back.QuadPart = -1;
  LARGE_INTEGER position{};
  EXPECT_TRUE(SetFilePointerEx(file, back, &position, FILE_END));
  EXPECT_EQ(position.QuadPart, far);
  char byte = 0;
  EXPECT_TRUE(ReadFile(file, &byte, 1, &done, nullptr));
  EXPECT_EQ(byte, 'z');

  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER)
      << "a position past 4 GiB cannot be answered without a high part";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Without a high part the distance is a signed 32-bit number, so -10 is a negative position and
  // not one near 4 GiB.
  EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER)
      << "failed seeks leave the position where it was (past 4 GiB)";
  // The low part 0xFFFFFFFF is a real position; NO_ERROR tells it apart.
  high = 0;
  // With a high part of 0 the same kind of argument is read as unsigned: -1 means offset
  // 4294967295, one byte short of 4 GiB.
  EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_BEGIN), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), NO_ERROR);
  // The file is cut at the current position, which leaves 0xFFFFFFFF bytes. That size looks like
  // the failure value of GetFileSize, so again only NO_ERROR marks it as real.
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_EQ(SetFilePointer(file, 10, nullptr, FILE_BEGIN), 10u);
  EXPECT_TRUE(SetEndOfFile(file));
  // sizeHigh still holds 1 from the first size query, so the 0 below shows that the call writes
  // the high part even when it is zero.
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 10u);
  EXPECT_EQ(sizeHigh, 0u);
  CloseHandle(file);
}

// The steps build on each other: "a" becomes "b", "b" becomes "c", and "c" is the source of the
// copies, so changing one step changes what the later ones find.
TEST_F(Files, DeleteMoveAndCopy) {
  Write("a", "alpha");
  Write("b", "beta");
  // A plain move never replaces its target; the caller has to ask for that with
  // MOVEFILE_REPLACE_EXISTING.
  EXPECT_FALSE(MoveFileA(Path("a").c_str(), Path("b").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Read("b"), "alpha");
  EXPECT_FALSE(std::filesystem::exists(Path("a")));
  EXPECT_TRUE(MoveFileA(Path("b").c_str(), Path("c").c_str()));
  EXPECT_FALSE(MoveFileA(Path("b").c_str(), Path("d").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // The last argument forbids overwriting. A copy stopped by it reports ERROR_FILE_EXISTS, while a
  // blocked move reports ERROR_ALREADY_EXISTS.
  EXPECT_TRUE(CopyFileA(Path("c").c_str(), Path("d").c_str(), TRUE));
  EXPECT_EQ(Read("d"), "alpha");
  Write("e", "epsilon");
  EXPECT_FALSE(CopyFileA(Path("c").c_str(), Path("e").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(Read("e"), "epsilon");
  EXPECT_TRUE(CopyFileA(Path("c").c_str(), Path("e").c_str(), FALSE));
  EXPECT_EQ(Read("e"), "alpha");
  EXPECT_FALSE(CopyFileA(Path("c").c_str(), Path("c").c_str(), FALSE));
  EXPECT_EQ(Read("c"), "alpha") << "copying a file onto itself must not empty it";
  EXPECT_FALSE(CopyFileA(Path("nothing").c_str(), Path("f").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(DeleteFileA(Path("c").c_str()));
  EXPECT_FALSE(DeleteFileA(Path("c").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A missing file in an existing folder and a missing folder give different errors.
  EXPECT_FALSE(DeleteFileA(Path("none/c").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, CopyOverAFileReplacesItWhole) {
  Write("source", "new contents");
  Write("target", "old");
  Write("locked", "keep");
  // Renaming over a file needs write permission on the folder only, so a copy that finishes with a
  // rename has to look at the target's own mode to refuse this one.
  chmod(Path("locked").c_str(), 0444);
  std::filesystem::create_directory(Path("folder"));
  // A time one day back cannot be mistaken for the moment of the copy.
  auto stamp = std::filesystem::last_write_time(Path("source")) - std::chrono::hours(24);
  std::filesystem::last_write_time(Path("source"), stamp);

  EXPECT_TRUE(CopyFileA(Path("source").c_str(), Path("target").c_str(), FALSE));
  EXPECT_EQ(Read("target"), "new contents");
  EXPECT_EQ(std::filesystem::last_write_time(Path("target")), stamp) << "the copy keeps the time of its source";
  struct Case {
    const char* target;
    DWORD error;
  };
  for (Case c : {Case{"locked", ERROR_ACCESS_DENIED}, Case{"folder", ERROR_ACCESS_DENIED}}) {
    EXPECT_FALSE(CopyFileA(Path("source").c_str(), Path(c.target).c_str(), FALSE)) << c.target;
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(Read("locked"), "keep");
  EXPECT_FALSE(CopyFileA(Path("folder").c_str(), Path("other").c_str(), FALSE)) << "a folder is not copied";
  int entries = 0;
  // Failed copies are included in this check: neither a temporary file nor "other" may remain,
  // which leaves source, target, locked and folder, 4 entries.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    ++entries;
    EXPECT_EQ(entry.path().filename().string().find(".corv-copy"), std::string::npos) << "nothing left behind";
  }
  EXPECT_EQ(entries, 4);
}

TEST_F(Files, FoldersAndAttributes) {
  EXPECT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(Path("sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA(Path("no/sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  Write("sub/f", "x");
  Write(".hidden", "x");
  Write("readonly", "x");
  chmod(Path("readonly").c_str(), 0444);
  // DeleteFileA is for files; a folder goes through RemoveDirectoryA even when it is empty.
  EXPECT_FALSE(DeleteFileA(Path("sub").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  struct Case {
    std::string name;
    DWORD attributes;
  };
  // "absent" has to stay the last case, because the check after the loop reads the error it
  // leaves. A file with nothing special about it reports FILE_ATTRIBUTE_NORMAL and not zero.
  for (const Case& c : {Case{"sub", FILE_ATTRIBUTE_DIRECTORY}, Case{"sub/f", FILE_ATTRIBUTE_NORMAL},
                        Case{".hidden", FILE_ATTRIBUTE_HIDDEN}, Case{"readonly", FILE_ATTRIBUTE_READONLY},
                        Case{"absent", INVALID_FILE_ATTRIBUTES}}) {
    EXPECT_EQ(GetFileAttributesA(Path(c.name).c_str()), c.attributes) << c.name;
  }
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // "sub" still holds "f", so the removal fails until the file is deleted further down.
  EXPECT_FALSE(RemoveDirectoryA(Path("sub").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryA(Path("readonly").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_TRUE(DeleteFileA(Path("sub/f").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(Path("sub").c_str()));
  EXPECT_EQ(GetFileAttributesA(Path("sub").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, ReadOnlyAttributeIsTheOwnersWriteBit) {
  Write("f", "x");
  // Sets the mode outright, so the expected values do not depend on the umask.
  chmod(Path("f").c_str(), 0664);
  struct Case {
    DWORD attributes;
    mode_t mode;
  };
  // Read-only takes away the owner's write bit alone: 0664 becomes 0464 and the group keeps its
  // own. The cases share one file, so the third also proves that the bit comes back. Hidden and
  // archive leave the mode as it is.
  for (Case c : {Case{FILE_ATTRIBUTE_READONLY, 0464}, Case{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, 0464},
                 Case{FILE_ATTRIBUTE_NORMAL, 0664}, Case{FILE_ATTRIBUTE_ARCHIVE, 0664}}) {
    EXPECT_TRUE(SetFileAttributesA(Path("f").c_str(), c.attributes)) << c.attributes;
    struct stat info {};
    ASSERT_EQ(stat(Path("f").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.attributes;
    EXPECT_EQ((GetFileAttributesA(Path("f").c_str()) & FILE_ATTRIBUTE_READONLY) != 0,
              (c.attributes & FILE_ATTRIBUTE_READONLY) != 0);
  }
  EXPECT_FALSE(SetFileAttributesA(Path("absent").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, ReplaceKeepsTheReplacedFilesPermissions) {
  Write("target", "old");
  chmod(Path("target").c_str(), 0640);
  Write("new", "new contents");
  // The two modes differ, so the result shows whose permissions survive: the contents come from
  // "new", the mode 0640 from "target".
  chmod(Path("new").c_str(), 0600);
  EXPECT_TRUE(ReplaceFileA(Path("target").c_str(), Path("new").c_str(), nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(Read("target"), "new contents");
  EXPECT_FALSE(std::filesystem::exists(Path("new")));
  struct stat info {};
  ASSERT_EQ(stat(Path("target").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  Write("new", "more");
  EXPECT_FALSE(ReplaceFileA(Path("absent").c_str(), Path("new").c_str(), nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Read("new"), "more") << "a failed replace keeps the replacement";
  // A backup name is turned down as a parameter error, and both files must be left as they were;
  // the move below still finds "new".
  EXPECT_FALSE(ReplaceFileA(Path("target").c_str(), Path("new").c_str(), Path("backup").c_str(), 0, nullptr,
                            nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Read("target"), "new contents");

  EXPECT_TRUE(MoveFileExA(Path("new").c_str(), Path("moved").c_str(), MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(Read("moved"), "more");
}

TEST(Wildcards, MatchAsTheSystemDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "*.*" matches a name without a dot, case counts, and square brackets are plain characters. The
  // last pattern has many ways to split a long run of "a" and no match, which would take a naive
  // backtracking matcher far too long.
  const Case cases[] = {
      {"*", "anything.txt", true},    {"*.*", "noextension", true}, {"*.txt", "a.txt", true},
      {"*.txt", "a.txt.bak", false},  {"?.txt", "ab.txt", false},   {"??.txt", "ab.txt", true},
      {"FLI*.TMP", "FLI00AB.TMP", true}, {"fli*.tmp", "FLI00AB.TMP", false}, {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},     {"exact", "exact", true},     {"[ab]", "a", false},
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(Files, FindWithWildcards) {
  // Each file holds 5 bytes, so the search below can check one size for all of them.
  for (const char* name : {"one.tmp", "two.tmp", "three.txt"}) Write(name, "12345");
  std::filesystem::create_directory(Path("folder.tmp"));
  auto find = [&](const std::string& pattern) {
    // A set, because the order in which a folder lists its entries is not fixed.
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(Path(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      names.insert(data.cFileName);
      bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      // The size of a folder is up to the file system, so only files are compared.
      if (!folder) {
        EXPECT_EQ(data.nFileSizeLow, 5u) << data.cFileName;
      }
    } while (FindNextFileA(search, &data));
    // The loop also ends when a search breaks off; this error shows that it ran to its end.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
  };
  EXPECT_EQ(find("*.tmp"), (std::set<std::string>{"one.tmp", "two.tmp", "folder.tmp"}));
  // Each question mark takes exactly one character, so "three.txt" stays out.
  EXPECT_EQ(find("t??.t*"), (std::set<std::string>{"two.tmp"}));
  EXPECT_EQ(find("three.txt"), (std::set<std::string>{"three.txt"}));
  EXPECT_EQ(find("*"), (std::set<std::string>{".", "..", "one.tmp", "two.tmp", "three.txt", "folder.tmp"}));

  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(Path("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(Path("absent").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The folder itself is missing here, which is a different error from a pattern without matches.
  EXPECT_EQ(FindFirstFileA(Path("nofolder/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(FindClose(HANDLE(0x777u)));
}

TEST_F(Files, FullPathsAndCurrentFolder) {
  char current[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof current, current);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(current), std::filesystem::current_path().string());
  // On success the length leaves out the terminator; when the buffer is too small, the result
  // counts it.
  EXPECT_EQ(GetCurrentDirectoryA(2, current), length + 1) << "too small: the size needed";

  struct Case {
    std::string name;
    std::string full;
    const char* filePart;
  };
  // Paths are resolved as text, so the folders named need not exist. Repeated slashes collapse,
  // ".." stops at the root, and a path that ends in a slash keeps it and has no file part.
  const Case cases[] = {
      {"/a/b/../c/./d.txt", "/a/c/d.txt", "d.txt"},
      {"/a//b/", "/a/b/", nullptr},
      {"/..", "/", nullptr},
      {"x.txt", std::filesystem::current_path().string() + "/x.txt", "x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[MAX_PATH];
    LPSTR filePart = nullptr;
    EXPECT_EQ(GetFullPathNameA(c.name.c_str(), sizeof buffer, buffer, &filePart), c.full.size());
    EXPECT_EQ(std::string(buffer), c.full);
    if (c.filePart == nullptr) {
      EXPECT_EQ(filePart, nullptr);
    } else {
      // The file part points into the caller's buffer: for "/a/c/d.txt" it starts at index 5.
      ASSERT_NE(filePart, nullptr);
      EXPECT_STREQ(filePart, c.filePart);
    }
  }
  char tiny[4];
  // The path has 12 characters, and the size needed adds the terminator.
  EXPECT_EQ(GetFullPathNameA("/a/long/name", sizeof tiny, tiny, nullptr), 13u);
}

TEST_F(Files, DiskFreeSpaceAgrees) {
  ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
  ASSERT_TRUE(GetDiskFreeSpaceExA(dir_.c_str(), &freeToCaller, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);
  // File systems may hold back blocks from ordinary users, so the caller's share can be smaller
  // than the total free space.
  EXPECT_LE(freeToCaller.QuadPart, totalFree.QuadPart);
  EXPECT_LE(totalFree.QuadPart, total.QuadPart);
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA(dir_.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
  // Widened before multiplying, so that the product is not computed in 32 bits.
  uint64_t cluster = uint64_t{sectorsPerCluster} * bytesPerSector;
  EXPECT_GT(cluster, 0u);
  // The cluster count has only 32 bits. At its largest value it may no longer be the true count,
  // so the two calls are compared below that only.
  if (totalClusters < 0xFFFFFFFFu) {
    EXPECT_EQ(uint64_t{totalClusters} * cluster, total.QuadPart);
  }
  EXPECT_FALSE(GetDiskFreeSpaceExA(Path("absent/x").c_str(), &freeToCaller, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
