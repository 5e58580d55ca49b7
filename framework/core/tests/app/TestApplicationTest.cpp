/*
 * Runs the test application as real child processes and checks how it handles a second start,
 * document windows, dialogs and state kept between runs. An Instance sends one command per line
 * and reads the replies in order from a pipe, so a reply left unread would be taken for the answer
 * to a later command. Processes of one test share a PrivateFolders object, which lets two
 * instances find each other and lets a later run see what an earlier one stored. Window positions
 * come from text reports, and screenshots read with libpng show what was drawn at those positions.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <sstream>
#include <vector>

#include <png.h>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ProgramFolders.h"
#include "platform/window.h"


namespace {

// Folders of this test's own for the programs it starts, so parallel tests
// and a running Corv never meet.
class PrivateFolders {
 public:
  // Only builds the name; the file itself need not exist.
  std::string Path(const char* name) const { return (folders_.Root() / "files" / name).string(); }
  // Instances given the same object get the same folders and therefore meet; two objects would
  // keep their programs apart.
  std::vector<std::string> Environment() const {
    return EnvironmentWith({{"XDG_RUNTIME_DIR", folders_.Folder("runtime")},
                            {"XDG_DATA_HOME", folders_.Folder("data")},
                            {"CORV_REGISTRY_DIR", folders_.Folder("registry")},
                            {"CORV_DISPLAY", "headless"}});
  }

 private:
  ProgramFolders folders_{"corv-app", {"runtime", "data", "registry", "files"}};
};

// Asks /proc for the running executable, so the result does not depend on the working directory.
// readlink adds no terminator and returns -1 on failure, hence the explicit length; a failure
// gives an empty path.
std::filesystem::path ProgramFolder() {
  char self[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return std::filesystem::path(std::string(self, length > 0 ? length : 0)).parent_path();
}

// A file installed beside the test application for as long as it lives.
class InstalledFile {
 public:
  // The unnamed stream is closed at the end of its statement, so the text is in the file before
  // the constructor returns and a program can be started. A file already there under this name is
  // overwritten.
  InstalledFile(const char* name, const std::string& text) : path_(ProgramFolder() / name) {
    std::ofstream(path_) << text;
  }
  ~InstalledFile() {
    // With an error code remove does not throw, which a destructor must not do; a file that is
    // already gone is no problem.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

// The test application beside this test, driven through its standard streams.
class Instance {
 public:
  // One pipe carries commands to the child, the other its replies. If a pipe can't be made, pid_
  // stays -1 and both streams stay null; Tell then does nothing and Line answers "(none)", so a
  // test fails on its first expected line.
  Instance(const PrivateFolders& folders, std::vector<std::string> arguments) {
    const std::string program = (ProgramFolder() / "framework_core_TestApplication").string();
    // argv[0] is by convention the program itself, so it goes before the caller's arguments.
    arguments.insert(arguments.begin(), program);
    std::vector<std::string> environment = folders.Environment();
    std::vector<char*> argv = NullEnded(arguments);
    std::vector<char*> envp = NullEnded(environment);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the read end of one pipe as standard input and the write end of the other as
    // standard output. Its error stream stays that of the test.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // If the child kept the write end of its own input, it would never see the end of that input
    // when the test closes its side.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    // posix_spawn returns an error number, and pid_ is not reliable after a failure, so it is set
    // back to the -1 that Tell and Wait check for.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of these ends. If the test kept the write end of the replies
    // open, Line would block after the child's exit instead of seeing the end of the stream.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = fdopen(toChild[1], "w");
    output_ = fdopen(fromChild[0], "r");
  }
  // Closing its input ends a program that still runs.
  ~Instance() {
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
    // Comes after the input is closed, because waiting on a child that still expects commands
    // would block. It returns at once if the test has already waited.
    Wait();
  }
  void Tell(const char* command) {
    if (!input_ || pid_ <= 0) return;
    std::fprintf(input_, "%s\n", command);
    // A stream on a pipe is buffered; without the flush the command could stay here while the test
    // blocks in Line for its reply.
    std::fflush(input_);
  }
  // Blocks until a whole line arrives or the child closes its output. The end of the stream gives
  // "(none)", which matches no expected reply, so a program that died makes the test fail rather
  // than hang. A line of more than 511 characters would come back in pieces.
  std::string Line() {
    char line[512] = {};
    if (!output_ || !std::fgets(line, sizeof line, output_)) return "(none)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // The exit code.
  int Wait() {
    // A process can be reaped only once, so later calls return the code kept from the first. The
    // result is -1 for a child that never started or that a signal ended.
    if (pid_ <= 0) return exitCode_;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

TEST(TestApplicationTest, ASecondStartHandsItsFileToTheFirstAndEnds) {
  PrivateFolders folders;
  Instance first(folders, {});
  // The second start must wait for this line, otherwise it is open which of the two processes
  // comes first.
  ASSERT_EQ(first.Line(), "running");
  // The space in the path shows that the argument reaches the first instance in one piece. The
  // test never creates the file, as only its name is handed over.
  Instance second(folders, {"/tmp/picture one.png"});
  EXPECT_EQ(second.Line(), "exit 1");
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(first.Line(), "cmdline /tmp/picture one.png");
  first.Tell("quit");
  EXPECT_EQ(first.Line(), "exit 0");
}

TEST(TestApplicationTest, ASecondStartWithoutArgumentsOnlyBringsTheFirstForward) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  // The first is minimised beforehand so that bringing it forward causes a visible change, the
  // "restored" line. No "cmdline" line may come before that, since the second start had no
  // argument.
  first.Tell("minimise");
  ASSERT_EQ(first.Line(), "minimised");
  Instance second(folders, {});
  EXPECT_EQ(second.Line(), "exit 1");
  EXPECT_EQ(first.Line(), "restored");
  first.Tell("quit");
  EXPECT_EQ(first.Line(), "exit 0");
}

TEST(TestApplicationTest, AStartDuringTheFirstsShutdownTakesTheMutexAndRuns) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  // The slow quit stops at "exiting" until "go" arrives. The second process is started in that
  // gap, while the first still exists, and has to report "running" instead of ending with 1 as in
  // the tests above.
  first.Tell("quit-slowly");
  ASSERT_EQ(first.Line(), "exiting");
  Instance second(folders, {"/tmp/late.png"});
  first.Tell("go");
  EXPECT_EQ(first.Line(), "exit 0");
  EXPECT_EQ(second.Line(), "running");
  second.Tell("quit");
  EXPECT_EQ(second.Line(), "exit 0");
}

TEST(TestApplicationTest, AStartAfterTheFirstDiedHoldingTheMutexRunsAsTheOnlyInstance) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  first.Tell("die");
  // Waiting makes sure the first process is gone before the second starts. The 9 is an ordinary
  // exit code; death by a signal would give -1 here.
  EXPECT_EQ(first.Wait(), 9);
  Instance second(folders, {"/tmp/after.png"});
  EXPECT_EQ(second.Line(), "running");
  second.Tell("quit");
  EXPECT_EQ(second.Line(), "exit 0");
}

// The picture the program saved of its desktop.
class DesktopShot {
 public:
  // Reads the whole picture at once. Any failure leaves pixels_ empty, which is what Loaded tests,
  // so callers must check Loaded before they compare colours.
  explicit DesktopShot(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return;
    // Asks libpng to convert whatever the file holds to three bytes per pixel. It has to be set
    // before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGB;
    width_ = static_cast<int>(image.width);
    pixels_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) pixels_.clear();
  }
  bool Loaded() const { return !pixels_.empty(); }
  // As 0xRRGGBB.
  uint32_t At(int x, int y) const {
    // Rows follow each other without padding: with a width of 100, the pixel at x 2, y 1 starts at
    // byte (100 + 2) * 3 = 306. Beyond the buffer the result is 0xFFFFFFFF, which no pixel can
    // give because its top byte is always 0. Only the end of the buffer is checked, so x must stay
    // below the width.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    if (at + 2 >= pixels_.size()) return 0xFFFFFFFF;
    return (uint32_t{pixels_[at]} << 16) | (uint32_t{pixels_[at + 1]} << 8) | pixels_[at + 2];
  }

 private:
  int width_ = 0;
  std::vector<unsigned char> pixels_;
};

// AskReport fills this by position, so the order of the fields matters.
struct ReportedWindow {
  bool active;
  RECT rect;
  std::string title;
};

struct Report {
  RECT client{};
  std::vector<ReportedWindow> windows;
  std::string menu;
  // Returns null if no window has the title. The pointer leads into windows and is lost once the
  // report is assigned anew, so tests copy the rectangle they want to keep.
  const ReportedWindow* Find(const std::string& title) const {
    for (const ReportedWindow& window : windows) {
      if (window.title == title) return &window;
    }
    return nullptr;
  }
};

// Takes the next four numbers as left, top, right and bottom. Numbers that are missing leave
// zeros.
RECT ReadRect(std::istringstream& words) {
  RECT rect{};
  words >> rect.left >> rect.top >> rect.right >> rect.bottom;
  return rect;
}

Report AskReport(Instance& program) {
  program.Tell("report");
  Report report;
  // Reads up to the closing "end". Stopping at "(none)" too keeps the loop from running forever
  // when the program has died; the report then holds only what came before.
  for (std::string line = program.Line(); line != "end" && line != "(none)"; line = program.Line()) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "client") {
      report.client = ReadRect(words);
    } else if (kind == "window") {
      std::string state;
      words >> state;
      // Values in braces are evaluated from left to right, so the rectangle is read after the
      // state and before the title. For "window active 0 0 300 200 Picture1" the words left over
      // are the title, which may contain spaces.
      ReportedWindow window{state == "active", ReadRect(words), ""};
      std::getline(words >> std::ws, window.title);
      report.windows.push_back(window);
    } else if (kind.rfind("menu", 0) == 0) {
      report.menu = line;
    }
  }
  return report;
}

// Injected input is served after messages already posted: ask until it shows.
Report ReportWhen(Instance& program, const std::function<bool(const Report&)>& condition) {
  // Asks again up to 100 times with 20 ms between, so it gives up after a little over two seconds.
  // The last report is returned even if the condition never held, which is why callers assert it
  // again.
  Report report = AskReport(program);
  for (int i = 0; i < 100 && !condition(report); ++i) {
    usleep(20000);
    report = AskReport(program);
  }
  return report;
}

// A caption pixel well right of the title text and left of the buttons.
uint32_t CaptionColor(const DesktopShot& shot, const RECT& window) {
  return shot.At(window.left + (window.right - window.left) * 3 / 5,
                 window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
}

uint32_t CentreColor(const DesktopShot& shot, const RECT& window) {
  return shot.At((window.left + window.right) / 2, (window.top + window.bottom) / 2 + 10);
}

class MdiProgramTest : public ::testing::Test {
 protected:
  // Waits for the "shot" reply before it gives out the path, since the caller opens the file
  // straight away. It uses EXPECT because ASSERT works only in functions that return void.
  std::string Shot(Instance& program, const char* name) {
    const std::string path = folders.Path(name);
    program.Tell(("shot " + path).c_str());
    EXPECT_EQ(program.Line(), "shot");
    return path;
  }
  // Created anew for each test, so no stored answer or recent file passes from one test to
  // another, while all runs inside a test share it.
  PrivateFolders folders;
};

TEST_F(MdiProgramTest, TwoDocumentsCascadeTileAndSwapActivationAndAModifiedOneAsksBeforeItCloses) {
  Instance program(folders, {});
  ASSERT_EQ(program.Line(), "running");
  program.Tell("new red");
  EXPECT_EQ(program.Line(), "opened Picture1");
  program.Tell("new blue");
  EXPECT_EQ(program.Line(), "opened Picture2");
  Report report = AskReport(program);
  ASSERT_EQ(report.windows.size(), 2u);
  // Copied, because report is replaced further down.
  const RECT red = report.Find("Picture1")->rect;
  const RECT blue = report.Find("Picture2")->rect;
  // The second window is offset from the first by one caption button and frame across, and by one
  // caption and frame down.
  EXPECT_EQ(blue.left - red.left, GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(blue.top - red.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
  EXPECT_TRUE(report.Find("Picture2")->active);

  // Window, Tile Vertically, through the menu by keys.
  program.Tell("key alt+w");
  program.Tell("key v");
  report = ReportWhen(program, [](const Report& r) {
    return r.windows.size() == 2 && r.windows[0].rect.top == r.windows[1].rect.top &&
           r.windows[0].rect.left != r.windows[1].rect.left;
  });
  ASSERT_EQ(report.windows.size(), 2u);
  ASSERT_EQ(report.windows[0].rect.top, report.windows[1].rect.top);
  DesktopShot tiled(Shot(program, "tiled.png"));
  ASSERT_TRUE(tiled.Loaded());
  const RECT& area = report.client;
  const int middle = (area.top + area.bottom) / 2;
  // Samples the middle of each half: in an area 800 wide these are 200 and 600 from its left edge.
  // Either order of the colours is accepted, as the test does not fix which window goes left.
  const uint32_t left = tiled.At(area.left + (area.right - area.left) / 4, middle);
  const uint32_t right = tiled.At(area.right - (area.right - area.left) / 4, middle);
  EXPECT_TRUE((left == 0xFF0000 && right == 0x0000FF) || (left == 0x0000FF && right == 0xFF0000))
      << std::hex << left << " " << right;
  const RECT first = report.Find("Picture1")->rect;
  const RECT second = report.Find("Picture2")->rect;
  // Ties each colour to its title, which the check of the two halves leaves open.
  EXPECT_EQ(CentreColor(tiled, first), 0xFF0000u);
  EXPECT_EQ(CentreColor(tiled, second), 0x0000FFu);
  const uint32_t activeCaption = CaptionColor(tiled, report.Find("Picture2")->active ? second : first);
  const uint32_t inactiveCaption = CaptionColor(tiled, report.Find("Picture2")->active ? first : second);
  EXPECT_NE(activeCaption, inactiveCaption);

  // Ctrl+F6 moves the activation, and the caption colours with it.
  const bool blueWasActive = report.Find("Picture2")->active;
  program.Tell("key ctrl+F6");
  report = ReportWhen(program, [&](const Report& r) {
    return r.Find("Picture2") && r.Find("Picture2")->active != blueWasActive;
  });
  ASSERT_NE(report.Find("Picture2")->active, blueWasActive);
  DesktopShot swapped(Shot(program, "swapped.png"));
  ASSERT_TRUE(swapped.Loaded());
  // The windows have not moved, so the rectangles of the tiled report still hold. If the blue
  // window was active, its caption must now have exactly the earlier inactive colour and the red
  // one the earlier active colour.
  EXPECT_EQ(CaptionColor(swapped, blueWasActive ? second : first), inactiveCaption);
  EXPECT_EQ(CaptionColor(swapped, blueWasActive ? first : second), activeCaption);

  // Ctrl+F4 on a modified document asks; No closes it without saving.
  program.Tell("modify");
  EXPECT_EQ(program.Line(), "modified");
  // After the swap the other document is active: if Picture2 was active before, Picture1 is the
  // one now modified and closed.
  const std::string closing = blueWasActive ? "Picture1" : "Picture2";
  program.Tell("key ctrl+F4");
  program.Tell("wait Corvane Test Application");
  EXPECT_EQ(program.Line(), "window Corvane Test Application");
  // The box's second button, No.
  program.Tell("click Corvane Test Application 28005");
  EXPECT_EQ(program.Line(), "closed " + closing);
  report = AskReport(program);
  ASSERT_EQ(report.windows.size(), 1u);
  EXPECT_NE(report.windows[0].title, closing);

  // About opens from the Help menu and closes with its Close button.
  program.Tell("key alt+h");
  program.Tell("key a");
  program.Tell("wait About");
  EXPECT_EQ(program.Line(), "window About");
  program.Tell("click About 1020");
  EXPECT_EQ(program.Line(), "about 1020");
  program.Tell("quit");
  EXPECT_EQ(program.Line(), "exit 0");
  EXPECT_EQ(program.Wait(), 0);
}

// A reply of another kind gives an empty rectangle.
RECT AskRect(Instance& program, const char* caption) {
  program.Tell((std::string("rect ") + caption).c_str());
  std::istringstream words(program.Line());
  std::string kind;
  words >> kind;
  return kind == "rect" ? ReadRect(words) : RECT{};
}

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

TEST_F(MdiProgramTest, AKeyFileShortcutOpensItsDialogAndARememberedQuestionIsNotAskedAgain) {
  // The key file is looked up beside the program unless the registry names a user copy.
  const InstalledFile keys("CorvTest.key", "[KeyboardLayout]\n<F5>=HelpAbout()\n");
  {
    // The block ends this process before the next one starts; otherwise the later start would find
    // a running instance and end with 1.
    Instance program(folders, {});
    ASSERT_EQ(program.Line(), "running");
    // The desktop without any dialog, the reference for both comparisons below.
    DesktopShot before(Shot(program, "before.png"));
    ASSERT_TRUE(before.Loaded());

    // F5 runs the command the key file names, by its key name.
    program.Tell("key F5");
    program.Tell("wait About");
    ASSERT_EQ(program.Line(), "window About");
    const RECT about = AskRect(program, "About");
    DesktopShot withAbout(Shot(program, "about.png"));
    ASSERT_TRUE(withAbout.Loaded());
    const POINT caption{Centre(about).x, about.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    EXPECT_NE(withAbout.At(caption.x, caption.y), before.At(caption.x, caption.y)) << "the dialog shows";
    program.Tell("click About 1020");
    EXPECT_EQ(program.Line(), "about 1020");

    // The first question shows; ticked and answered Yes, it is remembered.
    program.Tell("ask");
    program.Tell("wait Corvane Test Application");
    ASSERT_EQ(program.Line(), "window Corvane Test Application");
    // Has to be asked while the box is open; the rectangle later tells where to look for a box
    // that must not be there.
    const RECT box = AskRect(program, "Corvane Test Application");
    // Ticking sends no reply, so the next line read is the answer that follows the second click.
    program.Tell("click Corvane Test Application 28003");
    program.Tell("click Corvane Test Application 28004");
    EXPECT_EQ(program.Line(), "answer " + std::to_string(IDYES));
    // Nothing is clicked this time, so the answer can only arrive if no box waits for it.
    program.Tell("ask");
    EXPECT_EQ(program.Line(), "answer " + std::to_string(IDYES));
    DesktopShot after(Shot(program, "after.png"));
    ASSERT_TRUE(after.Loaded());
    const POINT middle = Centre(box);
    EXPECT_EQ(after.At(middle.x, middle.y), before.At(middle.x, middle.y)) << "no box once remembered";
    program.Tell("quit");
    EXPECT_EQ(program.Line(), "exit 0");
  }
  // The answer outlives the run.
  Instance next(folders, {});
  ASSERT_EQ(next.Line(), "running");
  next.Tell("ask");
  EXPECT_EQ(next.Line(), "answer " + std::to_string(IDYES));
  next.Tell("quit");
  EXPECT_EQ(next.Line(), "exit 0");
}

TEST_F(MdiProgramTest, FilesOpenedThroughTheOpenDialogAreRecentFilesInTheNextRunToo) {
  const std::string a = folders.Path("a.png");
  const std::string b = folders.Path("b.png");
  // The files stay empty; they only have to exist, and the reply "opened" is checked for the path
  // alone.
  for (const std::string& file : {a, b}) std::fclose(std::fopen(file.c_str(), "w"));
  {
    Instance program(folders, {});
    ASSERT_EQ(program.Line(), "running");
    for (const std::string& file : {a, b}) {
      program.Tell("key alt+f");
      program.Tell("key o");
      program.Tell("wait Open");
      ASSERT_EQ(program.Line(), "window Open");
      program.Tell(("type " + file).c_str());
      program.Tell("key return");
      EXPECT_EQ(program.Line(), "opened " + file);
    }
    const Report report = AskReport(program);
    // The latest file comes first: b was opened after a and so has number 1. The two bars in a row
    // enclose an empty entry before Exit.
    EXPECT_EQ(report.menu, "menu|&New|&Open...|&1 " + b + "|&2 " + a + "||E&xit");
    program.Tell("quit");
    EXPECT_EQ(program.Line(), "exit 0");
  }
  Instance next(folders, {});
  ASSERT_EQ(next.Line(), "running");
  // Read before any file is opened in this run, so the entries must come from the run before.
  EXPECT_EQ(AskReport(next).menu, "menu|&New|&Open...|&1 " + b + "|&2 " + a + "||E&xit");
  // The second item opens the second path.
  next.Tell("key alt+f");
  next.Tell("key 2");
  // Choosing a recent file is reported first and its opening second, so both lines have to be
  // read.
  EXPECT_EQ(next.Line(), "recent " + a);
  EXPECT_EQ(next.Line(), "opened " + a);
  next.Tell("quit");
  EXPECT_EQ(next.Line(), "exit 0");
  EXPECT_EQ(next.Wait(), 0);
}

}  // namespace
