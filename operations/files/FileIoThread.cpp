/*
 * Runs the reading half of opening a file on a thread of its own. A message brings a job with its
 * reference, Read loads the content through the job's filter, and the job is posted to the main
 * window unless it was cancelled. The progress task is then ended with the matching result, and
 * the filter is terminated last.
 */
#include "operations/files/FileIoThread.h"

#include <new>

#include "operations/base/AdoptRef.h"
#include "operations/files/LoadJob.h"
#include "platform/com.h"
#include "platform/window.h"

FileIoThread::FileIoThread(BufferManager& buffers, ProgressManager& progress, HWND mainWindow)
    : m_buffers(buffers), m_progress(progress), m_mainWindow(mainWindow) {}

int FileIoThread::InitInstance() {
  // Import filters run on this thread.
  CoInitialize(nullptr);
  return 1;
}

int FileIoThread::ExitInstance() {
  CoUninitialize();
  return 1;
}

int FileIoThread::OnThreadMessage(UINT message, WPARAM, LPARAM lParam) {
  if (message == MsgOpenFile) {
    // Takes over the reference that travelled in lParam, so the job is released when this branch
    // ends unless Read passes on another one.
    RefPtr<LoadJob> job = AdoptRef(reinterpret_cast<LoadJob*>(lParam));
    if (job) Read(*job);
  } else if (message == MsgSaveFileIo) {
    m_progress.FailFileTask(ProgressChannels::kStatusError);
    PostMessageA(m_mainWindow, MsgFileSaved, 0, 0);
  }
  return 0;
}

void FileIoThread::Read(LoadJob& job) {
  PluginRef<IImportReader> filter = job.filter;
  // The job goes back to the main window without the filter; the local reference keeps it alive
  // until Terminate.
  job.filter.Reset();
  if (!filter) {
    return;
  }
  Status status = kStatusOk;
  if (job.progress && job.progress->IsCanceled()) {
    filter->DestroyPage();
    filter->Close();
    status = kStatusCancelled;
  } else {
    job.content.Set(nullptr);
    if (job.docKind == kDocKindBitmap || job.docKind == kDocKindAnimation) {
      job.content.Set(new (std::nothrow) DocData(m_buffers));
    }
    // A kind other than bitmap or animation gets no content and therefore counts as failed.
    status = job.content ? job.content->LoadFromReader(filter.get(), 0) : kStatusFailed;
    filter->DestroyPage();
    if (status == kStatusOk) {
      job.content->SetSourcePlugin(job.filterIndex);
    } else {
      // A load that stops because of a cancel also ends in an error status, so the task is asked
      // which of the two it was.
      status = job.progress && job.progress->IsCanceled() ? kStatusCancelled : kStatusFailed;
      job.content.Set(nullptr);
    }
  }
  // A file that failed while read goes back too, without content, so that
  // the frame can say which one it was.
  if (status != kStatusCancelled) {
    // The message carries a reference of its own, taken back if it cannot be posted.
    job.AddRef();
    if (!PostMessageA(m_mainWindow, MsgFileOpened, 0, reinterpret_cast<LPARAM>(&job))) {
      job.Release();
    }
  }
  m_progress.EndFileTask(job.progress.Get(), status == kStatusOk          ? ProgressChannels::kStatusDone
                                             : status == kStatusCancelled ? ProgressChannels::kStatusCancelled
                                                                          : ProgressChannels::kStatusError);
  filter->Terminate();
}
