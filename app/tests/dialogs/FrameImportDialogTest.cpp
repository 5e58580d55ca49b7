// The Import Frames dialog over the real server's import filters: its types,
// its remembered folder, and the options its Options sheet leaves in effect.
#include "app/dialogs/frames/DlgFrameImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/dialogs/files/FileCommands.h"
#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/frames/ImportOptionsSheet.h"
#include "app/tests/helpers/ServerDialogFixture.h"
#include "app/tests/helpers/SheetInput.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

using namespace sheet_input;

constexpr int kFileNameField = 1152;

class FrameImportDialog : public ServerDialogFixture {
 protected:
  void SetUp() override {
    ServerDialogFixture::SetUp();
    std::ofstream(root_ + "/a.png") << "x";
    std::ofstream(root_ + "/b.png") << "x";
  }
};

TEST_F(FrameImportDialog, TheOptionsInEffectAreTheConfirmedSheetsOnly) {
  int32_t png = -1;
  ASSERT_EQ(catalog_.FindByName(&png, "PAVIX.PNGImport", kCategoryImport), kStatusOk);
  // The remembered folder is where the dialog opens, so the names need no folder.
  {
    DlgFrameImport earlier(&catalog_);
    earlier.SetFolder(root_.c_str());
    earlier.SaveLastPathTo(DlgFrameImport::kKeyName);
  }
  const std::string files = "\"a.png\" \"b.png\"";
  struct Case {
    int sheetButton;
    uint32_t method;
  };
  for (const Case& c : {Case{IDCANCEL, 0}, Case{IDOK, 1}}) {
    DlgFrameImport dialog(&catalog_);
    const uint32_t preselected = AddOpenTypes(dialog, catalog_, png, 3);
    EXPECT_GT(preselected, 0u);
    std::string title;
    ModalScript script({
        [&] {
          char text[64] = {};
          GetWindowTextA(GetActiveWindow(), text, sizeof text);
          title = text;
          Click(DocFileDlg::kOptionsButton);
        },
        [] { Click(PPInsertMethod::kOntoLayer); },
        [] { SaveSheet("corv-import-options.png"); },
        [&] { ClickWindow(GetDlgItem(Sheet(), c.sheetButton)); },
        // The focus went back to the Options button; the names go into the name field.
        [] { ClickWindow(GetDlgItem(Sheet(), kFileNameField)); },
        [&] { InjectText(files.c_str()); },
        [] { SaveSheet("corv-import-frames.png"); },
        [] { PressKey(VK_RETURN); },
    });
    script.Start();
    ASSERT_EQ(dialog.Run(preselected), 1);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(title, "Import Frames");
    EXPECT_EQ(dialog.Options().method, c.method) << c.sheetButton;
    EXPECT_EQ(ImportOptionsSheet(0).LoadOptions().method, c.method) << "only a confirmed sheet stores its part";
    ASSERT_EQ(dialog.GetChosenNames().size(), 2u);
    EXPECT_EQ(std::string(dialog.GetChosenNames()[1]), root_ + "/b.png");
    EXPECT_EQ(dialog.ChosenPlugin(), png);
    RememberImportType(dialog, catalog_, DlgFrameImport::kKeyName);
    EXPECT_EQ(RememberedImportType(catalog_, DlgFrameImport::kKeyName), png);
    DlgFrameImport next(&catalog_);
    next.LoadLastPathFrom(DlgFrameImport::kKeyName);
    EXPECT_EQ(std::string(next.GetFolder()), root_);
  }
}

}  // namespace
