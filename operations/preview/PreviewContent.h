// The small copy of a document a preview renders into: the source's image
// description at the preview's size, its layer records, background and
// selection, and its cells drawn scaled into it. Callers hold both contents'
// locks.
#pragma once

#include <cstdint>

#include "imaging/document/DocData.h"

// preview is made anew: width x height (at least 1 x 1), frames frames.
Status MakePreviewContent(DocData& source, uint32_t width, uint32_t height, int64_t frames, DocData& preview);
// One cell of the source drawn scaled over a cell of the preview.
Status CopyScaledCell(DocData& source, int32_t layer, int64_t sourceFrame, DocData& preview, int64_t previewFrame);

// Holds a content's own lock for a scope.
class ContentLock {
 public:
  explicit ContentLock(DocData& content) : m_content(content) { m_content.Lock(); }
  ~ContentLock() { m_content.Unlock(); }
  ContentLock(const ContentLock&) = delete;
  ContentLock& operator=(const ContentLock&) = delete;

 private:
  DocData& m_content;
};
