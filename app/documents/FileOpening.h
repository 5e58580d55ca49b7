// The main frame's open path: the loader that probes the import filters on
// the UI thread, the file thread that reads the accepted files, and the
// document and first window each read file becomes.
#pragma once

#include <cstdint>
#include <memory>

#include "app/documents/DocumentBridge.h"
#include "framework/core/mdi/MDIFrame.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/files/DocumentLoader.h"
#include "operations/files/FileIoThread.h"
#include "operations/files/LoadJob.h"

class FileOpening {
 public:
  // How long the start waits for the file thread to report running.
  static constexpr DWORD kThreadStartLimitMs = 10000;

  FileOpening(MDIFrame& frame, DocumentBridges& bridges, PluginCatalog& catalog, ProgressManager& progress,
              QuestionBox& boxes, IHostUI* hostUI, BufferManager& buffers);
  ~FileOpening();
  FileOpening(const FileOpening&) = delete;
  FileOpening& operator=(const FileOpening&) = delete;

  // Starts the file thread and gives the processor its open command. A
  // thread that does not run within the limit fails the start.
  Status Start(DocCommandProcessor& processor);
  void Stop();

  // MsgFileOpened: adopts the job the message carried. The document with its
  // first window, or null when the window could not be made.
  RefPtr<Document> OnFileOpened(LoadJob* adopted);

 private:
  MDIFrame& m_frame;
  DocumentBridges& m_bridges;
  PluginCatalog& m_catalog;
  ProgressManager& m_progress;
  DocumentLoader m_loader;
  std::unique_ptr<FileIoThread> m_thread;
};
