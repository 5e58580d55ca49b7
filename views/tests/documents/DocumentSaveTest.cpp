#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/core/tests/helpers/TestDocuments.h"
#include "operations/files/SaveJob.h"
#include "operations/playback/TimerEngine.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "views/documents/Document.h"
#include "views/documents/DocumentServices.h"
#include "views/tests/helpers/SilentTimer.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// The program's save path: a Save As dialog that answers as told and a save
// command that notes what it got.
class SavingDouble : public DocumentSaving {
 public:
  bool RunSaveAs(const Document& document, String& formatName, int32_t& plugin, ParameterSet& options) override {
    ++dialogs;
    asked.push_back(&document);
    if (!chosen) return false;
    formatName = chosenName.c_str();
    plugin = chosenPlugin;
    return options.CopyFrom(chosenOptions) == kStatusOk;
  }
  Status SubmitSave(const SaveCommand& command) override {
    saves.push_back({command.documentId, command.name->c_str(), command.plugin, command.arg});
    return answer;
  }
  void ClearPendingClose() override { ++pendingCleared; }

  struct Saved {
    int32_t documentId;
    std::string name;
    int32_t plugin;
    uint32_t arg;
  };
  bool chosen = false;
  std::string chosenName;
  int32_t chosenPlugin = -2;
  ParameterSet chosenOptions;
  int dialogs = 0;
  // The documents the dialog was asked for, in order.
  std::vector<const Document*> asked;
  std::vector<Saved> saves;
  Status answer = kStatusOk;
  int pendingCleared = 0;
};

// A view that plays a content.
class PlayingView : public PlayedView {
 public:
  explicit PlayingView(DocData* content) : m_content(content) {}
  RefPtr<DocData> Content() override { return m_content; }
  uint32_t CurrentFrame() override { return 0; }
  uint32_t PlayStartFrame() override { return 0; }
  void SetPlayStartFrame(uint32_t) override {}
  uint32_t Loop() override { return 1; }
  void SetLoop(uint32_t) override {}

 private:
  RefPtr<DocData> m_content;
};

class DocumentSaveTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    services.catalog = &catalog;
    SetDocumentServices({&timers, &saving});
  }
  void TearDown() override {
    ViewFrameFixture::TearDown();
    SetDocumentServices({});
  }
  void DialogChooses(const char* name, int32_t plugin) {
    saving.chosen = true;
    saving.chosenName = name;
    saving.chosenPlugin = plugin;
  }
  // The double as new, answering the save command as given.
  void Forget(Status submitted) {
    saving.chosen = false;
    saving.dialogs = 0;
    saving.asked.clear();
    saving.saves.clear();
    saving.pendingCleared = 0;
    saving.answer = submitted;
  }
  RefPtr<DocData> Plain(uint32_t frames) {
    return Content(1, frames, 4, 4, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF00FF00u; });
  }

  PluginCatalog catalog;
  SilentTimer timer;
  TimerEngine timers{HWND(), timer};
  SavingDouble saving;
};

// Runs the close while a second thread answers the save question with the button.
template <typename Close>
auto Answering(int button, Close close) {
  std::thread driver([button] {
    if (HWND box = WaitForWindow("Corvane Views Test")) ClickAnswer(box, button);
  });
  const auto answer = close();
  driver.join();
  return answer;
}

}  // namespace

// The answer to "Save changes?" when the last window of a modified document
// closes: Yes saves through the program's save path and keeps the window
// until the save job closes it; a cancelled Save As or a refused save keeps it.
TEST_F(DocumentSaveTest, YesAtTheLastWindowsCloseSavesAndKeepsTheWindowForTheSave) {
  const struct Case {
    const char* name;
    int button;
    bool dialogChooses;
    Status submitted;
    bool windowCloses;
    size_t saves;
    int pendingCleared;
  } cases[] = {
      {"yes", IDYES, true, kStatusOk, false, 1, 0},
      {"yes, Save As cancelled", IDYES, false, kStatusOk, false, 0, 0},
      {"yes, save refused", IDYES, true, kStatusFailed, false, 1, 1},
      {"no", IDNO, true, kStatusOk, true, 0, 0},
      {"cancel", IDCANCEL, true, kStatusOk, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget(c.submitted);
    if (c.dialogChooses) DialogChooses("Kept.png", 4);
    RefPtr<DocData> data = Plain(1);
    RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    document->SetModified(1);
    RefPtr<MDIChildWin> view = document->GetViewAt(0);
    const int32_t closed = Answering(c.button, [&] { return document->CloseWindow(view.Get(), 0); });
    EXPECT_EQ(closed == 1, c.windowCloses);
    EXPECT_EQ(document->GetViewCount(), c.windowCloses ? 0 : 1);
    ASSERT_EQ(saving.saves.size(), c.saves);
    if (c.saves) {
      EXPECT_EQ(saving.saves[0].name, "Kept.png");
      EXPECT_EQ(saving.saves[0].arg, SaveJob::kCloseAfterSaving);
    }
    EXPECT_EQ(saving.pendingCleared, c.pendingCleared);
    CloseAllDocs(1, 1);
  }
}

// At Exit a document answered Yes stays for its save, which does not close
// it (the frame's close ends when it is done); a refused save stops the exit.
TEST_F(DocumentSaveTest, YesAtExitKeepsTheDocumentForItsSaveOrStopsTheExit) {
  const struct Case {
    Status submitted;
    int32_t answer;
  } cases[] = {{kStatusOk, MDIDoc::kKeptOpen}, {kStatusFailed, MDIDoc::kCancelled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.submitted);
    Forget(c.submitted);
    DialogChooses("Kept.png", 4);
    RefPtr<DocData> data = Plain(1);
    RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    document->SetModified(1);
    EXPECT_EQ(Answering(IDYES, [] { return CloseAllDocs(0, 0); }), c.answer);
    EXPECT_EQ(document->GetViewCount(), 1);
    EXPECT_EQ(document->IsKept(), 1u);
    ASSERT_EQ(saving.saves.size(), 1u);
    EXPECT_EQ(saving.saves[0].arg, SaveJob::kSaveOnly);
    CloseAllDocs(1, 1);
  }
}

TEST_F(DocumentSaveTest, TheContentsOwnExportFilterNeedsNoDialog) {
  RefPtr<DocData> data = Plain(1);
  data->SetExportPlugin(3);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  DialogChooses("Earlier", 5);
  data->SetExportPlugin(DocDataBase::kNoPlugin);
  ASSERT_EQ(document->ChooseSaveFormat(), Document::kFormatChosen);
  data->SetExportPlugin(3);
  EXPECT_EQ(document->ChooseSaveFormat(), Document::kFormatChosen);
  EXPECT_EQ(saving.dialogs, 1);
  EXPECT_STREQ(document->SaveFormatName().c_str(), "");
  EXPECT_EQ(document->SavePluginIndex(), DocDataBase::kNoPlugin);
}

TEST_F(DocumentSaveTest, TheSaveAsDialogSetsOrClearsTheFormat) {
  RefPtr<DocData> data = Plain(1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  DialogChooses("Portable Network Graphics", 4);
  ASSERT_EQ(document->ChooseSaveFormat(), Document::kFormatChosen);
  EXPECT_EQ(saving.asked, std::vector<const Document*>{document.Get()});
  EXPECT_STREQ(document->SaveFormatName().c_str(), "Portable Network Graphics");
  EXPECT_EQ(document->SavePluginIndex(), 4);
  // A cancelled dialog forgets the earlier choice.
  saving.chosen = false;
  EXPECT_EQ(document->ChooseSaveFormat(), Document::kFormatCancelled);
  EXPECT_STREQ(document->SaveFormatName().c_str(), "");
  EXPECT_EQ(document->SavePluginIndex(), DocDataBase::kNoPlugin);
  EXPECT_TRUE(document->SaveOptions().empty());
  // Without the program's save path there is nothing to choose from.
  SetDocumentServices({});
  EXPECT_EQ(document->ChooseSaveFormat(), Document::kFormatCancelled);
  EXPECT_EQ(saving.dialogs, 2);
}

TEST_F(DocumentSaveTest, SaveSubmitsTheFormatAndAFailureClearsThePendingClose) {
  RefPtr<DocData> data = Plain(1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  DialogChooses("Chosen", 6);
  ASSERT_EQ(document->ChooseSaveFormat(), Document::kFormatChosen);
  const int32_t id = static_cast<int32_t>(document->GetId());

  EXPECT_EQ(document->Save(9), kStatusOk);
  // The content's own filter writes to the document's file.
  data->SetExportPlugin(2);
  saving.answer = 0x40002;
  EXPECT_EQ(document->Save(0), 0x40002u);
  ASSERT_EQ(saving.saves.size(), 2u);
  EXPECT_EQ(saving.saves[0].documentId, id);
  EXPECT_EQ(saving.saves[0].name, "Chosen");
  EXPECT_EQ(saving.saves[0].plugin, 6);
  EXPECT_EQ(saving.saves[0].arg, 9u);
  EXPECT_EQ(saving.saves[1].name, document->GetPath().c_str());
  EXPECT_EQ(saving.saves[1].plugin, 2);
  EXPECT_EQ(saving.pendingCleared, 1);

  SetDocumentServices({});
  EXPECT_EQ(document->Save(0), kStatusFailed);
  EXPECT_EQ(saving.saves.size(), 2u);
}

TEST_F(DocumentSaveTest, ClosingStopsThePlaybackOfItsContentOnly) {
  ASSERT_EQ(timers.Start(), kStatusOk);
  RefPtr<DocData> closed = Plain(3);
  RefPtr<DocData> other = Plain(3);
  RefPtr<Document> document = Open<DocAnimation>(closed.Get(), {0, 0, 200, 200});
  ASSERT_EQ(timers.AddClient(1, ImageViewRef(new PlayingView(closed.Get())), HWND(), 0), kStatusOk);
  ASSERT_EQ(timers.AddClient(1, ImageViewRef(new PlayingView(other.Get())), HWND(), 0), kStatusOk);
  ASSERT_EQ(timers.ClientCount(), 2u);
  CloseDoc(document.Get());
  EXPECT_EQ(document->GetViewCount(), 0);
  EXPECT_EQ(timers.ClientCount(), 1u);
  timers.Stop();
}

TEST_F(DocumentSaveTest, SaveAsAsksEvenWhenTheContentHasItsOwnFilter) {
  RefPtr<DocData> data = Plain(1);
  data->SetExportPlugin(3);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  // Cancelled: nothing is chosen, and nothing is saved.
  EXPECT_EQ(document->ChooseSaveFormat(true), Document::kFormatCancelled);
  EXPECT_EQ(saving.dialogs, 1);

  DialogChooses("Other.png", 4);
  ASSERT_EQ(document->ChooseSaveFormat(true), Document::kFormatChosen);
  EXPECT_EQ(saving.dialogs, 2);
  ASSERT_EQ(document->Save(0), kStatusOk);
  // A plain save afterwards writes the content's own file with its own filter.
  ASSERT_EQ(document->ChooseSaveFormat(), Document::kFormatChosen);
  EXPECT_EQ(saving.dialogs, 2);
  ASSERT_EQ(document->Save(0), kStatusOk);
  ASSERT_EQ(saving.saves.size(), 2u);
  EXPECT_EQ(saving.saves[0].name, "Other.png");
  EXPECT_EQ(saving.saves[0].plugin, 4);
  EXPECT_EQ(saving.saves[1].name, document->GetPath().c_str());
  EXPECT_EQ(saving.saves[1].plugin, 3);
}

// Save All asks for every document that has no filter of its own, each with
// its own dialog: not the active window's document.
TEST_F(DocumentSaveTest, EachDocumentAsksTheDialogForItself) {
  RefPtr<DocData> pictureData = Plain(1);
  RefPtr<DocData> animationData = Plain(3);
  RefPtr<Document> animation = Open<DocAnimation>(animationData.Get(), {0, 0, 200, 200});
  RefPtr<Document> picture = Open<DocBitmap>(pictureData.Get(), {20, 20, 220, 220});
  DialogChooses("Walk.gif", 7);
  ParamValue* values = ParamValue::NewArray(1);
  values[0].SetType(kParamInt);
  values[0].i = {42, 0, 100};
  ASSERT_EQ(saving.chosenOptions.Assign(values, 1), kStatusOk);
  ParamValue::DestroyArray(values);

  ASSERT_EQ(animation->ChooseSaveFormat(), Document::kFormatChosen);
  ASSERT_EQ(saving.asked, std::vector<const Document*>{animation.Get()});
  ASSERT_EQ(animation->SaveOptions().count(), 1);
  EXPECT_EQ(animation->SaveOptions().values()[0].i.value, 42) << "the dialog's save options";
  ASSERT_EQ(animation->Save(0), kStatusOk);
  ASSERT_EQ(saving.saves.size(), 1u);
  EXPECT_EQ(saving.saves[0].documentId, static_cast<int32_t>(animation->GetId()));
  EXPECT_EQ(saving.saves[0].name, "Walk.gif");
}
