/*
 * Builds a small document and binds a draw surface to its single cell, with the frame's current
 * tools captured for plug-ins to draw with. Create must succeed before Content or Surface is used.
 */
#include "panels/dock/PreviewSurface.h"

#include "views/frame/MainViewFrame.h"

namespace {
constexpr uint32_t kPreviewFormat = 8;
constexpr uint32_t kPreviewDpi = 75;
}  // namespace

// The surface lets go of the picture first. The members then end in reverse order, so the buffer
// manager outlives the picture built on it.
PreviewSurface::~PreviewSurface() { m_surface.Bind(nullptr); }

Status PreviewSurface::Create(int32_t width, int32_t height) {
  ViewFrame* frame = MainViewFrame();
  if (!frame || width <= 0 || height <= 0) return kStatusFailed;
  ImageInfo info{};
  info.pixelFormat = kPreviewFormat;
  info.width = static_cast<uint32_t>(width);
  info.height = static_cast<uint32_t>(height);
  info.xDpi = info.yDpi = kPreviewDpi;
  info.layerCount = 1;
  info.frameCount = 1;
  info.version = 1;
  m_content = new DocData(m_buffers);
  if (m_content->Create(info) != kStatusOk) {
    // The half-made picture is dropped, so after a failure Content() would dereference null.
    m_content = nullptr;
    return kStatusFailed;
  }
  ToolSetHost& host = frame->GetToolSetHost();
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(host);
  m_surface.SetCatalog(&host.Catalog());
  m_surface.Bind(m_content.Get());
  m_surface.SetCell(0, 0);
  m_surface.InitPluginSlots();
  m_surface.SetToolSet(tools);
  return kStatusOk;
}
