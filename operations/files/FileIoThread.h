// The main frame's file thread: reads the content of each opened file from
// its accepted import filter, one job at a time in message order, and hands
// the job back to the main window. Every request carries its job.
#pragma once

#include "framework/core/threads/UIThread.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/progress/ProgressManager.h"

class LoadJob;

class FileIoThread : public UIThread {
 public:
  FileIoThread(BufferManager& buffers, ProgressManager& progress, HWND mainWindow);

 protected:
  int OnIdle() override { return 0; }
  int InitInstance() override;
  int ExitInstance() override;
  int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Read(LoadJob& job);

  BufferManager& m_buffers;
  ProgressManager& m_progress;
  HWND m_mainWindow;
};
