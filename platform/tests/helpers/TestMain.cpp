// The main of every test program. A program holds the tests of one area of a
// module; --corv_test_file=<name> runs those of the source file <name>.cpp,
// as the CTest test of that name does. Every run has TMPDIR set to a fresh
// folder of its own, so what the tests and the programs they start write into
// the temporary folder never meets another test's files, and goes with the run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

constexpr const char kFileFlag[] = "--corv_test_file=";

// Takes the file flag out of the arguments; empty without one.
std::string TakeTestFile(int& argc, char** argv) {
  std::string file;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFileFlag, sizeof kFileFlag - 1) == 0) {
      file = argv[i] + sizeof kFileFlag - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return file;
}

// The filter naming every test of the file; false when one of its names is
// also a test of another file of the program, which the filter would run too.
bool FilterOfFile(const std::string& file, std::string& filter) {
  std::set<std::string> mine;
  std::set<std::string> others;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      const std::string name = std::string(test.test_suite_name()) + "." + test.name();
      (std::filesystem::path(test.file()).stem() == file ? mine : others).insert(name);
    }
  }
  filter.clear();
  for (const std::string& name : mine) {
    if (others.count(name)) {
      std::fprintf(stderr, "%s is a test of %s.cpp and of another file of this program\n", name.c_str(), file.c_str());
      return false;
    }
    filter += (filter.empty() ? "" : ":") + name;
  }
  // A file without tests runs none.
  if (filter.empty()) filter = "-*";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = TakeTestFile(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // A filter given as well (as a death test's own run is) chooses by itself.
  if (!file.empty() && GTEST_FLAG_GET(filter) == "*") {
    std::string filter;
    if (!FilterOfFile(file, filter)) return 1;
    GTEST_FLAG_SET(filter, filter);
  }
  std::string folder = (std::filesystem::temp_directory_path() / "corv-test-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("TMPDIR", folder.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
