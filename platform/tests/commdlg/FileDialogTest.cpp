/*
 * Runs the open and save dialogs from a table of scripted keys and clicks against a small
 * temporary folder tree. Each case builds a record, starts its script and makes the blocking call.
 * It then checks the result, the error code, the returned buffer, the names the list showed and
 * the working directory. Steps run while the dialog is open and pass what they saw back through
 * the shared variables seen and caption, which are cleared before each case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/commctrl_views.h"
#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

namespace fs = std::filesystem;

// The byte 0xFF cannot occur in UTF-8, so this name has no exact Unicode form. The list shows a
// replacement character instead, while the returned path must keep the original byte.
const char kNotUtf8[] = "bad\xff.bmp";
const char kFilter[] = "Bitmaps (*.bmp)\0*.bmp\0PNG files (*.png)\0*.png\0All files\0*.*\0";

HWND Dialog() { return GetActiveWindow(); }
HWND Item(int id) { return GetDlgItem(Dialog(), id); }

// Reads the text from the list control, so these are names as displayed: a folder carries a slash,
// and an undecodable byte appears as a replacement character.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  HWND list = Item(kFileListControl);
  auto count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[260] = "";
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    names.emplace_back(text);
  }
  return names;
}

int ListedIndex(const std::string& shown) {
  std::vector<std::string> names = ListedNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == shown) return static_cast<int>(i);
  }
  return -1;
}

// Clicks the middle of a listed item's label, with Control held when asked.
void ClickListed(const std::string& shown, bool control = false) {
  HWND list = Item(kFileListControl);
  // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the whole
  // rectangle with the bounds, so the code has to be set again before each call.
  RECT rect{LVIR_LABEL, 0, 0, 0};
  int index = ListedIndex(shown);
  ASSERT_GE(index, 0) << shown;
  SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  // Four pixels into the label is enough to hit even a very short name.
  POINT point{rect.left + 4, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &point);
  if (control) InjectKey(VK_CONTROL, true);
  // Far apart in time, so two clicks never pair into a double click.
  static DWORD time = 1000;
  // The variable is static, so the time keeps growing over all cases: 6000 for the first click,
  // 11000 for the second.
  time += 5000;
  ClickAt(point.x, point.y, time);
  // Control must be let go here, or the Enter that follows would arrive as a Control combination.
  if (control) InjectKey(VK_CONTROL, false);
}

std::string CurrentFolder() {
  char buffer[4096] = "";
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corv-filedialog-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root = pattern;
    // The names cover the rules under test: an extension in capitals, a second type, a leading dot
    // that hides a file and a name that is not UTF-8.
    for (const char* name : {"a.BMP", "b.png", ".hidden", kNotUtf8}) std::ofstream(root + "/" + name) << "x";
    fs::create_directory(root + "/sub");
    std::ofstream(root + "/sub/c.bmp") << "x";
    // The link points to itself, so resolving it can never succeed.
    ASSERT_EQ(symlink("loop", (root + "/loop").c_str()), 0);
    home = CurrentFolder();
    std::memset(file, 0, sizeof file);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(home.c_str()), 0);
    fs::remove_all(root);
  }
  // A case may claim fewer characters than the 1024 that file really has, which tests the size
  // limit without risking an overrun.
  OPENFILENAMEA Record(DWORD flags, DWORD size = MAX_PATH) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = size;
    ofn.lpstrInitialDir = root.c_str();
    ofn.Flags = flags | OFN_EXPLORER;
    return ofn;
  }
  std::string root;
  std::string home;
  char file[1024];
};

TEST_F(FileDialog, KeysAndClicksChooseFiles) {
  struct Case {
    const char* what;
    bool save;
    DWORD flags;
    DWORD bufferSize;
    const char* defaultExtension;
    std::deque<ModalScript::Step> steps;
    BOOL result;
    std::string chosen;  // relative to the tree, several names joined by zeros
    DWORD error;
    std::vector<std::string> seen;  // what the list showed when the steps looked
    std::string caption;            // of the message box the steps answered
  };
  // The form in which kNotUtf8 is listed: EF BF BD is the UTF-8 encoding of the replacement
  // character U+FFFD.
  const std::string mark = "bad\xEF\xBF\xBD.bmp";
  std::vector<std::string> seen;
  std::string caption;
  // These helpers build steps that run later, inside the dialog. They copy only the pointer, so
  // the text must outlive the script; literals do, and so does mark.
  auto type = [](const char* text) { return [text] { InjectText(text); }; };
  auto press = [](UINT key) { return [key] { PressKey(key); }; };
  auto look = [&seen] { return [&seen] { seen = ListedNames(); }; };
  // Notes the caption of the message box on the screen and answers its default button.
  auto answerBox = [&caption] {
    return [&caption] {
      char text[64] = "";
      GetWindowTextA(GetActiveWindow(), text, sizeof text);
      caption = text;
      PressKey(VK_RETURN);
    };
  };
  auto click = [](const char* shown, bool control = false) {
    return [shown, control] { ClickListed(shown, control); };
  };
  // With several files the buffer holds the folder, a zero, each name with its zero and one more
  // zero. The explicit length of 14 keeps those zeros, since building the string from the literal
  // alone would stop at the first one.
  Case cases[] = {
      {"the pattern matches ignoring case, hidden names stay out",
       false, 0, MAX_PATH, nullptr, {look(), press(VK_ESCAPE)}, FALSE, "", 0, {"sub/", "a.BMP", mark}, ""},
      {"a typed folder opens, Backspace goes back up",
       false, 0, MAX_PATH, nullptr,
       {type("sub"), press(VK_RETURN), [&seen] { seen = ListedNames(); }, [] { SetFocus(Item(kFileListControl)); },
        press(VK_BACK), [&seen] {
          // The prefix marks names read after Backspace, so one list can hold the view of the
          // subfolder and then the view of its parent.
          for (const std::string& name : ListedNames()) seen.push_back("up:" + name);
        },
        press(VK_ESCAPE)},
       FALSE, "", 0, {"c.bmp", "up:sub/", "up:a.BMP", "up:" + mark}, ""},
      {"a typed pattern refilters and keeps the dialog open",
       false, 0, MAX_PATH, nullptr, {type("*.png"), press(VK_RETURN), look(), press(VK_ESCAPE)},
       FALSE, "", 0, {"sub/", "b.png"}, ""},
      {"Control-click chooses several files",
       false, OFN_ALLOWMULTISELECT, MAX_PATH, nullptr,
       {type("*.*"), press(VK_RETURN), click("a.BMP"), click("b.png", true), press(VK_RETURN)},
       TRUE, std::string("\0a.BMP\0b.png\0\0", 14), 0, {}, ""},
      {"a click and Enter choose one file and make its folder current",
       false, OFN_FILEMUSTEXIST, MAX_PATH, nullptr, {click("a.BMP"), press(VK_RETURN)}, TRUE, "/a.BMP", 0, {}, ""},
      {"a name that is not UTF-8 comes back byte for byte",
       false, 0, MAX_PATH, nullptr, {click(mark.c_str()), press(VK_RETURN)}, TRUE, std::string("/") + kNotUtf8,
       0, {}, ""},
      {"a buffer too small for the name",
       false, 0, 10, nullptr, {click("a.BMP"), press(VK_RETURN)}, FALSE, "", FNERR_BUFFERTOOSMALL, {}, ""},
      {"the default extension goes on a typed name",
       true, 0, MAX_PATH, "png", {type("new"), press(VK_RETURN)}, TRUE, "/new.png", 0, {}, ""},
      {"a replace is asked first",
       true, OFN_OVERWRITEPROMPT, MAX_PATH, nullptr,
       {type("b.png"), press(VK_RETURN),
        answerBox()},
       TRUE, "/b.png", 0, {}, "Save As"},
      {"a link loop is named in a message and the dialog stays",
       false, 0, MAX_PATH, nullptr,
       {type("loop"), press(VK_RETURN),
        answerBox(),
        press(VK_ESCAPE)},
       FALSE, "", 0, {}, "Open"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    caption.clear();
    std::memset(file, 0, sizeof file);
    // An accepted case leaves the working directory in the temporary tree. Going home first lets
    // the checks below tell a dialog that moved it from one that did not.
    ASSERT_EQ(chdir(home.c_str()), 0);
    OPENFILENAMEA ofn = Record(c.flags, c.bufferSize);
    ofn.lpstrDefExt = c.defaultExtension;
    ModalScript script(c.steps);
    script.Start();
    BOOL result = c.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // Steps left over would mean that the dialog closed earlier than the script expected.
    EXPECT_EQ(script.Remaining(), 0u);
    if (c.result) {
      std::string expected = root + c.chosen;
      // Takes as many bytes as expected instead of stopping at the first zero, so the zeros
      // between several names are compared as well.
      EXPECT_EQ(std::string(file, expected.size()), expected);
      EXPECT_EQ(CurrentFolder(), root);
    } else {
      // A cancelled or failed dialog must put the working directory back, even when the user moved
      // through folders meanwhile.
      EXPECT_EQ(CurrentFolder(), home);
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(caption, c.caption);
    if (c.error == FNERR_BUFFERTOOSMALL) {
      WORD needed = 0;
      // When the buffer is too small, its first two bytes hold the needed size as a number and not
      // text.
      std::memcpy(&needed, file, sizeof needed);
      // sizeof counts the terminating zero, so the name adds 7. With a root of 27 characters the
      // dialog must ask for 34, well over the 10 it was given.
      EXPECT_EQ(needed, root.size() + sizeof "/a.BMP");
    }
  }
}

}  // namespace
