// One thumbnail to compose on the render thread: a frame of the document's
// content at the reel's thumbnail box, sent back to the reel's window.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/Doc.h"
#include "imaging/document/DocData.h"
#include "operations/render/RenderRequest.h"
#include "views/render/FrameComposer.h"

// Composes the frame of its content into its picture, under the content's lock.
class ThumbView : public RenderView {
 public:
  explicit ThumbView(DocData* content) : m_content(content) {}

  void Render(const RECT&) override {}
  void MergeArea(RenderView&, const RECT&, RECT&) override {}
  Status ComposeFrame(uint32_t frame, const RECT& area) override;

  ComposedImage picture;
  // The thread that composed the picture; 0 until one did.
  DWORD composedOn = 0;

 private:
  RefPtr<DocData> m_content;
};

class ThumbJob : public RenderRequest {
 public:
  ThumbJob(HWND reply, const RECT& box, DocData* content, uint32_t frameIndex, uint32_t item, Doc* owner);

  ThumbView& Thumb() const { return static_cast<ThumbView&>(*view); }

  uint32_t itemId = 0;
  // Keeps the document alive while the job is out.
  RefPtr<Doc> keep;
};
