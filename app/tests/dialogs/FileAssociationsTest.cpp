// The File Associations page over the real server's import filters: which
// types it checks, and what OK writes to HKEY_CLASSES_ROOT as types are
// taken over and given back.
#include "app/dialogs/preferences/PPFileAssociations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/dialogs/preferences/PreferencesSheet.h"
#include "app/tests/helpers/SheetInput.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/app/Application.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

namespace {

using namespace sheet_input;

// A text value of HKCR; none when the key or value is missing.
std::optional<std::string> ClassesText(const std::string& key, const char* name) {
  // A null name reads the key's default value. A value that does not fit the buffer makes the
  // query fail and also counts as none.
  HKEY opened{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  char text[600] = {};
  DWORD size = sizeof text;
  DWORD type = 0;
  const bool found = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
  RegCloseKey(opened);
  if (!found) return std::nullopt;
  // A stored text usually counts its terminator, which is dropped here. An empty text therefore
  // comes back as "" and stays distinct from a missing value; the test relies on that difference.
  // The size is checked first so that a value of no bytes does not index before the buffer.
  return std::string(text, size > 0 && text[size - 1] == '\0' ? size - 1 : size);
}

// A null name writes the key's default value. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void SetClassesText(const std::string& key, const char* name, const std::string& text) {
  HKEY created{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
            ERROR_SUCCESS);
  // REG_SZ data is stored with its terminator, hence the one extra byte.
  RegSetValueExA(created, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(created);
}

// Tells whether the key itself exists, even when it has no default value, which ClassesText cannot
// distinguish.
bool ClassesKey(const std::string& key) {
  HKEY opened{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Each Run builds a new sheet, so the list is looked up anew for each use, and only from a script
// step while the page is open.
CheckListView& List() { return *static_cast<CheckListView*>(Window::FromHandle(Control(PPFileAssociations::kList))); }

// The item of the extension, -1 when it is not listed.
int ItemOf(const std::string& extension) {
  const auto& items = List().Items();
  // The brackets are part of the match, so "tif" looks for " (tif)" and does not hit an item
  // ending in " (tiff)".
  const std::string tail = " (" + extension + ")";
  for (size_t n = 0; n < items.size(); ++n) {
    const std::string text = items[n].text;
    if (text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
      return static_cast<int>(n);
  }
  return -1;
}

// An extension that is not listed reads as unchecked.
bool IsChecked(const std::string& extension) {
  const int item = ItemOf(extension);
  return item >= 0 && List().Items()[static_cast<size_t>(item)].checked != 0;
}

// By keys, since the item may lie below the list's visible part.
void Toggle(const std::string& extension) {
  const int item = ItemOf(extension);
  ASSERT_GE(item, 0) << extension;
  SetFocus(List().GetList());
  // Home puts the caret on item 0 wherever it was before, so the item's index is exactly the
  // number of Down presses needed.
  PressKey(VK_HOME);
  for (int n = 0; n < item; ++n) PressKey(VK_DOWN);
  PressKey(VK_SPACE);
}

class FileAssociations : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1024, 768);
    // The swatch class and COM are set up before the catalog loads the server's plug-ins, and
    // TearDown undoes the three in reverse order.
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
    frame_.Load("CorvTest");
    // The targets hold pointers to the fixture's own members, so they stay valid for each sheet a
    // test runs.
    targets_ = PreferenceTargets{&frame_, &kernel_, &display_, &docking_, &catalog_};
    String path;
    ASSERT_EQ(GetModuleFilePath(&path), 0u);
    // The page registers the running program, which in this test is the test executable, so its
    // path is what the open command and icon must contain.
    program_ = path.c_str();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    catalog_.Shutdown();
    CoUninitialize();
    CtlSwatch::UnregisterClass();
  }

  // Runs one whole sheet, opened on the File Associations page, with the given steps as its input.
  // The script is started first because the sheet's Run returns only when the sheet closes. Each
  // call makes a new sheet, so a test can chain calls and see the registry state left by the one
  // before.
  INT_PTR Run(std::deque<ModalScript::Step> steps) {
    ModalScript script(std::move(steps));
    script.Start();
    PreferencesSheet sheet(targets_);
    const INT_PTR result = sheet.Run(HWND{}, PreferencesSheet::kAllPages, PreferencesSheet::kFileAssociationsPage);
    EXPECT_EQ(script.Remaining(), 0u);
    return result;
  }

  TestApplication app_;
  PluginCatalog catalog_;
  FrameSettings frame_;
  KernelSettings kernel_;
  DisplaySettings display_;
  DockingSettings docking_;
  PreferenceTargets targets_;
  std::string program_;
};

TEST_F(FileAssociations, TypesAreTakenOverAndGivenBackToTheirPreviousOwners) {
  const std::string png = "HarrowmereCorvaneFile.png";
  const std::string gif = "HarrowmereCorvaneFile.gif";
  const std::string bmp = "HarrowmereCorvaneFile.bmp";
  // The three types cover the cases: png is owned by another program and gets taken over, gif has
  // no owner and gets taken over, and bmp is owned and left alone.
  SetClassesText(".png", nullptr, "Other.png");
  SetClassesText("Other.png", nullptr, "Another viewer");
  SetClassesText(".bmp", nullptr, "Else.bmp");
  SetClassesText("Else.bmp", nullptr, "Another editor");

  // Taken over: the previous owner is kept, an extension without one keeps an empty text.
  std::string tab;
  EXPECT_EQ(Run({[&] {
                   tab = CurrentTab();
                   // Clearing all the checks first makes the two toggles that follow the only
                   // checked types, whatever the page had checked on opening.
                   Click(PPFileAssociations::kSelectNone);
                 },
                 [] { Toggle("png"); }, [] { Toggle("gif"); },
                 [] { SaveSheet("corv-preferences-associations.png"); }, [] { PressKey(VK_RETURN); }}),
            IDOK);
  EXPECT_EQ(tab, "File Associations");
  EXPECT_EQ(ClassesText(".png", nullptr), png);
  EXPECT_EQ(ClassesText(".png", "HmPrevious"), "Other.png");
  EXPECT_EQ(ClassesText(".gif", nullptr), gif);
  // The empty text records that gif was taken over from nobody, whereas bmp, never taken over, has
  // no such value at all.
  EXPECT_EQ(ClassesText(".gif", "HmPrevious"), "");
  EXPECT_EQ(ClassesText(png, nullptr), "Harrowmere Corvane File");
  EXPECT_EQ(ClassesText(png + "\\Shell\\Open\\Command", nullptr), "\"" + program_ + "\" \"%1\"");
  EXPECT_EQ(ClassesText(png + "\\DefaultIcon", nullptr), program_ + ",2");
  EXPECT_EQ(ClassesText(".bmp", nullptr), "Else.bmp") << "an unchecked type of another program";
  EXPECT_FALSE(ClassesText(".bmp", "HmPrevious"));
  EXPECT_FALSE(ClassesKey(bmp));

  // Given back: to the previous owner, or to nothing when that owner is gone
  // or there was none; a type kept checked does not lose its previous owner.
  SetClassesText(".gif", "HmPrevious", "Gone.gif");
  // Each flag starts at the value the test rejects, so a step that never ran cannot pass
  // unnoticed.
  bool pngShownChecked = false;
  bool bmpShownChecked = true;
  EXPECT_EQ(Run({[&] {
                   pngShownChecked = IsChecked("png");
                   bmpShownChecked = IsChecked("bmp");
                   // Only png is unchecked. The gif type stays checked, so OK registers it a
                   // second time, and that must not replace its recorded previous owner with the
                   // program's own class.
                   Toggle("png");
                 },
                 [] { PressKey(VK_RETURN); }}),
            IDOK);
  EXPECT_TRUE(pngShownChecked);
  EXPECT_FALSE(bmpShownChecked);
  EXPECT_EQ(ClassesText(".png", nullptr), "Other.png");
  EXPECT_FALSE(ClassesText(".png", "HmPrevious"));
  EXPECT_FALSE(ClassesKey(png));
  EXPECT_EQ(ClassesText(".gif", nullptr), gif);
  EXPECT_EQ(ClassesText(".gif", "HmPrevious"), "Gone.gif") << "re-registering keeps the previous owner";

  // The recorded owner Gone.gif has no key, so giving the type back removes the default value
  // instead of pointing the extension at a class that does not exist.
  EXPECT_EQ(Run({[] { Toggle("gif"); }, [] { PressKey(VK_RETURN); }}), IDOK);
  EXPECT_FALSE(ClassesText(".gif", nullptr)) << "the previous owner's key is gone";
  EXPECT_FALSE(ClassesText(".gif", "HmPrevious"));
  EXPECT_FALSE(ClassesKey(gif));

  // "Select Unused" takes only what no other program owns.
  bool pngUnused = true;
  bool gifUnused = false;
  bool bmpUnused = true;
  EXPECT_EQ(Run({[] { Click(PPFileAssociations::kSelectUnused); },
                 [&] {
                   pngUnused = IsChecked("png");
                   gifUnused = IsChecked("gif");
                   bmpUnused = IsChecked("bmp");
                   PressKey(VK_ESCAPE);
                 }}),
            IDCANCEL);
  EXPECT_FALSE(pngUnused);
  EXPECT_TRUE(gifUnused);
  EXPECT_FALSE(bmpUnused);
  EXPECT_FALSE(ClassesText(".gif", nullptr)) << "Cancel writes nothing";
}

}  // namespace
