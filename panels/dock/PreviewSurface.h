// A scratch picture of one layer and one frame with a draw surface bound to
// its only cell, holding a tool set of the application's current plug-ins
// and colours: what the plug-in panels hand to a plug-in that draws their
// preview. Private to one preview.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "pluginhost/surface/DrawSurface.h"

class PreviewSurface {
 public:
  PreviewSurface() = default;
  ~PreviewSurface();
  PreviewSurface(const PreviewSurface&) = delete;
  PreviewSurface& operator=(const PreviewSurface&) = delete;

  // 0x40002 without a main frame or when the picture cannot be made.
  Status Create(int32_t width, int32_t height);
  DocData& Content() { return *m_content; }
  DrawSurface& Surface() { return m_surface; }

 private:
  BufferManager m_buffers;
  RefPtr<DocData> m_content;
  DrawSurface m_surface;
};
