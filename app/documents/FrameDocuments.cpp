/*
 * Ties the open path, the save path and the end of background operations to one set of document
 * bridges, and hands posted messages to the part that ends them. Start lends the save path to the
 * shared DocumentServices, and the destructor takes it back.
 */
#include "app/documents/FrameDocuments.h"

FrameDocuments::FrameDocuments(const Services& services)
    : m_processor(services.processor),
      m_bridges(services.frame.GetDocList(), services.progress),
      m_opening(services.frame, m_bridges, services.catalog, services.progress, services.boxes, services.hostUI,
                services.buffers),
      m_saving(services.frame, services.processor, services.submitter, services.catalog, services.boxes),
      m_finished(services.frame, services.processor, services.progress, services.submitter, services.boxes,
                 services.completeClose) {}

FrameDocuments::~FrameDocuments() {
  // The services are shared, so the save path is withdrawn only while it is still this object's;
  // one lent later by another owner stays.
  DocumentServices services = GetDocumentServices();
  if (services.saving != &m_saving) return;
  services.saving = nullptr;
  SetDocumentServices(services);
}

Status FrameDocuments::Start() {
  m_saving.Install();
  // The struct is copied, changed in one field and stored whole, which keeps what others put into
  // it, such as the timer engine.
  DocumentServices services = GetDocumentServices();
  services.saving = &m_saving;
  SetDocumentServices(services);
  return m_opening.Start(m_processor);
}

void FrameDocuments::StopReading() { m_opening.Stop(); }

void FrameDocuments::Stop() {
  StopReading();
  m_bridges.Clear();
}

LRESULT FrameDocuments::OnOperationMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer to the job travels in lParam, so each message must be handled exactly once.
  if (message == MsgFileOpened) m_opening.OnFileOpened(reinterpret_cast<LoadJob*>(lParam));
  if (message == MsgDocOpDone) {
    m_finished.OnOperationDone(static_cast<uint32_t>(wParam), reinterpret_cast<DocOpTask*>(lParam));
  }
  return 0;
}

RefPtr<OpDocument> FrameDocuments::FindById(uint32_t id) { return RefPtr<OpDocument>(m_bridges.FindById(id).Get()); }

RefPtr<OpWindow> FrameDocuments::WindowOf(MDIChildWin* child) {
  return RefPtr<OpWindow>(m_bridges.WindowOf(dynamic_cast<ImageWin*>(child)).Get());
}
