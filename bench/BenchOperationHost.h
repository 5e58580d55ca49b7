// The documents and main frame an operations benchmark runs against: a
// document holding one content and its progress owner, and a frame that
// knows only that document.
#pragma once

#include "operations/base/FrameServices.h"
#include "pluginhost/catalog/PluginCatalog.h"

// Stands in for the application around an operation, so that it can run without a user interface.
// An operation finds the document through the frame by its id, then takes the content and progress
// owner from it. Calls that would repaint, lock windows or show text do nothing, which keeps their
// cost out of the measurement. A benchmark has to set the frame's document before an operation
// looks it up.
class BenchDocument : public OpDocument {
 public:
  explicit BenchDocument(RefPtr<DocData> content) : m_content(std::move(content)) {}
  uint32_t Id() override { return 1; }
  uint32_t Kind() override { return kDocKindAnimation; }
  RefPtr<DocData> Content() override { return m_content; }
  // A replaced content stays for the next run, so a benchmark that needs the same input each time
  // must set it again.
  void SetContent(DocData* content) override { m_content.Set(content); }
  void MarkModified() override {}
  void RefreshTitles() override {}
  // Stays false whatever SetUndoDisabled is given.
  bool UndoDisabled() override { return false; }
  void SetUndoDisabled(bool) override {}
  bool Busy() override { return false; }
  ProgressOwner& Owner() override { return m_owner; }
  void LockWindows() override {}
  void UnlockWindows() override {}
  // Agrees with Window, which has none to return: a loop over the windows makes no pass.
  int32_t WindowCount() override { return 0; }
  OpWindow* Window(int32_t) override { return nullptr; }
  void RefreshWindows() override {}
  void NotifyUndoStateChange(const UndoState&) override {}
  void InvalidateFrames(const FrameLayerSelection&) override {}
  void UpdateAllWindows(uint32_t, uint32_t, uint32_t) override {}

 private:
  RefPtr<DocData> m_content;
  ProgressOwner m_owner;
};

class BenchPanel : public LayerPanel {
 public:
  void Fill(OpWindow*, bool) override {}
  void SetLayerSelection(const FrameLayerSelection&) override {}
  // Leaves the selection as the caller passed it in.
  Status GetLayerSelection(FrameLayerSelection&) override { return 0; }
  void RepaintItems() override {}
  void SelectRows(Rows) override {}
  void RefreshControls() override {}
};

class BenchFrame : public FrameServices {
 public:
  RefPtr<OpDocument> FindDocumentById(uint32_t id) override {
    // The 1 has to match BenchDocument::Id; other ids get an empty pointer.
    return id == 1 ? RefPtr<OpDocument>(document.Get()) : RefPtr<OpDocument>();
  }
  RefPtr<OpWindow> ActiveWindow() override { return {}; }
  void ShowStatusText(const String&, uint32_t) override {}
  void SetUndoText(const String&) override {}
  intptr_t RunMenuCommand(uint32_t) override { return 1; }
  LayerPanel& Layers() override { return panel; }
  void ReplaceDocData(DocData*, DocData*) override {}
  PluginCatalog& Catalog() override { return catalog; }
  bool RecordRecentFilter(const String&, const ParameterSet&, const ParameterSet&, ToolSet*, uint32_t) override {
    return true;
  }

  RefPtr<BenchDocument> document;
  BenchPanel panel;
  PluginCatalog catalog;
};
