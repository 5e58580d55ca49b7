/*
 * Tests the file dialog wrapper at three levels. The first tests call its helpers directly:
 * building the filter list, finding types and splitting the returned name buffer. The DlgFileHook
 * tests send notifications to its hook procedure on top of a small fake dialog that records the
 * replies. The DlgFileRun tests open the platform's dialog in a temporary folder and drive it with
 * scripts, which must be started before Run because Run blocks until the dialog closes.
 */
#include "framework/core/mdi/DlgFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const DlgFile& dialog) {
  std::vector<std::string> names;
  for (const String& name : dialog.GetChosenNames()) names.emplace_back(name.c_str());
  return names;
}

// Counts its own destruction through the pointer, which lets a test see when the dialog gives up a
// tag.
class Tagged : public DlgFileTag {
 public:
  explicit Tagged(int* deleted) : deleted_(deleted) {}
  ~Tagged() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(DlgFileTest, FilterListsEveryTypeThatFits) {
  DlgFile dialog;
  dialog.AddFileType("Bitmap", "*.bmp", nullptr);
  dialog.AddFileType("Everything", "*.*", nullptr);
  // Each type gives a label and a pattern, both ended by a zero, and one more zero closes the
  // list: 15 + 6 + 17 + 4 + 1 = 43. The length is given because the constructor would otherwise
  // stop at the first zero.
  const std::string whole("Bitmap (*.bmp)\0*.bmp\0Everything (*.*)\0*.*\0\0", 43);
  char buffer[64];
  EXPECT_EQ(dialog.BuildFilter(buffer, sizeof buffer), whole.size());
  EXPECT_EQ(std::string(buffer, whole.size()), whole);

  // Room for the first type only: the list ends early, still with two zeros.
  const std::string first("Bitmap (*.bmp)\0*.bmp\0\0", 22);
  // The first type takes 21 bytes and the second label needs 17 more, which passes 30. The type is
  // left out whole, never cut in the middle.
  char small[30];
  EXPECT_EQ(dialog.BuildFilter(small, sizeof small), first.size());
  EXPECT_EQ(std::string(small, first.size()), first);
  // No type fits here, yet the result is still a valid empty list of two zeros.
  char tiny[4];
  EXPECT_EQ(dialog.BuildFilter(tiny, sizeof tiny), 2u);
  EXPECT_EQ(std::string(tiny, 2), std::string(2, '\0'));
}

TEST(DlgFileTest, TypeExtensionsAndPatternLookup) {
  DlgFile dialog;
  int deleted = 0;
  dialog.AddFileType("JPEG", "*.JPG;*.JPEG", new Tagged(&deleted));
  dialog.AddFileType("Everything", "*.*", nullptr);
  dialog.AddFileType("Plain", "README", nullptr);
  dialog.AddFileType("Numbered", "*.p?g", nullptr);
  dialog.AddFileType("PNG", "*.png", new Tagged(&deleted));
  struct Case {
    uint32_t n;
    const char* extension;
  };
  // Types are counted from 1, and 0 answers like the first. Only the first pattern of a type
  // counts, in lower case, so "*.JPG;*.JPEG" gives "jpg". Patterns with a wildcard in the
  // extension or with no extension give an empty text, as does a number past the end.
  for (Case c : {Case{0, "jpg"}, Case{1, "jpg"}, Case{2, ""}, Case{3, ""}, Case{4, ""}, Case{5, "png"}, Case{9, ""}}) {
    String extension("stale");
    dialog.GetTypeExtension(c.n, extension);
    EXPECT_EQ(std::string(extension), c.extension) << c.n;
  }
  EXPECT_EQ(dialog.FindTypeByPattern("*.png"), 5);
  // Part of a type's pattern is enough: this finds "*.JPG;*.JPEG".
  EXPECT_EQ(dialog.FindTypeByPattern("*.JPG"), 1);
  EXPECT_EQ(dialog.FindTypeByPattern("*.jpg"), -1) << "case-sensitive";
  EXPECT_EQ(dialog.FindTypeByPattern("*."), 5) << "the last type that holds it";
  EXPECT_EQ(deleted, 0);
}

TEST(DlgFileTest, TagsGoWithTheirTypes) {
  int deleted = 0;
  {
    // The inner scope destroys the dialog before the count is read; each of the two tags must be
    // gone exactly once.
    DlgFile dialog;
    dialog.AddFileType("PNG", "*.png", new Tagged(&deleted));
    dialog.AddFileType("JPEG", "*.jpg", new Tagged(&deleted));
  }
  EXPECT_EQ(deleted, 2);
}

TEST(DlgFileTest, NamesAreReadOnlyInsideTheBuffer) {
  struct Case {
    const char* what;
    std::string buffer;
    std::vector<std::string> names;
    const char* folder;
  };
  // A single choice is one full path, whose folder is the part before the last slash. Several
  // choices are the folder followed by bare names, each ended by a zero. A name whose zero is not
  // inside the given size is dropped, and if that is the first one, nothing is taken at all.
  const Case cases[] = {
      {"one name", std::string("/home/u/pic.png\0\0", 17), {"/home/u/pic.png"}, "/home/u"},
      {"three in one folder", std::string("/home/u\0a.png\0b.png\0c.png\0\0", 27),
       {"/home/u/a.png", "/home/u/b.png", "/home/u/c.png"}, "/home/u"},
      {"absolute names stand as they are", std::string("/home/u\0a.png\0/tmp/b.png\0\0", 25),
       {"/home/u/a.png", "/tmp/b.png"}, "/home/u"},
      {"a last name without its zero", std::string("/home/u\0a.png\0b.pn", 18), {"/home/u/a.png"}, "/home/u"},
      {"a first name without its zero", std::string("/home/u/pic", 11), {}, ""},
  };
  for (const Case& c : cases) {
    DlgFile dialog;
    // A std::string keeps a zero just past its size, so reading one byte too far would make "b.pn"
    // look complete and fail the test.
    dialog.TakeNames(c.buffer.data(), c.buffer.size());
    EXPECT_EQ(Names(dialog), c.names) << c.what;
    EXPECT_EQ(std::string(dialog.GetFolder()), c.folder) << c.what;
  }
}

// A stand-in for the system dialog: its file-name field is an edit control,
// and it records the CDM_ messages its hook sends.
struct FakeDialog {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until the constructor has stored the object, so messages sent during creation get the
    // default handling.
    auto* self = reinterpret_cast<FakeDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == CDM_SETDEFEXT) {
      self->defaultExtensions.emplace_back(reinterpret_cast<const char*>(lParam));
      return 0;
    }
    if (self != nullptr && message == CDM_SETCONTROLTEXT && wParam == kFileNameControl) {
      SetWindowTextA(GetDlgItem(window, kFileNameControl), reinterpret_cast<const char*>(lParam));
      return 0;
    }
    if (self != nullptr && message == CDM_GETFILEPATH) {
      // Writes no more than the caller's buffer holds but returns the full length with its zero,
      // so the caller can tell when the path was cut.
      std::snprintf(reinterpret_cast<char*>(lParam), wParam, "%s", self->path.c_str());
      return static_cast<LRESULT>(self->path.size() + 1);
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  FakeDialog() {
    // The static initialiser runs once per process, so later fixtures do not register the two
    // classes again.
    static const ATOM registered = [] {
      WNDCLASSA type{};
      type.lpfnWndProc = Proc;
      type.lpszClassName = "DlgFileTestDialog";
      RegisterClassA(&type);
      // The hook keeps its object in GWLP_USERDATA, which a control would use itself.
      type.lpfnWndProc = DefWindowProcA;
      type.lpszClassName = "DlgFileTestHook";
      return RegisterClassA(&type);
    }();
    (void)registered;
    window = CreateWindowExA(0, "DlgFileTestDialog", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // For a child window the menu argument is its control id, which is how GetDlgItem finds this
    // field.
    CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 200, 20, window, HMENU(static_cast<uintptr_t>(kFileNameControl)),
                    nullptr, nullptr);
    // A child of the dialog window, as the hook window of an Explorer-style file dialog is.
    hook = CreateWindowExA(0, "DlgFileTestHook", "", WS_CHILD, 0, 30, 10, 10, window, nullptr, nullptr, nullptr);
  }
  // Destroying the parent takes the edit field and the hook window with it.
  ~FakeDialog() { DestroyWindow(window); }

  std::string FileName() const {
    char text[300] = {};
    GetDlgItemTextA(window, kFileNameControl, text, sizeof text);
    return text;
  }

  HWND window{};
  HWND hook{};
  std::string path;
  std::vector<std::string> defaultExtensions;
};

class DlgFileHook : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_.AddFileType("Bitmap", "*.bmp", nullptr);
    dialog_.AddFileType("PNG", "*.png", nullptr);
    dialog_.AddFileType("Everything", "*.*", nullptr);
    // HookProc is static, so it gets its DlgFile through the custom data of the structure passed
    // with WM_INITDIALOG. That message must come before any notification.
    ofn_.lCustData = reinterpret_cast<LPARAM>(&dialog_);
    DlgFile::HookProc(fake_.hook, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn_));
  }
  UINT_PTR Notify(UINT code) {
    OFNOTIFYA notice{};
    notice.hdr.hwndFrom = fake_.window;
    notice.hdr.code = code;
    notice.lpOFN = &ofn_;
    return DlgFile::HookProc(fake_.hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  }

  // The mode is set by a run; this one is cancelled at once.
  void RunCancelled(int32_t mode) {
    ModalScript script({[] { PressKey(VK_ESCAPE); }});
    script.Start();
    EXPECT_EQ(dialog_.Run(mode, nullptr, -1, 0, 0, nullptr), 0);
    EXPECT_EQ(dialog_.GetMode(), mode);
    DlgFile::HookProc(fake_.hook, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn_));
  }

  TestAppServices services_;
  // Declared before fake_, so it outlives the hook window that keeps a pointer to it.
  DlgFile dialog_;
  OPENFILENAMEA ofn_{};
  FakeDialog fake_;
};

TEST_F(DlgFileHook, TypeChangeReplacesTheNamesExtensionOnly) {
  struct Case {
    const char* name;
    DWORD type;
    const char* changed;
  };
  // Only a dot after the last slash starts an extension, so "v1.2/pic" becomes "v1.2/pic.png" and
  // the folder stays whole. The "*.*" type has no extension to offer, which leaves "pic.". An
  // empty name stays empty.
  for (Case c : {Case{"pic.bmp", 2, "pic.png"}, Case{"pic", 2, "pic.png"}, Case{"v1.2/pic", 2, "v1.2/pic.png"},
                 Case{"v1.2/pic.bmp", 2, "v1.2/pic.png"}, Case{"pic.bmp", 3, "pic."}, Case{"pic", 3, "pic."},
                 Case{"", 2, ""}}) {
    SetDlgItemTextA(fake_.window, kFileNameControl, c.name);
    ofn_.nFilterIndex = c.type;
    fake_.defaultExtensions.clear();
    EXPECT_EQ(Notify(CDN_TYPECHANGE), 1u);
    EXPECT_EQ(fake_.FileName(), c.changed) << c.name;
    EXPECT_EQ(fake_.defaultExtensions, std::vector<std::string>{c.type == 2 ? "png" : ""}) << c.name;
  }
}

TEST_F(DlgFileHook, AWildcardInTheConfirmedNamePicksItsType) {
  struct Case {
    const char* path;
    int32_t mode;
    DWORD filterIndex;
    const char* defaultExtension;
  };
  // A wildcard picks a type only when the whole last part of a full path is that type's pattern:
  // "*.png" does, "a*.png" does not. When several files are opened, any other wildcard sets the
  // index to 0, even "*.*", which is listed. When saving, an unmatched wildcard leaves the index
  // alone.
  for (Case c : {Case{"/home/u/pic.bmp", kOpenSeveral, 1, ""}, Case{"/home/u/*.png", kOpenSeveral, 2, "png"},
                 Case{"/home/u/a*.png", kOpenSeveral, 0, ""},
                 Case{"/home/u/*png", kOpenSeveral, 0, ""}, Case{"/home/u/*.gif", kOpenSeveral, 0, ""},
                 Case{"*.png", kOpenSeveral, 0, ""}, Case{"/home/u/pic*", kOpenSeveral, 0, ""},
                 Case{"/home/u/*.*", kOpenSeveral, 0, ""},
                 Case{"/home/u/pic*", kSaveWithPrompt, 1, ""}, Case{"/home/u/*.png", kSaveWithPrompt, 2, "png"}}) {
    // Setting the mode opens a real dialog, so it is done only when the mode changes; the cases
    // are grouped by mode.
    if (dialog_.GetMode() != c.mode) RunCancelled(c.mode);
    fake_.path = c.path;
    fake_.defaultExtensions.clear();
    // Starting from 1 tells the outcomes apart: 1 is untouched, 0 is cleared and 2 is the PNG
    // type.
    ofn_.nFilterIndex = 1;
    EXPECT_EQ(Notify(CDN_FILEOK), 0u);
    // A nonzero message result would tell the dialog to stay open.
    EXPECT_EQ(GetWindowLongPtrA(fake_.hook, DWLP_MSGRESULT), 0) << "the choice is accepted";
    EXPECT_EQ(ofn_.nFilterIndex, c.filterIndex) << c.path;
    EXPECT_EQ(fake_.defaultExtensions,
              *c.defaultExtension ? std::vector<std::string>{c.defaultExtension} : std::vector<std::string>{})
        << c.path;
  }
}

// The platform's own dialog, driven by a script on the headless desktop.
class DlgFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/corv-dlgfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    char here[4096] = {};
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    // Names typed without a folder are looked up in the current directory, so each test works
    // inside its own. TearDown goes back before deleting it.
    ASSERT_EQ(chdir(root_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(home_.c_str()), 0);
    fs::remove_all(root_);
  }
  static ModalScript::Step Choose(std::string name) {
    // Captures the name by value, since the step runs after Choose has returned.
    return [name] {
      SetDlgItemTextA(GetActiveWindow(), kFileNameControl, name.c_str());
      PressKey(VK_RETURN);
    };
  }

  TestAppServices services_;
  std::string root_;
  std::string home_;
};

TEST_F(DlgFileRun, AnotherTypeChangesTheExtensionOfTheNameNotOfItsDottedFolder) {
  DlgFile dialog;
  dialog.AddFileType("BMP", "*.bmp", nullptr);
  dialog.AddFileType("PNG", "*.png", nullptr);
  struct Case {
    const char* typed;
    const char* expected;
  };
  for (const Case& c : {Case{"v1.2/pic", "v1.2/pic.png"}, Case{"v1.2/pic.bmp", "v1.2/pic.png"}}) {
    std::string shown;
    ModalScript script({[&] { SetDlgItemTextA(GetActiveWindow(), kFileNameControl, c.typed); },
                        [] { SetFocus(GetDlgItem(GetActiveWindow(), kFileTypeControl)); },
                        [] { PressKey(VK_DOWN); },
                        [&] {
                          // The text is copied before Escape is pressed, because the field
                          // disappears with the dialog.
                          char text[260] = {};
                          GetDlgItemTextA(GetActiveWindow(), kFileNameControl, text, sizeof text);
                          shown = text;
                          PressKey(VK_ESCAPE);
                        }});
    script.Start();
    EXPECT_EQ(dialog.Run(kSaveWithoutPrompt, nullptr, -1, 0, 0, nullptr), 0);
    EXPECT_EQ(shown, c.expected);
  }
}

TEST_F(DlgFileRun, ThreeNamesTypedInOneFolderAreThreeChoices) {
  for (const char* name : {"a.png", "b.png", "c.png"}) std::ofstream(root_ + "/" + name) << "x";
  DlgFile dialog;
  dialog.AddFileType("PNG", "*.png", nullptr);
  // The quotes separate the names, so the dialog treats them as three files and not as one long
  // name.
  ModalScript script({Choose("\"a.png\" \"b.png\" \"c.png\"")});
  script.Start();
  ASSERT_EQ(dialog.Run(kOpenSeveral, nullptr, -1, 0, 0, nullptr), 1);
  EXPECT_EQ(Names(dialog), (std::vector<std::string>{root_ + "/a.png", root_ + "/b.png", root_ + "/c.png"}));
  EXPECT_EQ(std::string(dialog.GetFolder()), root_);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(DlgFileRun, OneChoiceAfterALongerInitialNameIsOneName) {
  std::ofstream(root_ + "/a.png") << "x";
  DlgFile dialog;
  dialog.AddFileType("PNG", "*.png", nullptr);
  ModalScript script({Choose("a.png")});
  script.Start();
  ASSERT_EQ(dialog.Run(kOpenSeveral, "a-much-longer-initial-name.png", -1, 0, 0, nullptr), 1);
  // Exactly one name is expected: anything left in the buffer from the initial name would show up
  // as a further choice.
  EXPECT_EQ(Names(dialog), std::vector<std::string>{root_ + "/a.png"});
  EXPECT_EQ(std::string(dialog.GetFolder()), root_);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(DlgFileRun, ANameListTooLongIsToldAndACancelIsNot) {
  // The name has 254 characters; with the 24 of the folder and a slash the path reaches 279, more
  // than the 260 set below.
  const std::string longName = std::string(250, 'n') + ".png";
  std::ofstream(root_ + "/" + longName) << "x";
  services_.settings.fileNameBufferLength = 260;
  DlgFile dialog;
  dialog.AddFileType("PNG", "*.png", nullptr);
  ModalScript tooLong({Choose(longName)});
  tooLong.Start();
  EXPECT_EQ(dialog.Run(kOpenOne, nullptr, -1, 0, 0, nullptr), 0);
  ASSERT_EQ(services_.boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(services_.boxes[0].text.rfind("You have chosen too many files", 0), 0u);
  EXPECT_EQ(services_.boxes[0].boxId, 9u);
  EXPECT_EQ(services_.boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));

  ModalScript cancel({[] { PressKey(VK_ESCAPE); }});
  cancel.Start();
  EXPECT_EQ(dialog.Run(kOpenOne, nullptr, -1, 0, 0, nullptr), 0);
  EXPECT_EQ(services_.boxes.size(), 1u) << "a cancel shows nothing";
}

}  // namespace
