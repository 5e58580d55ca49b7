// The main frame's documents as the operations reach them, with the open and
// save paths and the end of background operations: what the frame makes at
// start-up once its threads exist, and the results it hands on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/documents/DocumentBridge.h"
#include "app/documents/FileOpening.h"
#include "app/documents/FinishedOperations.h"
#include "app/documents/FrameSaving.h"
#include "framework/core/mdi/MDIFrame.h"

class FrameDocuments {
 public:
  // What the start-up has made before: the processor with its submitter and
  // progress.
  struct Services {
    MDIFrame& frame;
    DocCommandProcessor& processor;
    DocOpSubmitter& submitter;
    ProgressManager& progress;
    QuestionBox& boxes;
    PluginCatalog& catalog;
    BufferManager& buffers;
    IHostUI* hostUI;
    // Ends the frame's close that waited for a save.
    std::function<void()> completeClose;
  };

  explicit FrameDocuments(const Services& services);
  ~FrameDocuments();
  FrameDocuments(const FrameDocuments&) = delete;
  FrameDocuments& operator=(const FrameDocuments&) = delete;

  // Starts the file thread, installs the open and save commands and lends
  // the documents the save path.
  Status Start();
  // Before the documents close: no file is read any more.
  void StopReading();
  // After the documents closed.
  void Stop();

  // The messages from 2305 to 2376: a read file becomes a document, a finished
  // operation is committed. 0 for all of them.
  LRESULT OnOperationMessage(UINT message, WPARAM wParam, LPARAM lParam);

  RefPtr<OpDocument> FindById(uint32_t id);
  RefPtr<OpWindow> WindowOf(MDIChildWin* child);
  FrameSaving& Saving() { return m_saving; }

 private:
  DocCommandProcessor& m_processor;
  DocumentBridges m_bridges;
  FileOpening m_opening;
  FrameSaving m_saving;
  FinishedOperations m_finished;
};
