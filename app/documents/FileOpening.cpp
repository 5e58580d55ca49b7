/*
 * Runs the opening of files from the command to the finished window. Start brings up the file
 * thread, tells the loader and the progress manager its id, and only then installs the file
 * commands. A read file comes back as a LoadJob to OnFileOpened, which makes its document and
 * window. Stop ends the thread and waits for it; the destructor calls it too.
 */
#include "app/documents/FileOpening.h"

#include "app/documents/NewDocuments.h"
#include "operations/base/AdoptRef.h"
#include "operations/commands/FileCommands.h"
#include "platform/kernel.h"

namespace {

constexpr DWORD kThreadPollMs = 1;
constexpr DWORD kThreadStopPollMs = 5;

}  // namespace

FileOpening::FileOpening(MDIFrame& frame, DocumentBridges& bridges, PluginCatalog& catalog, ProgressManager& progress,
                         QuestionBox& boxes, IHostUI* hostUI, BufferManager& buffers)
    : m_frame(frame),
      m_bridges(bridges),
      m_catalog(catalog),
      m_progress(progress),
      m_loader(catalog, progress, boxes, hostUI, frame.GetHandle(), 0),
      m_thread(std::make_unique<FileIoThread>(buffers, progress, frame.GetHandle())) {}

FileOpening::~FileOpening() { Stop(); }

Status FileOpening::Start(DocCommandProcessor& processor) {
  if (m_thread->Start()) return kStatusFailed;
  const DWORD started = GetTickCount();
  while (!m_thread->IsRunning()) {
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100
    // it gives 0x200, or 512 ms.
    if (GetTickCount() - started >= kThreadStartLimitMs) return kStatusFailed;
    Sleep(kThreadPollMs);
  }
  m_loader.SetFileThread(m_thread->GetThreadId());
  m_progress.SetFileThread(m_thread->GetThreadId());
  InstallFileCommands(processor, m_loader);
  return kStatusOk;
}

void FileOpening::Stop() {
  if (!m_thread || !m_thread->IsRunning()) return;
  m_thread->RequestStop();
  // The quit message wakes the thread if it is waiting for messages, so that it can leave its
  // loop.
  PostThreadMessageA(m_thread->GetThreadId(), WM_QUIT, 0, 0);
  while (m_thread->IsRunning()) Sleep(kThreadStopPollMs);
}

RefPtr<Document> FileOpening::OnFileOpened(LoadJob* adopted) {
  const RefPtr<LoadJob> job = AdoptRef(adopted);
  if (job && !job->content) {
    m_loader.TellUnreadable(*job);
    return RefPtr<Document>();
  }
  RefPtr<Document> document = job && job->content ? MakePictureDocument(job->docKind) : RefPtr<Document>();
  if (!document) return document;
  document->Lock();
  // The document enters the list before its window is made, so the failure path below has to take
  // it out again.
  m_frame.GetDocList().Add(document.Get());
  // The framework makes the path unique with its title, as "%s (Copy %d)".
  String path = job->path;
  String title = job->title;
  const bool renamed = MakeUniqueDocTitle(path, title) != 0;
  if (document->NewWindow(title.c_str(), TRUE, job->content.Get(), nullptr) != kStatusOk) {
    // A window that was never made must not keep its document alive.
    while (document->GetViewCount() > 0) document->RemoveView(document->GetViewAt(0).Get());
    m_frame.GetDocList().Remove(document.Get());
    document->Unlock();
    return RefPtr<Document>();
  }
  document->SetTitle(title.c_str(), path.c_str());
  // The recent list gets the path that was really read, not the one MakeUniqueDocTitle may have
  // changed.
  m_frame.AddRecentFile(job->path.c_str());
  DocData& content = *job->content;
  content.SetSourcePlugin(job->filterIndex);
  // A renamed document gets no export plugin here, as its path is no longer that of the file it
  // was read from.
  if (!renamed) content.SetExportPlugin(m_catalog.CompanionIndex(job->filterIndex));
  job->document.Set(m_bridges.For(*document).Get());
  document->Unlock();
  document->UpdateWindowTitles();
  return document;
}
