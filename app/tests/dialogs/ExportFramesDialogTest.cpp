// The Export Frames dialog over the real server's export filters, driven by
// input: the names it previews, the base name it refuses, and the choice it
// hands the export, whose base name names the chosen folder.
#include "app/dialogs/frames/DlgExportFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/frames/ExportFramesSettings.h"
#include "app/tests/helpers/ServerDialogFixture.h"
#include "app/tests/helpers/SheetInput.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

using namespace sheet_input;

// Text longer than 511 characters is cut, because the buffer keeps its last byte for the
// terminator.
std::string ItemText(int id) {
  char text[512] = {};
  GetWindowTextA(GetDlgItem(Sheet(), id), text, sizeof text);
  return text;
}

// Selecting the whole field first makes the typed characters replace the old name instead of
// joining it. EM_SETSEL does not move the focus, so a script has to click the field before the
// first call.
void TypeBaseName(const char* text) {
  SendMessageA(Control(DlgExportFrames::kBaseName), EM_SETSEL, 0, -1);
  InjectText(text);
}

// Three frames named Walk, Run and Walk, of which the first and the last are selected.
class ExportFramesDialog : public ServerDialogFixture {
 protected:
  void SetUp() override {
    ServerDialogFixture::SetUp();
    // Frame numbers are padded to three digits, which is why the expected names below read 001 and
    // 003.
    settings_.ExportFrames_MinFrameNumChars = 3;
    ASSERT_EQ(catalog_.FindByName(&png_, "PAVIX.PNGExport", kCategoryExport), kStatusOk);
    content_.Set(new DocData(manager_));
    ASSERT_EQ(content_->Create(SmallImage(1, 3, 8, 8)), kStatusOk);
    // Frames 0 and 2 share a name on purpose, so a preview by frame names has to tell the two
    // files apart.
    for (const auto& [frame, name] : {std::pair{0, "Walk"}, {1, "Run"}, {2, "Walk"}}) {
      content_->SetFrameName(frame, name);
    }
    selection_.AddFrame(0);
    selection_.AddFrame(2);
    selection_.SetCurrentFrame(2);
    selection_.AddLayer(0);
    // The dialog opens in the folder last chosen, with the type last chosen.
    DlgExportFrames earlier(&catalog_, nullptr);
    earlier.SetFolder(root_.c_str());
    earlier.SaveLastPathTo(DlgExportFrames::kKeyName);
    ExportFramesRecord remembered = DefaultExportFramesRecord();
    // The remembered type is the catalog index of the PNG filter, so the dialogs under test open
    // on PNG without a step that picks it.
    remembered.filterIndex = png_;
    SaveExportFramesRecord(remembered);
  }
  void TearDown() override {
    // The test's reference to the document is dropped while manager_, which the document was made
    // with, and the base fixture are still up.
    content_.Set(nullptr);
    ServerDialogFixture::TearDown();
  }

  BufferManager manager_;
  RefPtr<DocData> content_;
  FrameLayerSelection selection_;
  int32_t png_ = -1;
};

TEST_F(ExportFramesDialog, ABaseNameGoesOutInTheChosenFolderOnceItIsAFileName) {
  DlgExportFrames dialog(&catalog_, nullptr);
  ASSERT_GT(AddSaveTypes(dialog, catalog_, 1, String()).count, 1u);
  dialog.SetFrames(selection_, content_);
  std::string title;
  std::string byFrameNames;
  std::string refusal;
  std::string byBaseName;
  // The steps run inside the modal loop of Run, so the script must be started before Run is
  // called, and what the steps capture is checked after it returns. Return is pressed three times:
  // the first submits a:b and is refused, the second closes the refusal, and the third submits
  // Step.
  ModalScript script({
      [&] {
        char text[64] = {};
        GetWindowTextA(GetActiveWindow(), text, sizeof text);
        title = text;
        byFrameNames = ItemText(DlgExportFrames::kPreview);
        Click(DlgExportFrames::kByBaseName);
      },
      [] { ClickWindow(Control(DlgExportFrames::kBaseName)); },
      [] { TypeBaseName("a:b"); },
      [] { PressKey(VK_RETURN); },
      [&] { refusal = AllText(Sheet()); },
      [] { PressKey(VK_RETURN); },
      [] { TypeBaseName("Step"); },
      [&] { byBaseName = ItemText(DlgExportFrames::kPreview); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  ASSERT_EQ(dialog.Run(), 1);
  // Zero steps left shows that the dialog did not close before the script had played to its end.
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(title, "Export frames");
  EXPECT_EQ(byFrameNames, "Walk.png, Walk (1).png");
  EXPECT_NE(refusal.find("invalid characters"), std::string::npos) << refusal;
  // The number is the frame's index plus one, not its place in the selection: frames 0 and 2 give
  // 001 and 003, and the unselected frame leaves a gap.
  EXPECT_EQ(byBaseName, "Step001.png, Step003.png");
  const ExportFramesRecord& choice = dialog.Result();
  EXPECT_EQ(choice.useFrameNames, 0u);
  EXPECT_EQ(choice.framesMode, 1);
  EXPECT_EQ(choice.filterIndex, png_);
  // The result carries the folder and the base name joined, for the export to use. The remembered
  // record must not, since a name with a slash in it is refused as a base name.
  EXPECT_EQ(std::string(BaseNameOf(choice)), root_ + "/Step");
  // What is remembered is the base name alone.
  EXPECT_EQ(std::string(BaseNameOf(LoadExportFramesRecord())), "Step");
  EXPECT_EQ(LoadExportFramesRecord().filterIndex, png_);
}

// The Options sheet as a script: it notes what it was asked to preview and
// ends on the plug-in it is told.
class RecordingOptions : public SaveOptionsSheet {
 public:
  // Returns 1 without opening a window, which the dialog takes as confirmed options, and hands
  // back nextPlugin as the type to go on with. A null source is noted as -1.
  int Run(HWND, int32_t docKind, int32_t pluginIndex, DocData* source, const FrameLayerSelection& frames,
          Outcome& outcome) override {
    kind = docKind;
    plugin = pluginIndex;
    sourceFrames = source ? source->FrameCount() : -1;
    previewed = frames;
    outcome.pluginName = nextPlugin;
    return 1;
  }
  // The starting values differ from the ones the test expects, so a sheet that was never run fails
  // the checks.
  int32_t kind = 0;
  int32_t plugin = -1;
  int64_t sourceFrames = 0;
  FrameLayerSelection previewed;
  String nextPlugin;
};

TEST_F(ExportFramesDialog, OptionsPreviewTheCurrentFrameAsAPictureAndASwitchedTypeKeepsTheChoices) {
  int32_t bmp = -1;
  ASSERT_EQ(catalog_.FindByName(&bmp, "PAVIX.BMPExport", kCategoryExport), kStatusOk);
  RecordingOptions options;
  // The sheet is opened for PNG but answers with BMP, which makes the dialog switch its type.
  options.nextPlugin = "PAVIX.BMPExport";
  DlgExportFrames dialog(&catalog_, &options);
  ASSERT_GT(AddSaveTypes(dialog, catalog_, 1, String()).count, 1u);
  dialog.SetFrames(selection_, content_);
  std::string reopened;
  ModalScript script({
      [] { Click(DlgExportFrames::kByBaseName); },
      [] { Click(DocFileDlg::kOptionsButton); },
      // The dialog closes and opens again on the BMP type.
      [] {},
      [&] { reopened = ItemText(DlgExportFrames::kPreview); },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  ASSERT_EQ(dialog.Run(), 1);
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(options.kind, 1) << "every frame goes out as a picture";
  EXPECT_EQ(options.plugin, png_);
  // The document has three frames, yet the sheet receives a source of one frame, made from the
  // current one. The selection passed along is therefore renumbered and names frame 0, not frame
  // 2.
  EXPECT_EQ(options.sourceFrames, 1);
  ASSERT_EQ(options.previewed.Frames().Count(), 1);
  EXPECT_EQ(options.previewed.Frames().At(0), 0u);
  // Nothing was typed, so the names are built from the default base name Frame.
  EXPECT_EQ(reopened, "Frame001.bmp, Frame003.bmp") << "the base name chosen before Options is kept";
  EXPECT_EQ(dialog.Result().filterIndex, bmp);
  EXPECT_EQ(dialog.Result().useFrameNames, 0u);
}

TEST_F(ExportFramesDialog, ACancelledDialogStillRemembersItsState) {
  DlgExportFrames dialog(&catalog_, nullptr);
  ASSERT_GT(AddSaveTypes(dialog, catalog_, 1, String()).count, 1u);
  dialog.SetFrames(selection_, content_);
  ModalScript script({
      [] { Click(DlgExportFrames::kByBaseName); },
      [] { PressKey(VK_ESCAPE); },
  });
  script.Start();
  EXPECT_EQ(dialog.Run(), 0);
  // The fixture stored a default record, in which useFrameNames is 1, so the 0 can only come from
  // the cancelled dialog.
  EXPECT_EQ(LoadExportFramesRecord().useFrameNames, 0u);
}

TEST(ExportedFramesTest, TheModePicksTheFrames) {
  FrameLayerSelection selection;
  selection.AddFrame(1);
  selection.AddFrame(3);
  selection.SetCurrentFrame(3);
  selection.AddLayer(2);
  // With five frames, mode 0 gives just the current frame 3, mode 1 the selected frames 1 and 3,
  // and mode 2 frames 0 to 4 whether selected or not.
  const struct {
    uint32_t mode;
    std::vector<uint32_t> frames;
  } cases[] = {{0, {3}}, {1, {1, 3}}, {2, {0, 1, 2, 3, 4}}};
  for (const auto& c : cases) {
    FrameLayerSelection frames;
    ExportedFrames(c.mode, selection, 5, frames);
    std::vector<uint32_t> got;
    for (int32_t i = 0; i < frames.Frames().Count(); ++i) got.push_back(frames.Frames().At(i));
    EXPECT_EQ(got, c.frames) << c.mode;
    EXPECT_EQ(frames.Layers().Count(), 1) << "the layers stay";
  }
}

}  // namespace
