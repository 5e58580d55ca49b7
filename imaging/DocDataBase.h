// What a document's content keeps of the file it came from: the catalogue
// indices of its import and export filters.
#pragma once

#include <cstdint>

#include "framework/core/RefObject.h"

class DocDataBase : public RefObject {
 public:
  static constexpr int32_t kNoPlugin = -2;

  virtual void Clear() {}
  void CopyBaseTo(DocDataBase& other) const {
    other.m_sourcePlugin = m_sourcePlugin;
    other.m_exportPlugin = m_exportPlugin;
    other.m_importPlugin = m_importPlugin;
    other.m_fromFile = m_fromFile;
  }
  // After a file has been opened with the import filter at this index.
  void SetSourcePlugin(int32_t index) {
    m_fromFile = 1;
    m_sourcePlugin = m_importPlugin = index;
  }
  int32_t SourcePlugin() const { return m_sourcePlugin; }
  int32_t ExportPlugin() const { return m_exportPlugin; }
  int32_t ImportPlugin() const { return m_importPlugin; }
  uint32_t FromFile() const { return m_fromFile; }
  void SetExportPlugin(int32_t index) { m_exportPlugin = index; }

 private:
  int32_t m_sourcePlugin = kNoPlugin;
  int32_t m_exportPlugin = kNoPlugin;
  int32_t m_importPlugin = kNoPlugin;
  uint32_t m_fromFile = 0;
};
