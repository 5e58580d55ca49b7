// A user opens files that are not what they seem: pictures whose header
// reads well but whose pixels are cut or undecodable, and a named pipe. Each
// is told by the open path's own box, at once, and the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

constexpr unsigned kF4Key = 115;

std::string Fixture(const char* name) { return std::string(CORV_TEST_DATA_DIR) + "/" + name; }

// The box once one shows, with its text, answered with Enter after the picture.
std::optional<std::string> AnsweredBox(UserSession& user, const std::string& step) {
  std::optional<ListedWindow> box;
  if (!user.WaitUntil([&] { return (box = corvtest::ShownBox(user.Corv())).has_value(); })) return std::nullopt;
  const std::string text = corvtest::BoxText(user.Corv(), *box);
  user.Shot(step);
  user.Key(corvtest::kReturn);
  return text;
}

// A document window of the file's name (the first start also opens the sample).
bool WindowOf(UserSession& user, const std::string& name) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && (window.className == "Doc.Bitmap" || window.className == "Doc.Animation") &&
        window.text.rfind(name, 0) == 0) {
      return true;
    }
  }
  return false;
}

// A box's lines as the window listing gives them.
std::string Listed(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::optional<int> Exit(UserSession& user) {
  user.Chord(corvtest::kAltKey, kF4Key);
  return user.ExitAnswering('N');
}

TEST(HostileFilesScenarioTest, FilesWhosePixelsCannotBeReadAreToldByTheOpenPath) {
  UserSession user("pixels-unreadable");
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  for (const char* name : {"png-idat-truncated.png", "bmp-pixels-truncated.bmp", "gif-lzw-code-size-12.gif"}) {
    SCOPED_TRACE(name);
    const std::string path = user.File(name);
    std::filesystem::copy_file(Fixture(name), path);
    ASSERT_TRUE(user.OpenThroughTheDialog(path));
    const auto text = AnsweredBox(user, std::string("told-") + name);
    ASSERT_TRUE(text) << "no box";
    EXPECT_EQ(*text, "The file " + path + " is not a supported file type, or is corrupt.");
    EXPECT_TRUE(user.Idle());
    EXPECT_FALSE(corvtest::ShownBox(user.Corv())) << "a second box";
    EXPECT_FALSE(WindowOf(user, name)) << "a window of what could not be read";
  }
  EXPECT_EQ(Exit(user), 0);
}

TEST(HostileFilesScenarioTest, ANamedPipeIsRefusedAtOnceFromTheCommandLineAndFromFileOpen) {
  UserSession user("named-pipe");
  const std::string pipe = user.File("waiting.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string told =
      Listed("The file " + pipe + " could not be opened due to the following error:\n\nAccess is denied.");

  // Named on the command line: the start answers its box and the frame comes up.
  ASSERT_TRUE(user.Start({pipe})) << "the start never showed its frame";
  ASSERT_EQ(user.StartBoxes().size(), 1u);
  EXPECT_EQ(user.StartBoxes()[0], told);
  ASSERT_TRUE(user.MoveToolHolderAside());

  // Through File > Open.
  ASSERT_TRUE(user.OpenThroughTheDialog(pipe));
  const auto text = AnsweredBox(user, "pipe-opened");
  ASSERT_TRUE(text) << "no box";
  EXPECT_EQ(*text, told);
  EXPECT_FALSE(WindowOf(user, "waiting.png"));
  EXPECT_EQ(Exit(user), 0);
}

}  // namespace
