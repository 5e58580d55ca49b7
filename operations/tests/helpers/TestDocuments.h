// Doubles of the document, its windows, the Layers panel and the main
// frame, recording what the operations ask of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/base/FrameServices.h"
#include "pluginhost/catalog/PluginCatalog.h"

// Stands in for the frame and what it shows, keeping what operations set in public fields and
// merely counting requests such as repaints and title refreshes. TestFrame holds the documents and
// each document holds its windows, while a window points back without a reference. Tests start
// with TestFrame::Open, which builds content, document and active window together, and then read
// the fields once the operation has run.
class TestDocument;

class TestWindow : public OpWindow {
 public:
  explicit TestWindow(TestDocument* document) : m_document(document) {}

  OpDocument* Document() override;
  bool HasPictureDocument() override { return picture; }
  int32_t CurrentLayer() override { return currentLayer; }
  void SetCurrentLayer(int32_t layer) override { currentLayer = layer; }
  void GetViewSelection(FrameLayerSelection& selection) override { selection = viewSelection; }
  void SetViewSelection(const FrameLayerSelection& selection) override { viewSelection = selection; }
  void GetFrameSelection(FrameLayerSelection& selection) override { selection = frameSelection; }
  void SetFrameSelection(const FrameLayerSelection& selection) override { frameSelection = selection; }
  void GetViewArea(ViewArea& area) override { area = viewArea; }
  void Update(uint32_t, uint32_t, uint32_t) override { ++updates; }

  bool picture = true;
  ViewArea viewArea;
  int32_t currentLayer = 0;
  // Kept apart from frameSelection, so a test can tell which of the two an operation wrote.
  FrameLayerSelection viewSelection;
  FrameLayerSelection frameSelection;
  int updates = 0;

 private:
  // A plain pointer: the document holds its windows by reference, and a counted one back would
  // keep both alive. Document() must not be used once the document is gone.
  TestDocument* m_document;
};

class TestDocument : public OpDocument {
 public:
  TestDocument(uint32_t id, RefPtr<DocData> content, uint32_t kind = kDocKindAnimation)
      : m_id(id), m_kind(kind), m_content(std::move(content)) {}

  uint32_t Id() override { return m_id; }
  uint32_t Kind() override { return m_kind; }
  RefPtr<DocData> Content() override { return m_content; }
  // Swaps the content and touches no counter, so modified and titleRefreshes show only what the
  // caller asked for itself. A caller still holding the RefPtr from Content() keeps the former
  // content alive.
  void SetContent(DocData* content) override { m_content.Set(content); }
  void MarkModified() override { ++modified; }
  void RefreshTitles() override { ++titleRefreshes; }
  bool UndoDisabled() override { return undoDisabled; }
  void SetUndoDisabled(bool disabled) override { undoDisabled = disabled; }
  // Either source is enough: a test can set the flag by hand without going through the progress
  // owner.
  bool Busy() override { return busy || owner.IsBusy(); }
  ProgressOwner& Owner() override { return owner; }
  void LockWindows() override {}
  void UnlockWindows() override {}
  int32_t WindowCount() override { return static_cast<int32_t>(windows.size()); }
  // The index is not checked and must lie between 0 and WindowCount() - 1.
  OpWindow* Window(int32_t index) override { return windows[static_cast<size_t>(index)].Get(); }
  void RefreshWindows() override { ++windowRefreshes; }
  void NotifyUndoStateChange(const UndoState&) override { ++undoNotices; }
  void InvalidateFrames(const FrameLayerSelection&) override { ++frameInvalidations; }
  // Adds one to the updates of each window, dropping the arguments; RefreshWindows leaves those
  // counts alone.
  void UpdateAllWindows(uint32_t, uint32_t, uint32_t) override {
    for (auto& window : windows) window->Update(0, 0, 0);
  }

  TestWindow* AddWindow() {
    windows.push_back(RefPtr<TestWindow>(new TestWindow(this)));
    return windows.back().Get();
  }
  // Drops the windows, which hold no reference back.
  void CloseWindows() { windows.clear(); }

  bool undoDisabled = false;
  bool busy = false;
  // Lives inside the document, so whoever was given its address, as the progress manager is in
  // OperationHost::Open, must let go of it before the document is destroyed.
  ProgressOwner owner;
  int modified = 0;
  int titleRefreshes = 0;
  int windowRefreshes = 0;
  int undoNotices = 0;
  int frameInvalidations = 0;
  std::vector<RefPtr<TestWindow>> windows;

 private:
  uint32_t m_id;
  uint32_t m_kind;
  RefPtr<DocData> m_content;
};

// Defined down here because turning a TestDocument pointer into an OpDocument pointer needs the
// complete class.
inline OpDocument* TestWindow::Document() { return m_document; }

class TestLayerPanel : public LayerPanel {
 public:
  // Only notes the call: the stored selection stays as it was, even when keep is false.
  void Fill(OpWindow* window, bool keep) override {
    filledFrom = window;
    ++fills;
    keptSelection = keep;
  }
  void SetLayerSelection(const FrameLayerSelection& selection) override { this->selection = selection; }
  Status GetLayerSelection(FrameLayerSelection& out) override {
    out = selection;
    return kStatusOk;
  }
  void RepaintItems() override { ++repaints; }
  void SelectRows(Rows rows) override { selectedRows.push_back(rows); }
  void RefreshControls() override { ++controlRefreshes; }

  // Holds no reference, so it is good for comparing but not for use after the window is closed.
  OpWindow* filledFrom = nullptr;
  int fills = 0;
  bool keptSelection = false;
  int repaints = 0;
  int controlRefreshes = 0;
  std::vector<Rows> selectedRows;
  FrameLayerSelection selection;
};

class TestFrame : public FrameServices {
 public:
  RefPtr<OpDocument> FindDocumentById(uint32_t id) override {
    for (auto& document : documents) {
      // The first match wins. With two documents under one id the later one is never found, so a
      // test reusing an id closes the earlier document first.
      if (document->Id() == id) return RefPtr<OpDocument>(document.Get());
    }
    return {};
  }
  RefPtr<OpWindow> ActiveWindow() override { return active; }
  void ShowStatusText(const String& text, uint32_t hold) override {
    statusTexts.push_back(text.c_str());
    lastHold = hold;
  }
  void SetUndoText(const String& text) override { undoText = text.c_str(); }
  intptr_t RunMenuCommand(uint32_t id) override {
    menuCommands.push_back(id);
    return menuAnswer;
  }
  LayerPanel& Layers() override { return panel; }
  void ReplaceDocData(DocData*, DocData*) override { ++replacements; }
  PluginCatalog& Catalog() override { return *catalog; }
  bool RecordRecentFilter(const String& name, const ParameterSet&, const ParameterSet&, ToolSet*,
                          uint32_t vary) override {
    recentFilters.push_back({name.c_str(), vary});
    return true;
  }

  // A document of the given shape with one window, made active.
  TestDocument* Open(BufferManager& manager, uint32_t id, uint32_t layers = 2, uint32_t frames = 3) {
    return Open(manager, id, SmallImage(layers, frames, 16, 8));
  }
  TestDocument* Open(BufferManager& manager, uint32_t id, const ImageInfo& info) {
    RefPtr<DocData> content(new DocData(manager));
    // A fatal assertion cannot be used in a function that returns a value, so after a failed
    // Create the test is marked failed but still gets a document.
    EXPECT_EQ(content->Create(info), kStatusOk);
    documents.push_back(RefPtr<TestDocument>(new TestDocument(id, content)));
    TestDocument* document = documents.back().Get();
    // The newest document takes over as active; those opened earlier stay in the list and can
    // still be found by id.
    active.Set(document->AddWindow());
    return document;
  }
  void Close(TestDocument* document) {
    // Done before the document is released, since active keeps its window alive and that window
    // would be left pointing at a destroyed document. Closing a document in the background leaves
    // active alone, and no other document is activated in its place.
    if (active && active->Document() == document) active.Set(nullptr);
    document->CloseWindows();
    // Matches by address, not id, so another document with the same id stays. The caller's pointer
    // may be dead after this.
    std::erase_if(documents, [document](const RefPtr<TestDocument>& d) { return d.Get() == document; });
  }

  std::vector<RefPtr<TestDocument>> documents;
  RefPtr<OpWindow> active;
  std::vector<std::string> statusTexts;
  uint32_t lastHold = 0;
  std::string undoText;
  std::vector<uint32_t> menuCommands;
  intptr_t menuAnswer = 1;
  int replacements = 0;
  TestLayerPanel panel;
  // Not owned. It must be set before anything calls Catalog(), which dereferences it;
  // RealServerHost points it at its own catalogue.
  PluginCatalog* catalog = nullptr;
  std::vector<std::pair<std::string, uint32_t>> recentFilters;
};
