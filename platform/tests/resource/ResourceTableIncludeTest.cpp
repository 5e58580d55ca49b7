/*
 * Checks the include statement of resource tables by running the real compiler, named by
 * CORV_RESOURCE_COMPILER, on small tables written to a temporary folder. A test writes its tables
 * first, then calls Compile, which waits for the compiler and hands back its exit code together
 * with the generated source.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

// A folder of tables for one case, compiled with the real compiler.
class Tables {
 public:
  Tables() {
    // mkdtemp replaces the six X in place, so the path is right only after the call and needs a
    // buffer that can be written to.
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-tables-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    std::filesystem::create_directory(folder_ / "shared");
  }
  ~Tables() {
    // With an error code remove_all doesn't throw, which in a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  // The compiler's exit code, and the generated source in *source.
  int Compile(const std::string& table, std::string* source) {
    const std::string input = (folder_ / table).string();
    const std::string output = (folder_ / "out.cpp").string();
    const std::string devNull = "/dev/null";
    char* argv[] = {const_cast<char*>(CORV_RESOURCE_COMPILER), const_cast<char*>(input.c_str()),
                    const_cast<char*>(output.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the compiler's messages on descriptor 2 to nowhere, since the failing cases provoke
    // them.
    posix_spawn_file_actions_addopen(&actions, 2, devNull.c_str(), O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, CORV_RESOURCE_COMPILER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // The output can be read only once the compiler has ended.
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    source->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path folder_;
};

TEST(ResourceTableIncludeTest, AnIncludedTablesResourcesJoinTheIncludingOne) {
  Tables tables;
  tables.Write("shared/base.res", "string 28001 \"Shared\"\nstring 28002 \"Also shared\"\n");
  tables.Write("program.res", "include \"shared/base.res\"\nstring 5 \"Own\"\n");
  std::string source;
  ASSERT_EQ(tables.Compile("program.res", &source), 0);
  // Three resources, the included ones first.
  EXPECT_NE(source.find("PLATFORM_RESOURCE_TABLE_VERSION, 3,"), std::string::npos);
  // The ids stand in the order of the statements, so 28001 from the included table comes before 5.
  EXPECT_LT(source.find(", 28001, 0}"), source.find(", 5, 0}"));
}

TEST(ResourceTableIncludeTest, ClashingIdsMissingTablesAndCyclesFailTheBuild) {
  struct Case {
    const char* what;
    const char* program;
    const char* shared;
  } cases[] = {
      {"an id listed twice", "include \"shared/base.res\"\nstring 28001 \"Mine\"\n", "string 28001 \"Shared\"\n"},
      {"a missing table", "include \"shared/none.res\"\n", "string 1 \"x\"\n"},
      {"tables including each other", "include \"shared/base.res\"\n", "include \"../program.res\"\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so no table or output is left from the previous one.
    Tables tables;
    tables.Write("program.res", c.program);
    tables.Write("shared/base.res", c.shared);
    std::string source;
    // Wants exactly 1: a compiler that couldn't start or was killed gives -1 and fails the test.
    EXPECT_EQ(tables.Compile("program.res", &source), 1) << c.what;
  }
}

}  // namespace
