// Holds a document's own lock, the one that guards the exchange of its content.
#pragma once

#include "operations/base/OpDocument.h"

class DocumentLock {
 public:
  explicit DocumentLock(OpDocument& document) : m_document(document) { m_document.Lock(); }
  ~DocumentLock() { m_document.Unlock(); }
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

 private:
  OpDocument& m_document;
};
