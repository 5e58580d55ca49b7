/*
 * Exercises the open and save file dialogs from the filter list to the path, plug-in and registry
 * values they leave behind. The simpler tests work with an empty catalogue or none, while the
 * server tests load the real filters to check which type is preselected and which one is chosen.
 * Dialogs that block are driven by a script that must be started before the call that opens them.
 * A temporary registry and a temporary folder hold what the tests write, and tests seed or read
 * the stored values directly to see what one dialog passes on to the next.
 */
#include "app/dialogs/files/DocFileDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/files/FileCommands.h"
#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/files/PluginSaveOptions.h"
#include "app/preferences/FrameSettings.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "platform/com.h"
#include "platform/listcontrols.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/contract/PluginCategory.h"

namespace fs = std::filesystem;

namespace {

// Ends in a backslash because the helpers append the dialog's own key name directly.
constexpr char kDialogsKey[] = "Software\\Harrowmere\\CorvTest\\Dialogs\\";

struct StoredValue {
  bool found = false;
  DWORD type = 0;
  std::string bytes;
};

// Keeps found apart from bytes, so a caller can tell a missing value from one that is stored but
// empty.
StoredValue Stored(const std::string& key, const char* name) {
  StoredValue value;
  HKEY opened{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (kDialogsKey + key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return value;
  }
  char buffer[600] = {};
  DWORD size = sizeof buffer;
  value.found = RegQueryValueExA(opened, name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size) ==
                ERROR_SUCCESS;
  // After a failed query size may hold the length that was needed, not what was read, so the bytes
  // are taken only on success.
  value.bytes.assign(buffer, value.found ? size : 0);
  RegCloseKey(opened);
  return value;
}

// Writes exactly the given bytes and adds no terminating zero. Callers append one themselves where
// a case needs it, which lets them test strings stored with and without it.
void Store(const std::string& key, const char* name, DWORD type, const std::string& bytes) {
  HKEY created{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (kDialogsKey + key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &created, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(created, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  RegCloseKey(created);
}

// The filter list the dialog would show, one "name (pattern)" a type.
std::vector<std::string> ShownTypes(const DlgFile& dialog) {
  char buffer[4096];
  const size_t used = dialog.BuildFilter(buffer, sizeof buffer);
  std::vector<std::string> shown;
  // The buffer is a run of zero-terminated pairs, a shown name and then its pattern, closed by an
  // empty string. For "PNG (*.png)", "*.png", "" the loop keeps the first, skips the second and
  // stops at the third.
  for (size_t at = 0; at + 1 < used && buffer[at] != '\0';) {
    shown.emplace_back(buffer + at);
    // Steps past the name here and past its pattern on the next line, so at lands on a name again.
    at += std::strlen(buffer + at) + 1;
    at += std::strlen(buffer + at) + 1;
  }
  return shown;
}

HWND Dialog() { return GetActiveWindow(); }

// A control of the system dialog's child template.
HWND TemplateItem(int id) {
  // GetDlgItem searches direct children only, and the template is itself a child of the dialog, so
  // its controls lie one level further down.
  for (HWND child = GetWindow(Dialog(), GW_CHILD); child != HWND{}; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HWND item = GetDlgItem(child, id)) return item;
  }
  return HWND{};
}

void ClickItem(HWND item) {
  RECT rect{};
  GetWindowRect(item, &rect);
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array, because mkdtemp puts the name it made in place of the X
    // characters.
    char pattern[] = "/tmp/corv-docfiledlg-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root_ = pattern;
    std::ofstream(root_ + "/a.png") << "x";
    // The working directory is noted so that TearDown can go back to it before deleting root_; the
    // process is then not left in a folder that no longer exists.
    char buffer[4096] = "";
    ASSERT_TRUE(getcwd(buffer, sizeof buffer));
    home_ = buffer;
    // Switches on remembering the folder, which the tests of the LastPath value depend on.
    settings_.DlgFile_RememberLastPath = 1;
  }
  void TearDown() override {
    ASSERT_EQ(chdir(home_.c_str()), 0);
    fs::remove_all(root_);
  }

  // Types the path into the name field and confirms.
  ModalScript Choose(const std::string& path) {
    // The path is captured by value because the script is returned and runs after the argument may
    // be gone.
    return ModalScript({[path] { InjectText(path.c_str()); }, [] { PressKey(VK_RETURN); }});
  }

  // Members are built in this order and destroyed in reverse, so the temporary registry is in
  // place before the services and settings and outlives them.
  TemporaryRegistry registry_;
  TestAppServices services_;
  FrameSettings settings_;
  std::string root_;
  std::string home_;
};

TEST_F(FileDialogs, OpenWithoutPlugInsOffersOnlyAllTypesAndRemembersTheFolder) {
  PluginCatalog catalog;
  DocFileDlg listed(&catalog, nullptr);
  // Zero is the position of the entry for all types, the one left when the catalogue holds no
  // filters.
  EXPECT_EQ(AddOpenTypes(listed, catalog, PluginCatalog::kNotFound, 7), 0u);
  EXPECT_EQ(ShownTypes(listed), std::vector<std::string>{"All supported file types ()"});

  ModalScript script = Choose(root_ + "/a.png");
  script.Start();
  std::vector<String> paths;
  ASSERT_EQ(ChooseFilesToOpen(catalog, paths), kStatusOk);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(std::string(paths[0]), root_ + "/a.png");
  const StoredValue clsid = Stored("DlgFile", "ClsId");
  EXPECT_TRUE(clsid.found);
  EXPECT_EQ(clsid.type, static_cast<DWORD>(REG_SZ));
  // An empty class string is still written with its terminator, so the value is one zero byte long
  // and not empty. It records that all types were selected.
  EXPECT_EQ(clsid.bytes, std::string(1, '\0'));
  // The folder is stored without its terminating zero.
  const StoredValue folder = Stored("DlgFile0", "LastPath");
  EXPECT_EQ(folder.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(folder.bytes, root_);
}

// Each case is written to the registry and read back through a fresh dialog, so no folder carries
// over from the case before. A rejected value leaves the folder empty.
TEST_F(FileDialogs, LastPathIsUsedOnlyWhenItNamesAFolder) {
  struct Case {
    const char* what;
    DWORD type;
    std::string bytes;
    bool used;
  };
  const std::string file = root_ + "/a.png";
  const Case cases[] = {
      {"a folder without its zero", REG_SZ, root_, true},
      {"a folder with its zero", REG_SZ, root_ + std::string(1, '\0'), true},
      {"a file", REG_SZ, file, false},
      {"another type", REG_BINARY, root_, false},
      {"over-long", REG_SZ, root_ + "/" + std::string(300, 'x'), false},
  };
  for (const Case& c : cases) {
    Store("DlgFile0", "LastPath", c.type, c.bytes);
    DocFileDlg dialog(nullptr, nullptr);
    dialog.LoadLastPath(DocFileDlg::kOpenKind);
    EXPECT_EQ(std::string(dialog.GetFolder()), c.used ? root_ : "") << c.what;
  }
  settings_.DlgFile_RememberLastPath = 0;
  DocFileDlg dialog(nullptr, nullptr);
  dialog.LoadLastPath(DocFileDlg::kOpenKind);
  EXPECT_EQ(std::string(dialog.GetFolder()), "") << "not remembered";
}

// The extension is what follows the last dot of the file name, in the case it was written. A dot
// in a folder name does not count, as "/a.b/photo" shows, and a trailing dot gives an empty
// extension. Matching "PNG" to the "png" type is left to AddSaveTypes.
TEST_F(FileDialogs, ExtensionsMatchIgnoringCase) {
  struct Case {
    const char* path;
    const char* extension;
  };
  for (Case c : {Case{"/a/photo.PNG", "PNG"}, Case{"/a.b/photo", ""}, Case{"photo.", ""}, Case{"", ""},
                 Case{"/x/y.tar.gz", "gz"}}) {
    EXPECT_EQ(std::string(PathExtension(c.path)), c.extension) << c.path;
  }
}

// The real plug-in server's filters.
class ServerFileDialogs : public FileDialogs {
 protected:
  // The order matters: the base sets up the folder and settings, COM has to be running before the
  // plug-in server is loaded, and the filters can be looked up by name only once the catalogue is
  // filled.
  void SetUp() override {
    FileDialogs::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
    ASSERT_EQ(catalog_.FindByName(&pngImport_, "PAVIX.PNGImport", kCategoryImport), kStatusOk);
    ASSERT_EQ(catalog_.FindByName(&pngExport_, "PAVIX.PNGExport", kCategoryExport), kStatusOk);
    ASSERT_EQ(catalog_.FindByName(&bmpExport_, "PAVIX.BMPExport", kCategoryExport), kStatusOk);
  }
  // Undoes SetUp in reverse. The catalogue is shut down while COM is still initialised, because
  // plug-in objects must not be released after CoUninitialize.
  void TearDown() override {
    catalog_.Shutdown();
    CoUninitialize();
    FileDialogs::TearDown();
  }
  std::string ClsidOf(int32_t index) {
    String text;
    EXPECT_EQ(catalog_.ClsidString(index, text), kStatusOk);
    return std::string(text);
  }

  // A never-saved picture named after the path.
  static SaveSource Picture(const char* path) {
    SaveSource source;
    // The same document kind that the tests pass to AddSaveTypes and that the scripted sheet
    // expects to receive.
    source.docKind = 1;
    source.path = path;
    return source;
  }

  PluginCatalog catalog_;
  // Catalogue indexes filled in by SetUp; -1 stands for a filter not found yet.
  int32_t pngImport_ = -1;
  int32_t pngExport_ = -1;
  int32_t bmpExport_ = -1;
};

TEST_F(ServerFileDialogs, OpenPreselectsTheRememberedTypeAndStoresTheChosenOne) {
  DocFileDlg listed(&catalog_, nullptr);
  const uint32_t png = AddOpenTypes(listed, catalog_, pngImport_, 7);
  // Position 0 is the joined entry, so a remembered filter has to come out above it. The same
  // number then serves as an index into the shown list.
  ASSERT_GT(png, 0u);
  const std::vector<std::string> shown = ShownTypes(listed);
  ASSERT_GT(shown.size(), png);
  EXPECT_NE(shown[0].find("*.png"), std::string::npos) << "the first entry joins every pattern";
  EXPECT_NE(shown[png].find("(*.png)"), std::string::npos) << shown[png];
  DocFileDlg unknown(&catalog_, nullptr);
  EXPECT_EQ(AddOpenTypes(unknown, catalog_, PluginCatalog::kNotFound, 7), 0u);

  struct Case {
    const char* what;
    std::string stored;
    std::string kept;
  };
  const Case cases[] = {
      {"the PNG type stays chosen", ClsidOf(pngImport_), ClsidOf(pngImport_)},
      {"an unknown class preselects all types", "{00000000-0000-0000-0000-000000000001}", ""},
      {"empty preselects all types", "", ""},
  };
  for (const Case& c : cases) {
    // Seeds the value as the dialog itself writes it, terminator included.
    Store("DlgFile", "ClsId", REG_SZ, c.stored + std::string(1, '\0'));
    ModalScript script = Choose(root_ + "/a.png");
    script.Start();
    std::vector<String> paths;
    ASSERT_EQ(ChooseFilesToOpen(catalog_, paths), kStatusOk) << c.what;
    // The script never touches the type list, so the class stored on closing is the one that was
    // preselected. An unknown class is therefore replaced by an empty string, not kept.
    EXPECT_EQ(Stored("DlgFile", "ClsId").bytes, c.kept + std::string(1, '\0')) << c.what;
  }
}

TEST_F(ServerFileDialogs, SaveAsPreselectsTheDocumentsTypeIgnoringCase) {
  struct Case {
    const char* path;
    bool matched;
    int32_t plugin;
    const char* typeExtension;  // of the preselected type
  };
  const Case cases[] = {{"/a/photo.PNG", true, pngExport_, "png"},
                        {"/a/photo.png", true, pngExport_, "png"},
                        {"/a/photo.Bmp", true, bmpExport_, "bmp"},
                        {"/a/photo.xyz", false, -1, nullptr},
                        {"", false, -1, nullptr}};
  for (const Case& c : cases) {
    DocFileDlg dialog(&catalog_, nullptr);
    // The document's extension decides the preselected type, here in three spellings of known
    // extensions, one unknown one and an empty one.
    const SaveTypes types = AddSaveTypes(dialog, catalog_, 1, PathExtension(c.path));
    ASSERT_GT(types.count, 1u);
    EXPECT_EQ(types.matched, c.matched) << c.path;
    // Without a match the first type is preselected. The plugin and extension fields of such a
    // case are placeholders and are not compared.
    if (!c.matched) {
      EXPECT_EQ(types.preselected, 0u) << c.path;
      continue;
    }
    EXPECT_EQ(types.plugin, c.plugin) << c.path;
    String extension;
    // Preselected counts from 0 while GetTypeExtension counts from 1, so the first type,
    // preselected 0, is asked for as 1.
    dialog.GetTypeExtension(types.preselected + 1, extension);
    EXPECT_EQ(std::string(extension), c.typeExtension) << c.path;
  }
}

// The Options sheet as a script: it names a plug-in and says whether it
// changed the start values.
class ScriptedOptions : public SaveOptionsSheet {
 public:
  // Stands in for the user's work in the sheet: it notes the plug-in it was opened for, answers
  // with nextPlugin and returns 1 for a confirmed sheet. A script step must set nextPlugin before
  // it clicks the Options button.
  int Run(HWND owner, int32_t docKind, int32_t pluginIndex, DocData*, const FrameLayerSelection&,
          Outcome& outcome) override {
    runs.push_back(pluginIndex);
    EXPECT_NE(owner, HWND{});
    EXPECT_EQ(docKind, 1);
    outcome.pluginName = nextPlugin;
    outcome.paramsChanged = false;
    return 1;
  }
  std::vector<int32_t> runs;
  String nextPlugin;
};

TEST_F(ServerFileDialogs, OptionsThatSwitchThePlugInReopenTheDialogOnItsType) {
  ScriptedOptions options;
  SaveServices services{&catalog_, &options, nullptr};
  const SaveSource source = Picture("/a/photo.PNG");
  std::vector<ParameterSet> sets;
  ASSERT_EQ(catalog_.CopyAllStartParams(sets), kStatusOk);
  const std::string target = root_ + "/saved";
  // The steps share options by reference, so each click can be given its own answer. The empty
  // step after the switch gives the reopened dialog a turn before the path is typed.
  ModalScript script({
      // Confirming the sheet on the same plug-in leaves the dialog open.
      [&] {
        options.nextPlugin = "PAVIX.PNGExport";
        ClickItem(TemplateItem(DocFileDlg::kOptionsButton));
      },
      // Switching to BMP closes it and opens it again.
      [&] {
        options.nextPlugin = "PAVIX.BMPExport";
        ClickItem(TemplateItem(DocFileDlg::kOptionsButton));
      },
      [] {},
      [&] { InjectText(target.c_str()); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  String path;
  int32_t plugin = -1;
  ASSERT_EQ(ChooseSaveTarget(services, &source, sets, path, plugin), kStatusOk);
  // Both runs start from PNG: the first confirmed the same plug-in, and the second is the one that
  // asked for BMP. The switch shows only in the plug-in returned below.
  EXPECT_EQ(options.runs, (std::vector<int32_t>{pngExport_, pngExport_}));
  EXPECT_EQ(plugin, bmpExport_);
  // The path was typed without an extension, so the ending can only come from the selected type.
  EXPECT_EQ(std::string(path), target + ".bmp") << "the reopened dialog's type gives the extension";
  EXPECT_EQ(sets.size(), static_cast<size_t>(catalog_.count()));
  // Saving remembers its folder under its own key, DlgFile2, apart from the DlgFile0 key used for
  // opening.
  EXPECT_EQ(Stored("DlgFile2", "LastPath").bytes, root_);
}

// The first window below root, at any depth, whose text is the given one.
HWND FindByText(HWND root, const char* text) {
  // The callback is a plain function and cannot capture, so the wanted text and the result travel
  // through the LPARAM in this structure.
  struct Search {
    const char* text;
    HWND found;
  } search{text, HWND{}};
  EnumChildWindows(
      root,
      [](HWND child, LPARAM data) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(data);
        // Holds 63 characters and the zero. A longer window text is cut off and would not match
        // its full wording.
        char shown[64] = {};
        GetWindowTextA(child, shown, sizeof shown);
        if (std::strcmp(shown, wanted->text) != 0) return TRUE;
        wanted->found = child;
        // Returning FALSE ends the enumeration, which keeps the first match from being overwritten
        // by a later one.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The sheet's type chosen as a user does: the item, then the change notice.
void ChooseSheetType(HWND sheet, int32_t plugin) {
  const HWND combo = GetDlgItem(sheet, 1249);
  const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    // The plug-in index is read from the item data, so the search does not depend on the order in
    // which the list shows its types.
    if (static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)) != plugin) continue;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    // CB_SETCURSEL does not notify the parent, so the change notice is sent by hand; without it
    // the sheet would not learn of the new type.
    SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(1249, CBN_SELCHANGE), static_cast<LPARAM>(combo.raw()));
    return;
  }
  // Reached when no item carries the plug-in. The failure is recorded, but the calling step goes
  // on.
  ADD_FAILURE() << "the sheet does not list the plug-in";
}

TEST_F(ServerFileDialogs, TheSaveOptionsSheetSwitchesTheTypeAndItsValuesReachTheCatalogue) {
  int32_t jpgExport = -1;
  ASSERT_EQ(catalog_.FindByName(&jpgExport, "PAVIX.JPGExport", kCategoryExport), kStatusOk);
  TestStatusBar statusBar;
  TestQuestions questions;
  ProgressHost host;
  ProgressManager progress(statusBar, questions, host.window);
  // Uses the real options sheet in place of the scripted one. It works with the catalogue and
  // progress objects declared above it, which therefore live longer.
  PluginSaveOptions options(catalog_, progress);
  SaveServices services{&catalog_, &options, nullptr};
  const SaveSource source = Picture("/a/photo.png");
  std::vector<ParameterSet> sets;
  ASSERT_EQ(catalog_.CopyAllStartParams(sets), kStatusOk);
  const std::string target = root_ + "/saved";
  // Set by the second step and used by the two after it, so they address the sheet directly.
  HWND sheet{};
  ModalScript script({
      [&] { ClickItem(TemplateItem(DocFileDlg::kOptionsButton)); },
      [&] {
        sheet = GetActiveWindow();
        ChooseSheetType(sheet, jpgExport);
      },
      [&] {
        // The check box is looked up by its text at any depth, because it sits on a page inside
        // the sheet. Finding it also shows that the page followed the change of type.
        const HWND progressive = FindByText(sheet, "Progressive");
        ASSERT_NE(progressive, HWND{}) << "the JPEG page is not shown";
        ClickItem(progressive);
      },
      [&] { ClickItem(GetDlgItem(sheet, IDOK)); },
      // The dialog closes and opens again on the JPEG type.
      [] {},
      [&] { InjectText(target.c_str()); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  String path;
  int32_t plugin = -1;
  ASSERT_EQ(ChooseSaveTarget(services, &source, sets, path, plugin), kStatusOk);
  // Shows that the script ran to its end, and that the dialogs did not close before the last key
  // press.
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(plugin, jpgExport);
  EXPECT_EQ(std::string(path), target + ".jpg");
  // What the save takes: the catalogue's values of the chosen filter, and
  // the same in the sets the caller puts back.
  ParameterSet current;
  ASSERT_EQ(catalog_.CurrentParams(jpgExport, nullptr, current), kStatusOk);
  ASSERT_EQ(sets.size(), static_cast<size_t>(catalog_.count()));
  const ParameterSet& kept = sets[static_cast<size_t>(jpgExport)];
  // The JPEG filter's own values follow the eight colour values: quality, then progressive.
  constexpr int32_t kProgressive = 9;
  // The colour values take indexes 0 to 7 and quality takes 8, which puts progressive at 9. The
  // set must therefore hold at least ten values before it is indexed.
  ASSERT_GT(current.count(), kProgressive);
  ASSERT_EQ(kept.count(), current.count());
  EXPECT_EQ(current.values()[kProgressive].i.value, 1);
  EXPECT_EQ(kept.values()[kProgressive].i.value, 1);
}

// Save As starts from the document's own options (a progressive JPEG stays
// progressive) and leaves the catalogue's start values as they were,
// confirmed or cancelled.
TEST_F(ServerFileDialogs, SaveAsSavesWithTheDocumentsOptionsAndPutsTheStartValuesBack) {
  constexpr int32_t kProgressive = 9;
  int32_t jpgImport = -1;
  int32_t jpgExport = -1;
  ASSERT_EQ(catalog_.FindByName(&jpgImport, "PAVIX.JPGImport", kCategoryImport), kStatusOk);
  ASSERT_EQ(catalog_.FindByName(&jpgExport, "PAVIX.JPGExport", kCategoryExport), kStatusOk);
  // Declared before source, so it is destroyed after the document data that was created with it.
  BufferManager manager;
  SaveSource source = Picture("/a/photo.jpg");
  source.data = RefPtr<DocData>(new DocData(manager));
  source.data->SetSourcePlugin(jpgImport);
  // Starts from the catalogue's current export values and then sets progressive in the document's
  // copy. The catalogue is not given that change, so a progressive save can be traced to the
  // document.
  ASSERT_EQ(catalog_.CurrentParams(jpgExport, nullptr, source.data->FileParams()), kStatusOk);
  ASSERT_GT(source.data->FileParams().count(), kProgressive);
  source.data->FileParams().values()[kProgressive].i.value = 1;
  std::vector<ParameterSet> before;
  ASSERT_EQ(catalog_.CopyAllStartParams(before), kStatusOk);
  // Compares a new copy of the start values with the one taken before any dialog ran, entry by
  // entry. A failed ASSERT leaves this lambda and not the test.
  const auto startValuesKept = [&] {
    std::vector<ParameterSet> after;
    ASSERT_EQ(catalog_.CopyAllStartParams(after), kStatusOk);
    ASSERT_EQ(after.size(), before.size());
    for (size_t n = 0; n < after.size(); ++n) {
      ASSERT_EQ(after[n].count(), before[n].count()) << "entry " << n;
      for (int32_t v = 0; v < after[n].count(); ++v) {
        EXPECT_EQ(after[n].values()[v].i.value, before[n].values()[v].i.value) << "entry " << n << " value " << v;
      }
    }
  };
  // No options sheet is supplied, because neither script presses the Options button.
  SaveServices services{&catalog_, nullptr, nullptr};
  const std::string target = root_ + "/kept";

  ModalScript confirm = Choose(target);
  confirm.Start();
  String path;
  int32_t plugin = -1;
  ParameterSet options;
  ASSERT_EQ(ChooseSaveAs(services, source, path, plugin, options), kStatusOk);
  EXPECT_EQ(plugin, jpgExport);
  EXPECT_EQ(std::string(path), target + ".jpg");
  ASSERT_GT(options.count(), kProgressive);
  EXPECT_EQ(options.values()[kProgressive].i.value, 1) << "the document's own options are not the save's";
  startValuesKept();

  ModalScript cancel({[] { PressKey(VK_ESCAPE); }});
  cancel.Start();
  // The same variables are passed again while options still holds the set from the confirmed save,
  // so the count of 0 below proves that a cancelled call empties it.
  EXPECT_EQ(ChooseSaveAs(services, source, path, plugin, options), kStatusFailed);
  EXPECT_EQ(options.count(), 0);
  startValuesKept();
}

TEST_F(ServerFileDialogs, SaveAsWithoutAnExportFilterSaysSo) {
  SaveServices services{&catalog_, nullptr, nullptr};
  SaveSource source;
  source.docKind = 4;  // no filter writes this kind
  std::vector<ParameterSet> sets;
  String path;
  int32_t plugin = -1;
  EXPECT_EQ(ChooseSaveTarget(services, &source, sets, path, plugin), kStatusFailed);
  ASSERT_EQ(services_.boxes.size(), 1u);
  // Compares just the first 23 characters, the length of the expected text, and leaves the rest of
  // the message free to change.
  EXPECT_EQ(services_.boxes[0].text.substr(0, 23), "There are no save plug-");
  EXPECT_EQ(services_.boxes[0].flags, 9u);
  // A missing source fails before any message, so the count of boxes stays at the one raised
  // above.
  EXPECT_EQ(ChooseSaveTarget(services, nullptr, sets, path, plugin), kStatusFailed);
  EXPECT_EQ(services_.boxes.size(), 1u) << "no document, no box";
}

TEST_F(FileDialogs, ColorDepthCommandsAndTheMergeQuestion) {
  struct Depth {
    uint32_t id;
    int32_t bits;
  };
  // The commands 14150 to 14156 run in order of depth. The ids just outside, 14149 and 14157, and
  // zero give 0, meaning no colour depth command.
  for (Depth d : {Depth{14150, 1}, Depth{14151, 4}, Depth{14152, 8}, Depth{14153, 16}, Depth{14154, 24},
                  Depth{14155, 32}, Depth{14156, 64}, Depth{14149, 0}, Depth{14157, 0}, Depth{0, 0}}) {
    EXPECT_EQ(ColorDepthOfCommand(d.id), d.bits) << d.id;
  }
  struct Case {
    uint32_t layers;
    int32_t bits;
    int answer;
    bool goes;
    bool asked;
  };
  // Two layers going to 24 bits raise the question, and then only IDYES lets the conversion go
  // ahead. With 32 or 64 bits, or with a single layer, no question comes up; IDNO is set there to
  // show that the answer is not used.
  const Case cases[] = {
      {2, 24, IDYES, true, true}, {2, 24, IDNO, false, true}, {2, 24, IDCANCEL, false, true},
      {2, 64, IDNO, true, false}, {2, 32, IDNO, true, false}, {1, 8, IDNO, true, false},
  };
  for (const Case& c : cases) {
    // Clears the boxes of the previous case, so that the count below belongs to this one.
    services_.boxes.clear();
    services_.answer = c.answer;
    EXPECT_EQ(ConfirmColorDepth(HWND{}, c.layers, c.bits), c.goes) << c.layers << " " << c.bits;
    ASSERT_EQ(services_.boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(services_.boxes[0].boxId, 16401u);
      EXPECT_EQ(services_.boxes[0].flags, 0x4Bu) << "offers and honours a remembered answer";
      EXPECT_EQ(services_.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
  }
}

}  // namespace
