// The main frame's list of open documents, one reference each. Background
// threads read it too: its lock is held only while the array itself is read
// or changed, never across a call into a document, a question or a wait, and
// a reference taken out of it keeps its document alive.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/LockedRefList.h"
#include "framework/core/mdi/Doc.h"

class DocList {
 public:
  int32_t Add(Doc* document) { return m_entries.Add(document); }
  int32_t GetCount() { return m_entries.GetCount(); }
  // Null for an index outside the list.
  RefPtr<Doc> GetAt(int32_t index) { return m_entries.GetAs<Doc>(index); }
  // Null when no listed document has the id.
  RefPtr<Doc> FindById(uint32_t id);
  uint32_t AnyModified();
  // Releases the list's reference; a document not listed is left alone.
  void Remove(Doc* document);
  void ReleaseAll();
  // A reference to every listed document, taken in one go.
  std::vector<RefPtr<Doc>> Snapshot();

 private:
  LockedRefList m_entries{16, 16};
};
