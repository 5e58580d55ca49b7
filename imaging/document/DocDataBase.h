// What a document's content keeps of the file it came from: the catalogue
// indices of its import and export filters and the parameters the import
// filter read from the file.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "imaging/document/ParameterSet.h"
#include "imaging/base/Status.h"

class DocDataBase : public RefObject {
 public:
  static constexpr int32_t kNoPlugin = -2;

  virtual void Clear() {}
  // The file parameters are copied deep; 0x20002 when they cannot be.
  Status CopyBaseTo(DocDataBase& other) const {
    other.m_sourcePlugin = m_sourcePlugin;
    other.m_exportPlugin = m_exportPlugin;
    other.m_importPlugin = m_importPlugin;
    other.m_fromFile = m_fromFile;
    return other.m_fileParams.CopyFrom(m_fileParams);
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
  const ParameterSet& FileParams() const { return m_fileParams; }
  ParameterSet& FileParams() { return m_fileParams; }

 private:
  int32_t m_sourcePlugin = kNoPlugin;
  int32_t m_exportPlugin = kNoPlugin;
  int32_t m_importPlugin = kNoPlugin;
  uint32_t m_fromFile = 0;
  ParameterSet m_fileParams;
};
