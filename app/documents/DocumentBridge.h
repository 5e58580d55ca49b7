// The views' documents and picture windows as the document operations see
// them. A views document is already reference-counted on its own, so it
// cannot also be an `OpDocument`; each open document gets one bridge, and
// the operations lock the bridge when they exchange its content.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/DocList.h"
#include "operations/base/OpDocument.h"
#include "operations/progress/ProgressManager.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

class DocumentBridge;

class WindowBridge final : public OpWindow {
 public:
  WindowBridge(DocumentBridge& document, ImageWin& window);

  ImageWin& Window() { return *m_window; }

  OpDocument* Document() override;
  bool HasPictureDocument() override;
  int32_t CurrentLayer() override;
  void SetCurrentLayer(int32_t layer) override;
  // Frames and layers: the view's own, else its current frame and layer.
  // Frames and layers: the view's own, else its current frame and layer.
  void GetViewSelection(FrameLayerSelection& selection) override;
  void SetViewSelection(const FrameLayerSelection& selection) override;
  // The reel's selection; a window without a reel selects its current frame alone.
  void GetFrameSelection(FrameLayerSelection& selection) override;
  void SetFrameSelection(const FrameLayerSelection& selection) override;
  void GetViewArea(ViewArea& area) override;
  void Update(uint32_t changed, uint32_t invalid, uint32_t now) override;

 private:
  RefPtr<DocumentBridge> m_document;
  RefPtr<ImageWin> m_window;
};

class DocumentBridge final : public OpDocument {
 public:
  explicit DocumentBridge(::Document& document) : m_document(&document) {}

  ::Document& Doc() { return *m_document; }
  // The one bridge of a window of the document, so that a window compares
  // equal to itself; bridges of closed windows go at the next call.
  RefPtr<WindowBridge> WindowFor(ImageWin& window);
  // Lets go of the window bridges, which hold this one.
  void ForgetWindows();
  // A bridge over each picture window of the document, in the document's order.
  std::vector<RefPtr<WindowBridge>> Windows();

  uint32_t Id() override { return m_document->GetId(); }
  uint32_t Kind() override { return static_cast<uint32_t>(m_document->Kind()); }
  RefPtr<DocData> Content() override { return RefPtr<DocData>(m_document->Data()); }
  void SetContent(DocData* content) override { m_document->SetData(content); }
  void MarkModified() override { m_document->SetModified(1); }
  void RefreshTitles() override { m_document->UpdateWindowTitles(); }
  bool UndoDisabled() override { return m_document->UndoDisabled() != 0; }
  void SetUndoDisabled(bool disabled) override { m_document->SetUndoDisabled(disabled); }
  bool Busy() override { return m_document->IsBusy() != 0; }
  ProgressOwner& Owner() override { return *m_document; }

  // The walk holds the bridges of the windows taken at its start.
  void LockWindows() override;
  void UnlockWindows() override;
  int32_t WindowCount() override { return static_cast<int32_t>(m_walked.size()); }
  OpWindow* Window(int32_t index) override;

  void RefreshWindows() override;
  void NotifyUndoStateChange(const UndoState& state) override;
  void InvalidateFrames(const FrameLayerSelection& selection) override {
    m_document->InvalidateFrames(selection, false);
  }
  void UpdateAllWindows(uint32_t update, uint32_t redraw, uint32_t now) override {
    m_document->UpdateAllWindows(update, redraw, now);
  }

 private:
  RefPtr<::Document> m_document;
  std::recursive_mutex m_walkLock;
  std::vector<RefPtr<WindowBridge>> m_windows;
  std::vector<RefPtr<WindowBridge>> m_walked;
};

// One bridge per open document, found by id among the frame's documents;
// a bridge whose document has left the list goes at the next look-up. The
// document's progress owner is listed with the progress manager as long as
// its bridge lives, so that its operations end its busy state.
class DocumentBridges {
 public:
  DocumentBridges(DocList& documents, ProgressManager& progress) : m_documents(documents), m_progress(progress) {}
  ~DocumentBridges() { Clear(); }
  DocumentBridges(const DocumentBridges&) = delete;
  DocumentBridges& operator=(const DocumentBridges&) = delete;

  RefPtr<DocumentBridge> For(::Document& document);
  RefPtr<DocumentBridge> FindById(uint32_t id);
  // Null for a window that shows no document.
  RefPtr<WindowBridge> WindowOf(ImageWin* window);
  void Clear();

 private:
  void DropClosed();
  void Forget(DocumentBridge& bridge);

  DocList& m_documents;
  ProgressManager& m_progress;
  std::mutex m_lock;
  std::vector<RefPtr<DocumentBridge>> m_bridges;
};
