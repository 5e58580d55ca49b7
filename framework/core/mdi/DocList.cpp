/*
 * Searches and empties the document list. Loops that call into documents work on a Snapshot, whose
 * references keep the documents alive after the lock is released.
 */
#include "framework/core/mdi/DocList.h"

RefPtr<Doc> DocList::FindById(uint32_t id) {
  m_entries.Lock();
  RefPtr<Doc> found;
  // The first match ends the loop, through the test of found.
  for (int32_t i = 0; i < m_entries.GetCount() && !found; ++i) {
    RefPtr<Doc> document = m_entries.GetAs<Doc>(i);
    if (document->GetId() == id) found = document;
  }
  m_entries.Unlock();
  return found;
}

uint32_t DocList::AnyModified() {
  for (const RefPtr<Doc>& document : Snapshot()) {
    if (document->IsModified()) return 1;
  }
  return 0;
}

void DocList::Remove(Doc* document) {
  const int32_t index = m_entries.IndexOf(document);
  if (index >= 0) m_entries.RemoveAt(index);
}

void DocList::ReleaseAll() {
  // The count is read again on each pass, and removal goes from the end.
  while (m_entries.GetCount() > 0) {
    m_entries.RemoveAt(m_entries.GetCount() - 1);
  }
}

std::vector<RefPtr<Doc>> DocList::Snapshot() {
  m_entries.Lock();
  std::vector<RefPtr<Doc>> documents;
  documents.reserve(static_cast<size_t>(m_entries.GetCount()));
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    documents.push_back(m_entries.GetAs<Doc>(i));
  }
  m_entries.Unlock();
  return documents;
}
